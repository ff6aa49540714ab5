#pragma once
// An entry's configuration as the program uses it elsewhere: decoded into its model's
// description (to open, compare or report it), or as the configuration file SAVE would write.
#include <cstdint>
#include <memory>
#include <vector>

#include "journal/journal_entry.h"
#include "models/orv_device_dsp.h"

namespace ixa {

class CFG_versions;
class Channel_Plans;

// The entry's image decoded into a copy of `description` (the model's description as loaded from
// its file), with the entry's layout. Throws std::invalid_argument for an entry without an image
// or of another model, std::runtime_error for an unknown layout, CodecError for an image the
// layout cannot read.
OrvDeviceDsp journalEntryModel(const JournalEntry& entry, const OrvDeviceDsp& description,
                               const CFG_versions& versions,
                               std::shared_ptr<const Channel_Plans> plans);

// The configuration file of the entry, byte for byte what SAVE writes for the same configuration:
// the model encoded with its own layout and selected plan, its hardware and firmware releases 0
// (a file fits any device of the model), the passwords as the device held them. Throws as
// journalEntryModel does.
std::vector<std::uint8_t> journalEntryFile(const JournalEntry& entry,
                                           const OrvDeviceDsp& description,
                                           const CFG_versions& versions,
                                           std::shared_ptr<const Channel_Plans> plans);

}  // namespace ixa
