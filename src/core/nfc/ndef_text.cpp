/*
 * Turns an NDEF record into UTF-8 text for display. decodeNdefText accepts only a complete Text
 * record and splits it into language and text, converting UTF-16 where the status byte asks for
 * it. ndefRecordShownText tries that first and otherwise maps each payload byte to one character,
 * so it returns a string for every record. Nothing is kept between calls.
 */
#include "nfc/ndef_text.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ixa {
namespace {

constexpr std::uint8_t kWellKnown = 1;
constexpr std::uint8_t kUtf16Flag = 0x80;
constexpr std::uint8_t kLanguageLengthMask = 0x3F;

// Picks the shortest UTF-8 form by range; U+20AC, for example, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 text, big-endian unless a byte-order mark says otherwise; a broken pair becomes U+FFFD.
std::string utf16ToUtf8(std::span<const std::uint8_t> bytes) {
  bool little = false;
  if (bytes.size() >= 2 &&
      ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    little = bytes[0] == 0xFF;
    bytes = bytes.subspan(2);
  }
  auto unit = [&](std::size_t i) -> char32_t {
    return little ? static_cast<char32_t>(bytes[i] | (bytes[i + 1] << 8))
                  : static_cast<char32_t>((bytes[i] << 8) | bytes[i + 1]);
  };
  std::string out;
  // An odd last byte is dropped, which keeps unit() from reading past the end.
  const std::size_t units = bytes.size() / 2;
  for (std::size_t u = 0; u < units; ++u) {
    const char32_t c = unit(2 * u);
    if (c >= 0xD800 && c < 0xDC00 && u + 1 < units) {
      const char32_t low = unit(2 * (u + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of u skips the low
        // half; a unit that is no low half is left for the next turn.
        appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        ++u;
        continue;
      }
    }
    appendUtf8(out, c >= 0xD800 && c < 0xE000 ? char32_t{0xFFFD} : c);
  }
  return out;
}

}  // namespace

std::optional<NdefText> decodeNdefText(const NfcNdefRecord& record) {
  if (record.tnf != kWellKnown || record.type != std::vector<std::uint8_t>{'T'} ||
      record.payload.empty()) {
    return std::nullopt;
  }
  const std::uint8_t status = record.payload.front();
  const std::size_t languageLength = status & kLanguageLengthMask;
  // Status 0x02 needs at least three bytes; exactly three give an empty text, two are refused.
  // Without this test the length computed below would wrap.
  if (1 + languageLength > record.payload.size()) return std::nullopt;
  const auto begin = record.payload.begin() + 1;
  NdefText decoded;
  decoded.language.assign(begin, begin + static_cast<std::ptrdiff_t>(languageLength));
  const std::span<const std::uint8_t> text(record.payload.data() + 1 + languageLength,
                                           record.payload.size() - 1 - languageLength);
  if ((status & kUtf16Flag) != 0) {
    decoded.text = utf16ToUtf8(text);
  } else {
    decoded.text.assign(text.begin(), text.end());
  }
  return decoded;
}

std::string ndefRecordShownText(const NfcNdefRecord& record) {
  if (const auto decoded = decodeNdefText(record)) return decoded->text;
  std::string out;
  for (const std::uint8_t byte : record.payload) appendUtf8(out, byte);
  return out;
}

}  // namespace ixa
