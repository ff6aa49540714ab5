/*
 * Exchanges entries and amendments between the local journal and a PostgreSQL server in one run:
 * open a connection, create missing tables, send what is not yet marked as sent, then fetch the
 * ids that only the server has. Entries go before amendments in both directions. Errors travel as
 * strings, where empty means that all went well, and the first one ends the run. Batches already
 * done stay done, so a later run goes on from there. The server's text form is the key under which
 * the local journal notes what was sent.
 */
#include "platform/journal/journal_sync.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

#include "platform/journal/journal_sql.h"
#include "platform/journal/sqlite_journal.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "journal";

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string text(const QSqlError& error) {
  const QString why = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  return why.trimmed().toStdString();
}

// The server's tables: the local journal's columns, without the local bookkeeping.
constexpr const char* kServerSchema[] = {
    "CREATE TABLE IF NOT EXISTS journal_entries (id TEXT PRIMARY KEY, time BIGINT NOT NULL, "
    "kind TEXT NOT NULL, model_id BIGINT NOT NULL, device_name TEXT NOT NULL, serial BIGINT NOT "
    "NULL, hw BIGINT NOT NULL, fw BIGINT NOT NULL, image BYTEA NOT NULL, program_version TEXT NOT "
    "NULL, site TEXT NOT NULL, installer TEXT NOT NULL, customer TEXT NOT NULL, author TEXT NOT "
    "NULL, detail TEXT NOT NULL, layout TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS journal_amendments (id TEXT PRIMARY KEY, entry_id TEXT NOT NULL, "
    "time BIGINT NOT NULL, site TEXT NOT NULL, installer TEXT NOT NULL, customer TEXT NOT NULL, "
    "author TEXT NOT NULL)",
};

// One connection to the server, closed and forgotten when this goes.
class ServerConnection {
 public:
  ServerConnection(const JournalServer& server, std::chrono::seconds timeout) {
    static std::atomic<int> next{0};
    // Qt keeps connections in one list by name, and adding a name again replaces the old
    // connection. The counter gives each object its own: ixa_journal_server_0, then
    // ixa_journal_server_1.
    name_ = QStringLiteral("ixa_journal_server_%1").arg(next++);
    ensureSqlApplication();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    if (!db.isValid()) {
      error_ = "Qt's PostgreSQL driver (QPSQL) is not installed";
      return;
    }
    QStringList options{QStringLiteral("connect_timeout=%1").arg(timeout.count())};
    // A service name leaves host, port, database and user to libpq's service file, so none of them
    // is set here.
    if (!server.service.empty()) {
      options << QStringLiteral("service=%1").arg(q(server.service));
    } else {
      db.setHostName(q(server.host));
      db.setPort(server.port);
      db.setDatabaseName(q(server.database));
      if (!server.user.empty()) db.setUserName(q(server.user));
    }
    db.setConnectOptions(options.join(';'));
    if (!db.open()) error_ = text(db.lastError());
  }
  ~ServerConnection() {
    {
      // The handle has to be gone before removeDatabase(), which otherwise warns that the
      // connection is still in use; hence the inner block. This runs after a failed open too,
      // since the name was registered either way.
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
  const std::string& error() const { return error_; }

 private:
  QString name_;
  std::string error_;
};

// `ids` as an "id IN (?, ...)" clause with its values.
QString inClause(const std::vector<std::string>& ids, std::vector<QVariant>& values) {
  // Needs at least one id, since PostgreSQL does not accept an empty list; the callers' loops see
  // to that. Two ids give id IN (?, ?), and their values are appended in the same order.
  QStringList marks;
  for (const std::string& id : ids) {
    marks << QStringLiteral("?");
    values.emplace_back(q(id));
  }
  return QStringLiteral("id IN (%1)").arg(marks.join(QStringLiteral(", ")));
}

// Sends the items in batches, one server transaction each, and answers the reason of the first
// failure or an empty string. With 250 items and a batch of 100 the ranges are 0 to 99, 100 to 199
// and 200 to 249. The batch size has to be above 0, as it is the step of the loop. A failed batch
// leaves the earlier ones committed and marked, so the next run begins with what is left.
template <typename Item, typename Insert>
std::string sendAll(QSqlDatabase db, SqliteJournal& local, const std::string& key,
                    const std::vector<Item>& items, bool entries, const JournalSyncOptions& options,
                    Insert insert, std::size_t& sent) {
  for (std::size_t start = 0; start < items.size(); start += options.batch) {
    const std::size_t end = std::min(items.size(), start + options.batch);
    if (!db.transaction()) return text(db.lastError());
    std::vector<std::string> ids;
    for (std::size_t i = start; i < end; ++i) {
      if (!insert(db, items[i])) {
        const std::string why = text(db.lastError());
        db.rollback();
        // An empty answer would read as success, so a missing reason gets a fixed text.
        return why.empty() ? "the server refused an entry" : why;
      }
      ids.push_back(items[i].id);
    }
    if (!db.commit()) return text(db.lastError());
    // Only now is the batch on the server: mark it (a mark lost here only sends it once more).
    if (!local.markSent(key, entries ? ids : std::vector<std::string>{},
                        entries ? std::vector<std::string>{} : ids)) {
      return "the local journal could not note what was sent";
    }
    // Counts what was handed over, including items the server held already, as the insert skips
    // those without failing.
    sent += ids.size();
    if (options.afterBatch) options.afterBatch();
  }
  return {};
}

std::set<std::string> serverIds(QSqlDatabase db, const char* table, std::string& error) {
  std::set<std::string> ids;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("SELECT id FROM %1").arg(QLatin1String(table)))) {
    error = text(query.lastError());
    return ids;
  }
  while (query.next()) ids.insert(query.value(0).toString().toStdString());
  return ids;
}

}  // namespace

