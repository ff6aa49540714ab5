/*
 * Stores the journal in one SQLite file through a Qt SQL connection that is looked up by name
 * wherever it is needed. Calls that read or write entries start with open(), which returns at once
 * when the file is ready and otherwise tries again, so a failed opening is not final. Writes run
 * inside transaction(), which commits, or rolls back and reports. list() and find() lay the latest
 * amendment's fields over the entry as stored, while the sent marks, kept per server, tell a sync
 * what is still to be copied.
 */
#include "platform/journal/sqlite_journal.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>
#include <cstdlib>
#include <map>

#include "i18n/strings.h"
#include "i18n/text_args.h"
#include "platform/journal/journal_sql.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "journal";

// SQLite's result codes for a file that is no sound database.
bool damaged(const QSqlError& error) {
  // Qt hands over SQLite's result code as text. A locked file gives another code than these two,
  // so it is not mistaken for a damaged one.
  const QString code = error.nativeErrorCode();
  return code == QLatin1String("11") || code == QLatin1String("26");  // CORRUPT, NOTADB
}

std::string text(const QSqlError& error) {
  const QString why = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  return why.toStdString();
}

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

SqliteJournal::SqliteJournal(std::string path, ProblemListener listener)
    : path_(std::move(path)) {
  // Qt keeps connections in a registry shared by the whole process, so two objects must not use
  // one name: the first takes ixa_journal_0, the second ixa_journal_1. The counter is atomic
  // because objects may be made on several threads.
  static std::atomic<int> next{0};
  connectionName_ = "ixa_journal_" + std::to_string(next++);
  // A file size limit must make a write fail, not end the program in the middle of a transfer.
  ::signal(SIGXFSZ, SIG_IGN);
  ensureSqlApplication();
  // The listener has to be in place before open(), which already reports through it. The answer of
  // open() is not needed here: a later call tries again.
  setProblemListener(std::move(listener));
  open();
}

SqliteJournal::~SqliteJournal() {
  {
    // The inner block ends the life of this handle before removeDatabase(), which complains about
    // a connection still in use. The false keeps the lookup from opening a closed connection.
    QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
    if (db.isValid()) db.close();
  }
  if (QSqlDatabase::contains(q(connectionName_))) QSqlDatabase::removeDatabase(q(connectionName_));
}

std::string SqliteJournal::defaultPath() {
  // A variable that is set but empty counts as not set.
  if (const char* chosen = std::getenv("IXA_JOURNAL"); chosen != nullptr && *chosen != '\0') {
    return chosen;
  }
  ensureSqlApplication();
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return (folder.isEmpty() ? QDir::homePath() + "/.local/share/ixa-usb" : folder).toStdString() +
         "/journal.sqlite";
}

bool SqliteJournal::isOpen() const { return open_; }

void SqliteJournal::fail(const std::string& what, const std::string& why) const {
  logError("journal " + path_ + ": " + what + ": " + why, kTag);
  problem(withArgs(t().journal_unwritable(), {why}));
}

// The const readers can be the first to need the file, hence a const method that changes the
// mutable open_.
bool SqliteJournal::open() const {
  if (open_) return true;
  const QFileInfo file(q(path_));
  if (!QDir().mkpath(file.absolutePath())) {
    fail("open", "the folder " + file.absolutePath().toStdString() + " cannot be made");
    return false;
  }
  // Never a pipe or a device: opening it could block the program.
  if (file.exists() && !file.isFile()) {
    fail("open", path_ + " is not a regular file");
    return false;
  }
  // A failed attempt leaves its connection registered. The retry uses it again, since adding the
  // same name twice would replace the first with a warning.
  QSqlDatabase db = QSqlDatabase::contains(q(connectionName_))
                        ? QSqlDatabase::database(q(connectionName_), false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), q(connectionName_));
  if (!db.isValid()) {
    fail("open", "Qt's SQLite driver (QSQLITE) is not installed");
    return false;
  }
  db.setDatabaseName(q(path_));
  // Qt reads the options when the connection opens, so they have to be set before db.open().
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
  if (!db.open()) {
    fail("open", text(db.lastError()));
    return false;
  }
  // open_ turns true only once the schema is ready. After a failure the connection is closed, so
  // the next call starts from the beginning.
  open_ = prepareSchema();
  if (!open_) db.close();
  return open_;
}

