#pragma once
// What the flows record in the journal: an entry made from the device's image (its serial and
// releases read with the layout), stamped with the time, the program's version and the author,
// and carrying the site, installer and customer last given for that device in this run.
//
// Recording never throws and never stops the flow that records: a journal that cannot be written
// reports it through its own problem listener.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "journal/journal.h"

namespace ixa {

struct cfg_version;

// Who records, and with which program.
struct JournalAuthoring {
  std::string programVersion;
  std::string author;
  // Milliseconds since 1970 UTC; absent: the system clock.
  std::function<std::int64_t()> now;
};

// The device an entry is about.
struct JournalDevice {
  std::int64_t modelId = 0;
  std::string name;
  const cfg_version* version = nullptr;  // lays out the images; must be set
};

class JournalRecorder final {
 public:
  JournalRecorder(std::shared_ptr<Journal> journal, JournalAuthoring authoring);

  // The entry of `kind` about `device`: serial and releases from `identity` (the image read from
  // the device), the image stored as `image`. Unreadable identity bytes count as 0.
  JournalEntry entryOf(JournalKind kind, const JournalDevice& device,
                       std::span<const std::uint8_t> identity, std::span<const std::uint8_t> image,
                       std::string detail = {}) const;
  // Records `entry`; false when the journal could not keep it.
  bool record(const JournalEntry& entry) const;
  // entryOf, then record; the entry recorded.
  JournalEntry record(JournalKind kind, const JournalDevice& device,
                      std::span<const std::uint8_t> identity, std::span<const std::uint8_t> image,
                      std::string detail = {}) const;

  // Gives entry `entryId` these site, installer and customer from now on (an amendment by this
  // author, now); false when the journal could not keep it.
  bool amend(const std::string& entryId, const JournalFields& fields) const;

  // The fields the next entries about model `modelId` with serial `serial` carry (the report
  // dialog's, once the user filled it in).
  void setFields(std::int64_t modelId, std::int64_t serial, const JournalFields& fields);

  Journal& journal() const { return *journal_; }
  const std::shared_ptr<Journal>& shared() const { return journal_; }
  const JournalAuthoring& authoring() const { return authoring_; }

 private:
  std::shared_ptr<Journal> journal_;
  JournalAuthoring authoring_;
  std::map<std::pair<std::int64_t, std::int64_t>, JournalFields> fields_;
};

}  // namespace ixa
