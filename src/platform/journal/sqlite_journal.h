#pragma once
// The program's journal: one SQLite file (Qt SQL's QSQLITE driver), by default journal.sqlite in
// the user's data folder (QStandardPaths::AppDataLocation).
//
// Guarantees, beyond the Journal interface's:
// - every entry and amendment is one transaction, in WAL mode with full sync: a program killed at
//   any moment leaves a file that opens and holds everything committed before;
// - a file that is not a sound journal (damaged, cut short, another kind of file) is moved aside
//   with the date and time in its name ("journal.sqlite.damaged-20261216-140512") and a new
//   journal is started; the problem listener is told where it went;
// - the schema is versioned (PRAGMA user_version, kSchemaVersion); a journal of an earlier
//   version is migrated when opened, in one transaction; one of a later version is left alone
//   and not written;
// - a folder that refuses the file, a full disk or a file size limit, a database locked by
//   another program: the call answers false, the listener hears it once until a write succeeds
//   again, and the next call tries again; a locked database is waited for at most 250 ms;
// - a file size limit fails the write instead of ending the program (SIGXFSZ is ignored);
// - all calls run on the thread that made the object; another object (another thread, another
//   process) may use the same file at the same time.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "journal/journal.h"

namespace ixa {

class SqliteJournal final : public Journal {
 public:
  static constexpr int kSchemaVersion = 2;

  // Opens `path`, creating its folder and the file when missing; `listener` hears the problems
  // of the opening already.
  explicit SqliteJournal(std::string path, ProblemListener listener = {});
  ~SqliteJournal() override;
  SqliteJournal(const SqliteJournal&) = delete;
  SqliteJournal& operator=(const SqliteJournal&) = delete;

  // The user's journal file: AppDataLocation/journal.sqlite (IXA_JOURNAL names another).
  static std::string defaultPath();

  bool record(const JournalEntry& entry) override;
  bool amend(const JournalAmendment& amendment) override;
  std::vector<JournalEntry> list() const override;
  std::optional<JournalEntry> find(const std::string& id) const override;

  const std::string& path() const { return path_; }
  // Whether the file is open and of this program's schema.
  bool isOpen() const;
  // Where a damaged file was moved when this object opened the journal; nothing otherwise.
  const std::optional<std::string>& movedAside() const { return movedAside_; }

  // --- the team server's bookkeeping (see journal_sync.h) ---
  // Entries (with their images) and amendments not yet copied to `server`, oldest first.
  std::vector<JournalEntry> entriesNotSentTo(const std::string& server) const;
  std::vector<JournalAmendment> amendmentsNotSentTo(const std::string& server) const;
  // They are on `server` now.
  bool markSent(const std::string& server, const std::vector<std::string>& entryIds,
                const std::vector<std::string>& amendmentIds);
  // The ids held, of entries and of amendments.
  std::set<std::string> entryIds() const;
  std::set<std::string> amendmentIds() const;
  // An entry or amendment fetched from `server`: kept, and known to be there, in one transaction.
  bool adopt(const JournalEntry& entry, const std::string& server);
  bool adopt(const JournalAmendment& amendment, const std::string& server);

 private:
  bool open() const;
  // Checks the file, moving a damaged one aside once, and brings its schema up to date.
  bool prepareSchema(bool mayMoveAside = true) const;
  bool moveAside(const std::string& why) const;
  // Runs `work` in one transaction; false (rolled back, reported) when a statement fails.
  bool transaction(const char* what, const std::function<bool()>& work) const;
  void fail(const std::string& what, const std::string& why) const;

  std::string path_;
  std::string connectionName_;
  mutable bool open_ = false;
  mutable std::optional<std::string> movedAside_;
};

}  // namespace ixa
