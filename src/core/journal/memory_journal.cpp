/*
 * Keeps entries in a vector in the order of recording, and answers listing and lookup from it with
 * copies.
 */
#include "journal/memory_journal.h"

#include <algorithm>

namespace ixa {

bool MemoryJournal::record(const JournalEntry& entry) {
  // Recording an id again changes nothing and still counts as success.
  const bool held = std::any_of(entries_.begin(), entries_.end(),
                                [&](const JournalEntry& e) { return e.id == entry.id; });
  if (!held) entries_.push_back(entry);
  return true;
}

bool MemoryJournal::amend(const JournalAmendment& amendment) {
  for (JournalEntry& entry : entries_) {
    if (entry.id != amendment.entryId) continue;
    // Overwrites the fields in place, so the last amendment stands and no amendment history is
    // kept.
    entry.fields = amendment.fields;
    return true;
  }
  return false;
}

std::vector<JournalEntry> MemoryJournal::list() const {
  // Reversed before the stable sort, so entries with equal times list the later recorded first.
  std::vector<JournalEntry> listed(entries_.rbegin(), entries_.rend());
  std::stable_sort(listed.begin(), listed.end(),
                   [](const JournalEntry& a, const JournalEntry& b) { return a.time > b.time; });
  for (JournalEntry& entry : listed) entry.image.clear();
  return listed;
}

std::optional<JournalEntry> MemoryJournal::find(const std::string& id) const {
  std::optional<JournalEntry> found;
  for (const JournalEntry& entry : entries_) {
    if (entry.id == id) return entry;
    // An id may be shortened to a prefix that only one entry has; an empty id is no prefix.
    if (!id.empty() && entry.id.rfind(id, 0) == 0) {
      if (found) return std::nullopt;  // the prefix names more than one
      found = entry;
    }
  }
  return found;
}

}  // namespace ixa
