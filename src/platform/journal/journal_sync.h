#pragma once
// The team's journal: a PostgreSQL database (Qt SQL's QPSQL driver) that the installers of one
// company share. The local journal stays the one the program writes; a sync copies to the server
// the local entries and amendments it lacks, then fetches the ones recorded by others, by id.
//
// Guarantees:
// - the address never holds a password: credentials come from the user's own ~/.pgpass (or
//   PGPASSFILE) or a libpq service file, which the program never writes or shows;
// - nothing is duplicated: an id is stored once on each side, however often a sync runs or
//   repeats what an earlier one did;
// - nothing is lost: the local journal is only added to; what was copied is marked as such only
//   once the server committed it, so a server that goes away in the middle of a sync gets the
//   rest at the next one, and entries recorded offline arrive once it can be reached;
// - a sync blocks its thread (give it one of its own); a server that does not answer is given up
//   after the connect time-out.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace ixa {

class SqliteJournal;

// Where the team's journal is: "postgresql://[user@]host[:port]/database" (or "postgres://"), or
// "service=NAME" for an entry of the user's pg_service.conf.
struct JournalServer {
  std::string host;
  int port = 5432;
  std::string database;
  std::string user;     // empty: libpq's default (the login name)
  std::string service;  // set: the service entry names everything else

  // The address as the user gives it, and the key the local journal marks copies with.
  std::string text() const;
  bool operator==(const JournalServer&) const = default;
};

// The server of `address`, or why it is not one (a password in it is refused, so that it is
// never stored or shown).
std::variant<JournalServer, std::string> parseJournalServer(const std::string& address);

struct JournalSyncOptions {
  std::size_t batch = 200;                       // entries a server transaction
  std::chrono::seconds connectTimeout{5};
  std::function<void()> afterBatch;              // after each batch sent (for the tests)
};

struct JournalSyncResult {
  std::size_t sent = 0;     // entries and amendments copied to the server
  std::size_t fetched = 0;  // entries and amendments fetched from it
  std::string error;        // empty: the sync ran to its end

  bool ok() const { return error.empty(); }
};

// One sync of `local` with `server`, on the calling thread.
JournalSyncResult syncJournal(SqliteJournal& local, const JournalServer& server,
                              const JournalSyncOptions& options = {});

}  // namespace ixa
