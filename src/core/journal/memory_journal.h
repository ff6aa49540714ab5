#pragma once
// A journal held in memory: for the tests of what records, and for a program whose journal file
// cannot be opened at all (the entries of this run are then still listed).
#include <vector>

#include "journal/journal.h"

namespace ixa {

class MemoryJournal final : public Journal {
 public:
  bool record(const JournalEntry& entry) override;
  bool amend(const JournalAmendment& amendment) override;
  std::vector<JournalEntry> list() const override;
  std::optional<JournalEntry> find(const std::string& id) const override;

  // The entries as recorded, oldest first, images included.
  const std::vector<JournalEntry>& entries() const { return entries_; }

 private:
  std::vector<JournalEntry> entries_;
};

}  // namespace ixa
