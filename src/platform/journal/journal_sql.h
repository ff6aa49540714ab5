#pragma once
// The journal's tables as SQL, shared by the local SQLite file and the team's PostgreSQL server:
// the same columns on both, an entry or amendment inserted only when its id is new, and rows read
// back into entries. Statements are plain Qt SQL; each function answers false (or nothing) when
// one fails, leaving the transaction to the caller.
#include <QString>
#include <QVariant>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "journal/journal_entry.h"

class QSqlDatabase;

namespace ixa {

// Qt SQL loads its drivers through the application object: a command-line tool without one gets
// a plain QCoreApplication here (on the calling thread, once).
void ensureSqlApplication();

// The local file's schema from `fromVersion` (0: an empty file) up to the current one. Version 1
// is the first shipped: the entries alone.
bool migrateJournalSchema(QSqlDatabase& db, int fromVersion);

bool insertJournalEntry(QSqlDatabase& db, const JournalEntry& entry, const char* table);
bool insertJournalAmendment(QSqlDatabase& db, const JournalAmendment& amendment,
                            const char* table);
bool markJournalSent(QSqlDatabase& db, const char* kind, const std::string& id,
                     const std::string& server);

// The rows of `table` that `where` (with `values` bound in order; empty: all) selects, ordered by
// `order`. Rows of a kind this program does not know are left out. A failed query gives nothing
// and, with `error`, says why there.
std::vector<JournalEntry> selectJournalEntries(QSqlDatabase& db, const char* table, bool images,
                                               const QString& where,
                                               const std::vector<QVariant>& values,
                                               const char* order, std::string* error = nullptr);
std::vector<JournalAmendment> selectJournalAmendments(QSqlDatabase& db, const char* table,
                                                      const QString& where,
                                                      const std::vector<QVariant>& values,
                                                      std::string* error = nullptr);
// Each entry's latest fields, by entry id.
std::map<std::string, JournalFields> latestJournalFields(QSqlDatabase& db, const char* table);
std::set<std::string> selectJournalIds(QSqlDatabase db, const char* table);

}  // namespace ixa
