/*
 * Makes the texts that go with a journal entry: its kind, its id and its time. A kind has two
 * forms, a fixed name from kKinds that journalKindFromName can read back, and a text in the
 * current language for display. Ids are random and the time is written in the computer's local
 * zone.
 */
#include "journal/journal_entry.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <random>

#include "i18n/strings.h"

namespace ixa {
namespace {

struct KindName {
  JournalKind kind;
  std::string_view name;
};

// Both directions read this one table. The match is exact, so a text holding a name that is later
// changed here would no longer give its kind.
constexpr std::array<KindName, 5> kKinds = {{
    {JournalKind::Read, "READ"},
    {JournalKind::Write, "WRITE"},
    {JournalKind::WriteFailed, "WRITE FAILED"},
    {JournalKind::PasswordChanged, "PASSWORD CHANGED"},
    {JournalKind::Report, "REPORT"},
}};

}  // namespace

std::string_view journalKindName(JournalKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "READ";
}

std::optional<JournalKind> journalKindFromName(std::string_view name) {
  for (const KindName& k : kKinds) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

std::string journalKindText(JournalKind kind) {
  const Translations& text = t();
  switch (kind) {
    case JournalKind::Read:
      return text.journal_kind_read();
    case JournalKind::Write:
      return text.journal_kind_write();
    case JournalKind::WriteFailed:
      return text.journal_kind_write_failed();
    case JournalKind::PasswordChanged:
      return text.journal_kind_password();
    case JournalKind::Report:
      return text.journal_kind_report();
  }
  return std::string(journalKindName(kind));
}

std::string newJournalEntryId() {
  // One generator a thread, seeded from the system's entropy: ids made on several computers
  // (the team's journal) must not meet.
  thread_local std::mt19937_64 generator = [] {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy(), entropy(), entropy()};
    return std::mt19937_64(seed);
  }();
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 8) {
    const std::uint64_t word = generator();
    // Takes the word apart from its lowest byte up: a word ending in 0x0102 gives 0x02, then 0x01.
    // Two words fill the 16 bytes.
    for (std::size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  // The masks keep the random low bits and fix the high ones: 0xAB becomes 0x4B here, and 0xFF
  // becomes 0xBF on the next line. That leaves 122 random bits.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text;
  // Two hex digits and the terminating zero.
  char pair[3];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36 characters in
    // all.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

std::string journalTimeText(std::int64_t timeMs) {
  // std::time_t counts seconds here, so the milliseconds are cut off and not rounded: 1999 gives
  // 1.
  const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
  std::tm local{};
  // Fills the caller's own std::tm, where std::localtime would use a buffer shared by the whole
  // program.
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace ixa
