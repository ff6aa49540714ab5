/*
 * Picks the journal file and builds the recorder on it, with --journal taking precedence over the
 * default path.
 */
#include "journal_option.h"

#include <iostream>

#include "journal/journal_recorder.h"
#include "platform/journal/journal_authoring.h"
#include "platform/journal/sqlite_journal.h"

namespace dsptool {

std::string journalPath(const Args& args) {
  return args.option("--journal").value_or(ixa::SqliteJournal::defaultPath());
}

std::shared_ptr<ixa::JournalRecorder> commandJournal(const Args& args) {
  // Returns before any journal object is made; callers must expect a null recorder.
  if (args.flag("--no-journal")) return nullptr;
  auto journal = std::make_shared<ixa::SqliteJournal>(journalPath(args), [](const std::string& text) {
    std::cerr << "dsptool: " << text << '\n';
  });
  return std::make_shared<ixa::JournalRecorder>(std::move(journal),
                                                ixa::desktopJournalAuthoring());
}

}  // namespace dsptool
