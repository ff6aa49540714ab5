#pragma once
// One entry of the installation journal: what was done to which device, when, by whom, with the
// configuration image involved. Entries are values; once recorded they are never changed (the
// site, installer and customer given later are kept beside the entry, see Journal::amend).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ixa {

enum class JournalKind { Read, Write, WriteFailed, PasswordChanged, Report };

// The stored name of a kind: "READ", "WRITE", "WRITE FAILED", "PASSWORD CHANGED", "REPORT".
std::string_view journalKindName(JournalKind kind);
// The kind of a stored name, or nothing for a name this program does not know.
std::optional<JournalKind> journalKindFromName(std::string_view name);
// The kind as the user reads it, in the current language.
std::string journalKindText(JournalKind kind);

// The report dialog's fields that an entry carries (notes stay with the report).
struct JournalFields {
  std::string site;
  std::string installer;
  std::string customer;

  bool empty() const { return site.empty() && installer.empty() && customer.empty(); }
  bool operator==(const JournalFields&) const = default;
};

struct JournalEntry {
  std::string id;          // a random UUID, the entry's identity in every journal that holds it
  std::int64_t time = 0;   // milliseconds since 1970-01-01 UTC
  JournalKind kind = JournalKind::Read;
  std::int64_t modelId = 0;  // the catalogue model (deviceId)
  std::string deviceName;
  std::string layout;      // the configuration layout's name (cfgversion) the image is laid out in
  std::int64_t serial = 0;
  std::int64_t hw = 0;
  std::int64_t fw = 0;
  std::vector<std::uint8_t> image;  // as the device holds it; empty when not loaded (a list)
  std::string programVersion;
  JournalFields fields;
  std::string author;      // who recorded it (the user's login or the name set in Settings)
  std::string detail;      // why a write failed; empty otherwise

  bool operator==(const JournalEntry&) const = default;
};

// Site, installer and customer given to an entry after it was recorded: kept beside it (the
// entry itself never changes), the latest one standing.
struct JournalAmendment {
  std::string id;       // a UUID of its own
  std::string entryId;  // the entry it is about
  std::int64_t time = 0;
  JournalFields fields;
  std::string author;

  bool operator==(const JournalAmendment&) const = default;
};

// A new random (version 4) UUID in its text form, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string newJournalEntryId();

// "2026-12-16 14:05" in local time: how the page and dsptool show an entry's time.
std::string journalTimeText(std::int64_t timeMs);

}  // namespace ixa