// The port is always written out, so an address without a port and the same one with 5432 give the
// same key. After a change to this format the local journal's earlier marks would no longer match
// the server.
std::string JournalServer::text() const {
  if (!service.empty()) return "service=" + service;
  return "postgresql://" + (user.empty() ? "" : user + "@") + host + ":" + std::to_string(port) +
         "/" + database;
}

std::variant<JournalServer, std::string> parseJournalServer(const std::string& address) {
  JournalServer server;
  if (address.rfind("service=", 0) == 0) {
    server.service = address.substr(8);
    if (server.service.empty()) return std::string("the service name is missing");
    return server;
  }
  const QUrl url(q(address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "postgresql" && url.scheme() != "postgres")) {
    return std::string("the journal server is given as postgresql://[user@]host[:port]/database "
                       "or service=NAME");
  }
  if (!url.password().isEmpty()) {
    // Never kept, never shown: libpq finds it in the user's own ~/.pgpass.
    return std::string("the address holds a password: put it in ~/.pgpass instead");
  }
  server.host = url.host().toStdString();
  server.port = url.port(5432);
  // The path starts with a slash, which is cut off: /journal becomes journal.
  server.database = url.path().mid(1).toStdString();
  server.user = url.userName().toStdString();
  if (server.host.empty() || server.database.empty()) {
    return std::string("the journal server needs a host and a database");
  }
  return server;
}

JournalSyncResult syncJournal(SqliteJournal& local, const JournalServer& server,
                              const JournalSyncOptions& options) {
  JournalSyncResult result;
  const std::string key = server.text();
  if (!local.isOpen()) {
    result.error = "the local journal cannot be opened";
    return result;
  }
  const ServerConnection connection(server, options.connectTimeout);
  if (!connection.error().empty()) {
    result.error = connection.error();
    logWarning("journal server " + key + ": " + result.error, kTag);
    return result;
  }
  // Declared after the connection and so destroyed before it, as ~ServerConnection() needs the
  // handles gone.
  QSqlDatabase db = connection.db();
  for (const char* statement : kServerSchema) {
    QSqlQuery query(db);
    if (!query.exec(QString::fromLatin1(statement))) {
      result.error = text(query.lastError());
      return result;
    }
  }
  // Ours first: an entry recorded offline goes up before anything comes down.
  result.error = sendAll(
      db, local, key, local.entriesNotSentTo(key), true, options,
      [](QSqlDatabase& d, const JournalEntry& e) { return insertJournalEntry(d, e, "journal_entries"); },
      result.sent);
  // Amendments refer to entries by id, so they go up only once all entries have.
  if (result.error.empty()) {
    result.error = sendAll(
        db, local, key, local.amendmentsNotSentTo(key), false, options,
        [](QSqlDatabase& d, const JournalAmendment& a) {
          return insertJournalAmendment(d, a, "journal_amendments");
        },
        result.sent);
  }
  if (!result.error.empty()) return result;

  // Then the others': what the server holds and this journal does not.
  const std::set<std::string> localEntries = local.entryIds();
  std::vector<std::string> missing;
  for (const std::string& id : serverIds(db, "journal_entries", result.error)) {
    if (localEntries.count(id) == 0) missing.push_back(id);
  }
  // Fetching in batches bounds the images held in memory at one time and the length of the IN
  // list. Entries of a kind unknown to this program are dropped by the select, so they are not
  // counted as fetched.
  for (std::size_t start = 0; result.error.empty() && start < missing.size();
       start += options.batch) {
    std::vector<std::string> ids(missing.begin() + static_cast<std::ptrdiff_t>(start),
                                 missing.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(missing.size(), start + options.batch)));
    std::vector<QVariant> values;
    const QString where = inClause(ids, values);
    const auto entries =
        selectJournalEntries(db, "journal_entries", true, where, values, "time", &result.error);
    for (const JournalEntry& entry : entries) {
      if (!local.adopt(entry, key)) {
        result.error = "the local journal could not keep an entry of the server";
        // This leaves only the inner loop; the outer one ends on its error test.
        break;
      }
      ++result.fetched;
    }
  }
  if (!result.error.empty()) return result;
  const std::set<std::string> localAmendments = local.amendmentIds();
  std::vector<std::string> missingAmendments;
  // A failure of serverIds() gives no ids and sets the error, so the loop below does not start.
  for (const std::string& id : serverIds(db, "journal_amendments", result.error)) {
    if (localAmendments.count(id) == 0) missingAmendments.push_back(id);
  }
  for (std::size_t start = 0; result.error.empty() && start < missingAmendments.size();
       start += options.batch) {
    std::vector<std::string> ids(
        missingAmendments.begin() + static_cast<std::ptrdiff_t>(start),
        missingAmendments.begin() +
            static_cast<std::ptrdiff_t>(std::min(missingAmendments.size(), start + options.batch)));
    std::vector<QVariant> values;
    const QString where = inClause(ids, values);
    for (const JournalAmendment& amendment :
         selectJournalAmendments(db, "journal_amendments", where, values, &result.error)) {
      if (!local.adopt(amendment, key)) {
        result.error = "the local journal could not keep an amendment of the server";
        break;
      }
      ++result.fetched;
    }
  }
  // Reached after a full run or a stop among the fetched amendments; earlier stops have returned
  // with the reason in result.error.
  logInfo("journal server " + key + ": " + std::to_string(result.sent) + " sent, " +
              std::to_string(result.fetched) + " fetched" +
              (result.error.empty() ? "" : ", stopped: " + result.error),
          kTag);
  return result;
}

}  // namespace ixa
