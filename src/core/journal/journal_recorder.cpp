/*
 * Builds journal entries from device images and hands them to the journal the recorder shares. An
 * entry takes its serial and releases from the identity image, its time and author from the
 * authoring data, and its site, installer and customer from what setFields last stored for that
 * model and serial. setFields must therefore come before the entries that should carry its values.
 * Exceptions from the journal's own calls are logged and turned into false.
 */
#include "journal/journal_recorder.h"

#include <chrono>
#include <stdexcept>

#include "utils/cfg_versions.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "journal";

// A byte outside the image counts as 0: in an image of 100 bytes, offsets -1 and 100 both give 0.
std::int64_t byteAt(std::span<const std::uint8_t> image, std::int64_t offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= image.size()) return 0;
  return image[static_cast<std::size_t>(offset)];
}

}  // namespace

JournalRecorder::JournalRecorder(std::shared_ptr<Journal> journal, JournalAuthoring authoring)
    : journal_(std::move(journal)), authoring_(std::move(authoring)) {
  // Tests the member, since the parameter has already been moved from.
  if (!journal_) throw std::invalid_argument("a journal recorder needs a journal");
  // Filling in the system clock here lets entryOf and amend call now() without testing it.
  if (!authoring_.now) {
    authoring_.now = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
}

JournalEntry JournalRecorder::entryOf(JournalKind kind, const JournalDevice& device,
                                      std::span<const std::uint8_t> identity,
                                      std::span<const std::uint8_t> image,
                                      std::string detail) const {
  JournalEntry entry;
  entry.id = newJournalEntryId();
  entry.time = authoring_.now();
  entry.kind = kind;
  entry.modelId = device.modelId;
  entry.deviceName = device.name;
  entry.image.assign(image.begin(), image.end());
  entry.programVersion = authoring_.programVersion;
  entry.author = authoring_.author;
  entry.detail = std::move(detail);
  // Without a version the layout stays empty and the serial and releases stay 0.
  if (device.version != nullptr) {
    const cfg_version& version = *device.version;
    entry.layout = version.name;
    entry.hw = byteAt(identity, version.relHW);
    entry.fw = byteAt(identity, version.relFW);
    try {
      entry.serial = version.getSerial(identity);
    } catch (const std::exception&) {
      entry.serial = 0;  // a layout without a serial: the entry is still worth keeping
    }
  }
  // The key needs the serial, so this lookup must follow its reading. Devices of one model whose
  // serial could not be read share the key with serial 0.
  const auto known = fields_.find({entry.modelId, entry.serial});
  if (known != fields_.end()) entry.fields = known->second;
  return entry;
}

bool JournalRecorder::record(const JournalEntry& entry) const {
  try {
    const bool kept = journal_->record(entry);
    logInfo(std::string("journal: ") + std::string(journalKindName(entry.kind)) + " of " +
                entry.deviceName + (kept ? " recorded" : " NOT recorded"),
            kTag);
    return kept;
  } catch (const std::exception& e) {
    // A journal must not throw; one that does still does not stop the operation.
    logError(std::string("journal: ") + e.what(), kTag);
    return false;
  }
}

JournalEntry JournalRecorder::record(JournalKind kind, const JournalDevice& device,
                                     std::span<const std::uint8_t> identity,
                                     std::span<const std::uint8_t> image,
                                     std::string detail) const {
  JournalEntry entry = entryOf(kind, device, identity, image, std::move(detail));
  // The result is dropped: the caller gets the entry even when the journal did not keep it.
  record(entry);
  return entry;
}

bool JournalRecorder::amend(const std::string& entryId, const JournalFields& fields) const {
  JournalAmendment amendment{newJournalEntryId(), entryId, authoring_.now(), fields,
                             authoring_.author};
  try {
    return journal_->amend(amendment);
  } catch (const std::exception& e) {
    logError(std::string("journal: ") + e.what(), kTag);
    return false;
  }
}

void JournalRecorder::setFields(std::int64_t modelId, std::int64_t serial,
                                const JournalFields& fields) {
  // Replaces the earlier fields for this device as a whole; entries already made keep theirs.
  fields_[{modelId, serial}] = fields;
}

}  // namespace ixa
