#pragma once
// Who records in this computer's journal: the program's version and the user. The author is the
// name given (IXA_JOURNAL_AUTHOR, or the program's Settings), else the user's login name, so that
// a team's journal shows whose each entry is.
#include <string>

#include "journal/journal_recorder.h"

namespace ixa {

// `chosen` empty: IXA_JOURNAL_AUTHOR, else the login name.
JournalAuthoring desktopJournalAuthoring(const std::string& chosen = {});

}  // namespace ixa
