/*
 * Turns a journal entry's stored image back into a usable device model, or into the bytes of a
 * configuration file. The file path decodes through the model path, so both make the same checks
 * and throw the same errors for a bad entry.
 */
#include "journal/journal_entry_file.h"

#include <stdexcept>

#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa {

OrvDeviceDsp journalEntryModel(const JournalEntry& entry, const OrvDeviceDsp& description,
                               const CFG_versions& versions,
                               std::shared_ptr<const Channel_Plans> plans) {
  // Both checks come before decoding, so an entry without an image or of another model is named in
  // the error.
  if (entry.image.empty()) {
    throw std::invalid_argument("entry " + entry.id + " holds no configuration");
  }
  if (entry.modelId != description.deviceId) {
    throw std::invalid_argument("entry " + entry.id + " is of model " +
                                std::to_string(entry.modelId) + ", not " +
                                std::to_string(description.deviceId));
  }
  // An entry stored without a layout name is read with the layout of the model's description.
  const std::string& layout = entry.layout.empty() ? description.cfgversion : entry.layout;
  const cfg_version& version = versions.requireVersion(layout);
  // Decoding fills this copy; the caller's description stays as loaded.
  OrvDeviceDsp model = description;
  model.fromBufferToDevice(std::span<const std::uint8_t>(entry.image), version, std::move(plans));
  return model;
}

std::vector<std::uint8_t> journalEntryFile(const JournalEntry& entry,
                                           const OrvDeviceDsp& description,
                                           const CFG_versions& versions,
                                           std::shared_ptr<const Channel_Plans> plans) {
  // The pointer is passed by copy because the plans are needed again below.
  OrvDeviceDsp model = journalEntryModel(entry, description, versions, plans);
  // As SAVE: a file carries no releases.
  model.info.hw = 0;
  model.info.fw = 0;
  // SAVE's own plan choice: the one the extras select.
  return model.encodeImage(versions.requireVersion(model.cfgversion),
                           plans->getPlan(model.extras.plans.value));
}

}  // namespace ixa