// The recursive call passes false, so a replacement that fails the check too ends in an error and
// not in an endless chain of moved files.
bool SqliteJournal::prepareSchema(bool mayMoveAside) const {
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  QSqlQuery query(db);
  // A damaged or foreign file shows at the first read of its pages.
  const bool checked = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next();
  // There are two signs of damage: the check ran but its first row is not "ok", or it could not
  // run and the error is one that damaged() knows. Another error, such as a lock, leaves the file
  // in its place.
  if (!checked || query.value(0).toString() != QLatin1String("ok")) {
    const QSqlError error = query.lastError();
    if (mayMoveAside && (checked || damaged(error))) {
      // The reason is read before finish(), which drops the row. The statement must be finished
      // before moveAside() closes the connection.
      const std::string why = checked ? query.value(0).toString().toStdString() : text(error);
      query.finish();
      return moveAside(why) && prepareSchema(false);
    }
    fail("open", text(error));
    return false;
  }
  query.finish();
  // WAL mode stays with the file, but synchronous belongs to the connection and must be set at
  // each opening.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    if (!query.exec(QString::fromLatin1(pragma))) {
      fail("open", text(query.lastError()));
      return false;
    }
    query.finish();
  }
  if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
    fail("open", text(query.lastError()));
    return false;
  }
  // SQLite answers 0 for a new file, so a fresh journal is built by the same migration that
  // upgrades a version 1 file. Version 2 skips it, and 3 is refused.
  const int version = query.value(0).toInt();
  query.finish();
  if (version > kSchemaVersion) {
    fail("open", "the journal was written by a newer version of the program (schema " +
                     std::to_string(version) + ")");
    return false;
  }
  if (version < kSchemaVersion &&
      !transaction("migrate", [&] { return migrateJournalSchema(db, version); })) {
    return false;
  }
  recovered();
  return true;
}

// Closes the connection, renames the file and opens the same connection again on the freed path,
// where SQLite starts a new file. The schema is left to the caller, prepareSchema().
bool SqliteJournal::moveAside(const std::string& why) const {
  {
    QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
    db.close();
  }
  const std::string stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
  const std::string aside = path_ + ".damaged-" + stamp;
  logError("journal " + path_ + " is damaged (" + why + "): moved to " + aside, kTag);
  // QFile::rename does not overwrite, so a second damaged file within the same second makes this
  // fail and the first one is kept.
  if (!QFile::rename(q(path_), q(aside))) {
    fail("move aside", "the damaged file " + path_ + " cannot be moved");
    return false;
  }
  // What was pending for the damaged file is no use to the new one.
  QFile::remove(q(path_ + "-wal"));
  QFile::remove(q(path_ + "-shm"));
  movedAside_ = aside;
  problem(withArgs(t().journal_moved(), {aside}));
  recovered();  // the new journal's own problems are told too
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  if (db.open()) return true;
  fail("open", text(db.lastError()));
  return false;
}

// An exception from `work` is treated like a false answer: both end in a rollback. `work` must use
// this same connection and must not call transaction() again, since SQLite does not nest BEGIN.
bool SqliteJournal::transaction(const char* what, const std::function<bool()>& work) const {
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  QSqlQuery begin(db);
  // IMMEDIATE takes the write lock at once, so another writer is met here, before `work` has done
  // anything.
  if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
    fail(what, text(begin.lastError()));
    return false;
  }
  std::string why;
  bool done = false;
  try {
    done = work();
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (done && db.commit()) {
    recovered();
    return true;
  }
  if (why.empty()) why = text(db.lastError());
  QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
  fail(what, why);
  return false;
}

bool SqliteJournal::record(const JournalEntry& entry) {
  if (!open()) return false;
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  return transaction("record", [&] { return insertJournalEntry(db, entry, "entries"); });
}

bool SqliteJournal::amend(const JournalAmendment& amendment) {
  if (!open()) return false;
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  return transaction("amend", [&] { return insertJournalAmendment(db, amendment, "amendments"); });
}

