/*
 * Writes journal entries, amendments and sent marks through Qt SQL and reads entries and
 * amendments back. The insert and select functions take the table name, so the same code serves
 * the local file and the server, while the migration is for the local file alone. Columns are
 * named in a fixed order that binding and reading both follow by position. Values travel as bound
 * parameters; table names, conditions and sort orders are put into the statement text, so they
 * have to come from the program itself. Failures are logged here and answered with false or an
 * empty result.
 */
#include "platform/journal/journal_sql.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "journal";

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QVariant& v) { return v.toString().toStdString(); }

// The position in this list is the index used in query.value(): id is 0, layout is 14. The image
// is left out so that entries can be read without its bytes; when wanted, it follows as column 15.
constexpr const char* kEntryColumns =
    "id, time, kind, model_id, device_name, serial, hw, fw, program_version, site, installer, "
    "customer, author, detail, layout";

// Writes to error only on failure, so a caller can pass one string through several queries and
// stop when it is no longer empty.
bool run(QSqlQuery& query, std::string* error = nullptr) {
  if (query.exec()) return true;
  const std::string why = query.lastError().text().toStdString();
  logError("journal SQL: " + why, kTag);
  if (error != nullptr) *error = why;
  return false;
}

// Stops at the first failing statement; those before it have run already, and only the caller's
// transaction can undo them.
bool runAll(QSqlDatabase& db, const std::vector<const char*>& statements) {
  for (const char* statement : statements) {
    QSqlQuery query(db);
    if (!query.exec(QString::fromLatin1(statement))) {
      logError("journal SQL: " + query.lastError().text().toStdString(), kTag);
      return false;
    }
  }
  return true;
}

}  // namespace

void ensureSqlApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Qt keeps references to argc and argv for the life of the application object, so they are
  // static rather than local.
  static int argc = 1;
  static char name[] = "dsptool";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: Qt's own objects outlive main and may still reach it.
  static QCoreApplication* const application = new QCoreApplication(argc, argv);
  (void)application;
}

bool migrateJournalSchema(QSqlDatabase& db, int fromVersion) {
  // Each step builds on the one before: an empty file (0) runs both, a version 1 file only the
  // second. The first table has to keep its old shape, without layout, because the second step
  // adds that column and SQLite refuses a column that exists already.
  if (fromVersion < 1) {
    // Version 1: what the first journal kept, one row an entry.
    if (!runAll(db, {"CREATE TABLE entries (id TEXT PRIMARY KEY NOT NULL, time INTEGER NOT NULL, "
                     "kind TEXT NOT NULL, model_id INTEGER NOT NULL, device_name TEXT NOT NULL, "
                     "serial INTEGER NOT NULL, hw INTEGER NOT NULL, fw INTEGER NOT NULL, "
                     "image BLOB NOT NULL, program_version TEXT NOT NULL, site TEXT NOT NULL, "
                     "installer TEXT NOT NULL, customer TEXT NOT NULL, author TEXT NOT NULL, "
                     "detail TEXT NOT NULL)"})) {
      return false;
    }
  }
  if (fromVersion < 2) {
    // Version 2: the layout of each image, fields given later, what the team server holds.
    if (!runAll(db, {"ALTER TABLE entries ADD COLUMN layout TEXT NOT NULL DEFAULT ''",
                     "CREATE INDEX entries_by_time ON entries (time)",
                     "CREATE TABLE amendments (id TEXT PRIMARY KEY NOT NULL, entry_id TEXT NOT "
                     "NULL, time INTEGER NOT NULL, site TEXT NOT NULL, installer TEXT NOT NULL, "
                     "customer TEXT NOT NULL, author TEXT NOT NULL)",
                     "CREATE TABLE sent (kind TEXT NOT NULL, id TEXT NOT NULL, server TEXT NOT "
                     "NULL, PRIMARY KEY (kind, id, server))"})) {
      return false;
    }
  }
  // Noted last, so that a failed step does not leave the file marked as current.
  return runAll(db, {"PRAGMA user_version = 2"});
}

// The 15 named columns and the image make 16 placeholders, filled in the order of kEntryColumns; a
// new column needs a change in all three places and in the select below. An id already in the
// table is skipped and still answers true, so true does not mean a row was added, and sending an
// entry twice does no harm.
bool insertJournalEntry(QSqlDatabase& db, const JournalEntry& e, const char* table) {
  QSqlQuery query(db);
  query.prepare(QStringLiteral("INSERT INTO %1 (%2, image) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING")
                    .arg(QLatin1String(table), QLatin1String(kEntryColumns)));
  for (const QVariant& value :
       {QVariant(q(e.id)), QVariant(static_cast<qlonglong>(e.time)),
        QVariant(q(std::string(journalKindName(e.kind)))),
        QVariant(static_cast<qlonglong>(e.modelId)), QVariant(q(e.deviceName)),
        QVariant(static_cast<qlonglong>(e.serial)), QVariant(static_cast<qlonglong>(e.hw)),
        QVariant(static_cast<qlonglong>(e.fw)), QVariant(q(e.programVersion)),
        QVariant(q(e.fields.site)), QVariant(q(e.fields.installer)),
        QVariant(q(e.fields.customer)), QVariant(q(e.author)), QVariant(q(e.detail)),
        QVariant(q(e.layout)),
        QVariant(QByteArray(reinterpret_cast<const char*>(e.image.data()),
                            static_cast<qsizetype>(e.image.size())))}) {
    query.addBindValue(value);
  }
  return run(query);
}

