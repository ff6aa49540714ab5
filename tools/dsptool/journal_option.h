#pragma once
// The journal of dsptool's device commands (usb read/write/passwd, nfc read/write): the user's
// journal file, as the program keeps it (--journal FILE or IXA_JOURNAL name another), unless
// --no-journal is given. A journal that cannot be written is said once on standard error and the
// command goes on.
#include <memory>

#include "command_registry.h"

namespace ixa {
class JournalRecorder;
}

namespace dsptool {

// The options every recording command accepts.
inline const std::vector<std::string> kJournalValueOptions = {"--journal"};
inline const std::vector<std::string> kJournalFlagOptions = {"--no-journal"};

// The recorder of the command, or nothing with --no-journal.
std::shared_ptr<ixa::JournalRecorder> commandJournal(const Args& args);

// The journal file the command uses.
std::string journalPath(const Args& args);

}  // namespace dsptool
