#pragma once
// The installation journal: every READ, WRITE (and failed write), password change and report,
// kept as entries the user can look back on. The program writes one local journal (the SQLite
// file of platform/journal); the flows and dsptool record through this interface, so the screens,
// the command line and the tests' own journals record alike.
//
// Guarantees of every implementation:
// - record() and amend() never throw and never fail the operation they record: a journal that
//   cannot be written says so through the problem listener, once until it works again, and
//   answers false;
// - entries are append-only: an entry recorded under an id is never replaced or removed; the
//   site, installer and customer given later are kept as the entry's latest fields;
// - list() gives the entries newest first, without their images; find() gives one whole.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_entry.h"

namespace ixa {

class Journal {
 public:
  // Told why the journal could not be written or opened (a translated sentence).
  using ProblemListener = std::function<void(const std::string& text)>;

  virtual ~Journal() = default;

  // Appends `entry` (its id must be new; an entry already held under the id is left as it is).
  virtual bool record(const JournalEntry& entry) = 0;
  // Gives entry `amendment.entryId` the amendment's site, installer and customer from now on
  // (an amendment already held under its id is left as it is).
  virtual bool amend(const JournalAmendment& amendment) = 0;
  // Every entry, newest first, with its latest fields and without its image.
  virtual std::vector<JournalEntry> list() const = 0;
  // The entry whose id is `id` (or the only one whose id starts with it), with its image.
  virtual std::optional<JournalEntry> find(const std::string& id) const = 0;

  // The problems heard while no listener was set (opening the journal before the window
  // exists) are told to the first listener set.
  void setProblemListener(ProblemListener listener);

 protected:
  // Reports `text` unless a problem was reported since the last success.
  void problem(const std::string& text) const;
  // The journal works again: the next problem is reported.
  void recovered() const { reported_ = false; }

 private:
  ProblemListener problems_;
  mutable bool reported_ = false;
  mutable std::vector<std::string> unheard_;
};

// The page's and dsptool's filters: every field given must match (text fields ignoring case,
// `device` the model number or a part of the device's name, `serial` the whole serial number),
// and `search` must occur in one of the entry's texts.
struct JournalFilter {
  std::string site;
  std::string customer;
  std::string device;
  std::string serial;
  std::string search;

  bool matches(const JournalEntry& entry) const;
  bool operator==(const JournalFilter&) const = default;
};

// The entries of `entries` that `filter` lets through, in their order.
std::vector<JournalEntry> filterJournal(const std::vector<JournalEntry>& entries,
                                        const JournalFilter& filter);

}  // namespace ixa