bool insertJournalAmendment(QSqlDatabase& db, const JournalAmendment& a, const char* table) {
  QSqlQuery query(db);
  query.prepare(QStringLiteral("INSERT INTO %1 (id, entry_id, time, site, installer, customer, "
                               "author) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING")
                    .arg(QLatin1String(table)));
  for (const QVariant& value :
       {QVariant(q(a.id)), QVariant(q(a.entryId)), QVariant(static_cast<qlonglong>(a.time)),
        QVariant(q(a.fields.site)), QVariant(q(a.fields.installer)),
        QVariant(q(a.fields.customer)), QVariant(q(a.author))}) {
    query.addBindValue(value);
  }
  return run(query);
}

bool markJournalSent(QSqlDatabase& db, const char* kind, const std::string& id,
                     const std::string& server) {
  QSqlQuery query(db);
  // The key is kind, id and server together, so one entry can be marked for several servers, and
  // marking it again changes nothing.
  query.prepare(QStringLiteral(
      "INSERT INTO sent (kind, id, server) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"));
  query.addBindValue(QString::fromLatin1(kind));
  query.addBindValue(q(id));
  query.addBindValue(q(server));
  return run(query);
}

std::vector<JournalEntry> selectJournalEntries(QSqlDatabase& db, const char* table, bool images,
                                               const QString& where,
                                               const std::vector<QVariant>& values,
                                               const char* order, std::string* error) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // The question marks in the condition are the only ones here, so the values bind in its order.
  // Two ids, for example, give WHERE id IN (?, ?) with two values.
  query.prepare(QStringLiteral("SELECT %1%2 FROM %3%4 ORDER BY %5")
                    .arg(QLatin1String(kEntryColumns),
                         images ? QStringLiteral(", image") : QString(), QLatin1String(table),
                         where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                         QLatin1String(order)));
  for (const QVariant& value : values) query.addBindValue(value);
  std::vector<JournalEntry> entries;
  if (!run(query, error)) return entries;
  while (query.next()) {
    const auto kind = journalKindFromName(s(query.value(2)));
    if (!kind) continue;  // recorded by a later program
    JournalEntry e;
    e.id = s(query.value(0));
    e.time = query.value(1).toLongLong();
    e.kind = *kind;
    e.modelId = query.value(3).toLongLong();
    e.deviceName = s(query.value(4));
    e.serial = query.value(5).toLongLong();
    e.hw = query.value(6).toLongLong();
    e.fw = query.value(7).toLongLong();
    e.programVersion = s(query.value(8));
    e.fields = {s(query.value(9)), s(query.value(10)), s(query.value(11))};
    e.author = s(query.value(12));
    e.detail = s(query.value(13));
    e.layout = s(query.value(14));
    if (images) {
      const QByteArray bytes = query.value(15).toByteArray();
      e.image.assign(bytes.begin(), bytes.end());
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<JournalAmendment> selectJournalAmendments(QSqlDatabase& db, const char* table,
                                                      const QString& where,
                                                      const std::vector<QVariant>& values,
                                                      std::string* error) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // The id settles the order of amendments with the same time, so the latest one does not depend
  // on how the rows happen to be stored.
  query.prepare(QStringLiteral("SELECT id, entry_id, time, site, installer, customer, author "
                               "FROM %1%2 ORDER BY time, id")
                    .arg(QLatin1String(table),
                         where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
  for (const QVariant& value : values) query.addBindValue(value);
  std::vector<JournalAmendment> amendments;
  if (!run(query, error)) return amendments;
  while (query.next()) {
    amendments.push_back({s(query.value(0)), s(query.value(1)), query.value(2).toLongLong(),
                          {s(query.value(3)), s(query.value(4)), s(query.value(5))},
                          s(query.value(6))});
  }
  return amendments;
}

std::map<std::string, JournalFields> latestJournalFields(QSqlDatabase& db, const char* table) {
  std::map<std::string, JournalFields> latest;
  // In time order, so that the latest amendment of an entry stands.
  for (const JournalAmendment& a : selectJournalAmendments(db, table, QString(), {})) {
    // An amendment replaces all three fields together, with no merging: of two made at times 10
    // and 20, the fields of 20 stand, empty ones included. An entry that was not amended has no
    // key here.
    latest[a.entryId] = a.fields;
  }
  return latest;
}

std::set<std::string> selectJournalIds(QSqlDatabase db, const char* table) {
  std::set<std::string> ids;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // An empty set stands for an empty table as well as for a failed query, which is only logged.
  if (!query.exec(QStringLiteral("SELECT id FROM %1").arg(QLatin1String(table)))) {
    logError("journal SQL: " + query.lastError().text().toStdString(), kTag);
    return ids;
  }
  while (query.next()) ids.insert(s(query.value(0)));
  return ids;
}

}  // namespace ixa
