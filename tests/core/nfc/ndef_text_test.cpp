// NDEF Text records: status byte, language code of any length, UTF-8 or UTF-16 text.
#include "nfc/ndef_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ixa {
namespace {

// The status byte goes in front of the text bytes. Its top bit selects UTF-16 and its low six bits
// give the length of the language code, so 0x82 means UTF-16 after a two-letter code.
NfcNdefRecord textRecord(std::uint8_t status, const std::string& rest) {
  std::vector<std::uint8_t> payload(rest.size() + 1);
  payload[0] = status;
  std::copy(rest.begin(), rest.end(), payload.begin() + 1);
  return NfcNdefRecord{1, {'T'}, std::move(payload)};
}

TEST(NdefText, DecodesLanguageAndTextOfEveryShape) {
  // The UTF-16 rows pass an explicit length to std::string, because a plain literal would end at
  // its first zero byte. In the media type row the payload alone would decode as Text, so the
  // leading 2 is what rules it out; its byte 0xE8 is then shown as C3 A8.
  const struct {
    const char* name;
    NfcNdefRecord record;
    std::optional<NdefText> decoded;
    std::string shown;
  } cases[] = {
      {"two-letter code", textRecord(0x02, "enHello from the NFC demo"),
       NdefText{"en", "Hello from the NFC demo"}, "Hello from the NFC demo"},
      {"five-letter code", textRecord(0x05, "it-ITCiao"), NdefText{"it-IT", "Ciao"}, "Ciao"},
      {"UTF-8 text", textRecord(0x02, "fr\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"),
       NdefText{"fr", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"}, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
      {"empty text", textRecord(0x02, "en"), NdefText{"en", ""}, ""},
      {"UTF-16 big-endian", textRecord(0x82, std::string("de\x00H\x00\xE4", 6)),
       NdefText{"de", "H\xC3\xA4"}, "H\xC3\xA4"},
      {"UTF-16 with a little-endian mark", textRecord(0x82, std::string("en\xFF\xFEO\x00K\x00", 8)),
       NdefText{"en", "OK"}, "OK"},
      // Not a Text record, or cut short: the payload one character per byte.
      {"language longer than the payload", textRecord(0x08, "en"), std::nullopt,
       "\x08"
       "en"},
      {"URI record", NfcNdefRecord{1, {'U'}, {'a', 'b'}}, std::nullopt, "ab"},
      {"empty payload", NfcNdefRecord{1, {'T'}, {}}, std::nullopt, ""},
      {"media type", NfcNdefRecord{2, {'T'}, {0x02, 'e', 'n', 0xE8}}, std::nullopt,
       "\x02"
       "en\xC3\xA8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An absent decode still has a shown text, so both functions are checked on each record.
    EXPECT_EQ(decodeNdefText(c.record), c.decoded);
    EXPECT_EQ(ndefRecordShownText(c.record), c.shown);
  }
}

}  // namespace
}  // namespace ixa