std::vector<JournalEntry> SqliteJournal::list() const {
  if (!open()) return {};
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  // The rowid breaks ties: of two entries with the same time, the one stored later comes first.
  std::vector<JournalEntry> entries = selectJournalEntries(db, "entries", /*images=*/false,
                                                           QString(), {}, "time DESC, rowid DESC");
  const std::map<std::string, JournalFields> latest = latestJournalFields(db, "amendments");
  for (JournalEntry& entry : entries) {
    if (const auto found = latest.find(entry.id); found != latest.end()) {
      entry.fields = found->second;
    }
  }
  return entries;
}

std::optional<JournalEntry> SqliteJournal::find(const std::string& id) const {
  // An empty id would be a prefix of every entry.
  if (!open() || id.empty()) return std::nullopt;
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  // Accepts a whole id or its beginning. substr compares the characters as they are, where LIKE
  // would read % and _ as wildcards.
  std::vector<JournalEntry> found =
      selectJournalEntries(db, "entries", /*images=*/true,
                           QStringLiteral("id = ? OR substr(id, 1, length(?)) = ?"),
                           {q(id), q(id), q(id)}, "rowid");
  std::optional<JournalEntry> entry;
  // An exact match wins over a prefix: with ids "ab" and "abc" stored, "ab" finds the first
  // although both rows match, while "a" finds nothing.
  for (JournalEntry& e : found) {
    if (e.id == id) {
      entry = std::move(e);
      break;
    }
  }
  if (!entry && found.size() == 1) entry = std::move(found.front());
  if (!entry) return std::nullopt;  // none, or a prefix of several
  const std::map<std::string, JournalFields> latest = latestJournalFields(db, "amendments");
  if (const auto fields = latest.find(entry->id); fields != latest.end()) {
    entry->fields = fields->second;
  }
  return entry;
}

std::vector<JournalEntry> SqliteJournal::entriesNotSentTo(const std::string& server) const {
  if (!open()) return {};
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  return selectJournalEntries(
      db, "entries", /*images=*/true,
      QStringLiteral("id NOT IN (SELECT id FROM sent WHERE kind = 'entry' AND server = ?)"),
      {q(server)}, "rowid");
}

std::vector<JournalAmendment> SqliteJournal::amendmentsNotSentTo(const std::string& server) const {
  if (!open()) return {};
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  return selectJournalAmendments(
      db, "amendments",
      QStringLiteral("id NOT IN (SELECT id FROM sent WHERE kind = 'amendment' AND server = ?)"),
      {q(server)});
}

bool SqliteJournal::markSent(const std::string& server, const std::vector<std::string>& entryIds,
                             const std::vector<std::string>& amendmentIds) {
  if (!open()) return false;
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  // If one mark fails, the marks before it are rolled back too, so the whole batch still counts as
  // not sent.
  return transaction("mark sent", [&] {
    for (const std::string& id : entryIds) {
      if (!markJournalSent(db, "entry", id, server)) return false;
    }
    for (const std::string& id : amendmentIds) {
      if (!markJournalSent(db, "amendment", id, server)) return false;
    }
    return true;
  });
}

std::set<std::string> SqliteJournal::entryIds() const {
  if (!open()) return {};
  return selectJournalIds(QSqlDatabase::database(q(connectionName_), false), "entries");
}

std::set<std::string> SqliteJournal::amendmentIds() const {
  if (!open()) return {};
  return selectJournalIds(QSqlDatabase::database(q(connectionName_), false), "amendments");
}

bool SqliteJournal::adopt(const JournalEntry& entry, const std::string& server) {
  if (!open()) return false;
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  // Without its mark, an adopted entry would be listed by entriesNotSentTo() and sent back to the
  // server it came from.
  return transaction("adopt", [&] {
    return insertJournalEntry(db, entry, "entries") && markJournalSent(db, "entry", entry.id, server);
  });
}

bool SqliteJournal::adopt(const JournalAmendment& amendment, const std::string& server) {
  if (!open()) return false;
  QSqlDatabase db = QSqlDatabase::database(q(connectionName_), false);
  return transaction("adopt", [&] {
    return insertJournalAmendment(db, amendment, "amendments") &&
           markJournalSent(db, "amendment", amendment.id, server);
  });
}

}  // namespace ixa
