/*
 * Counts and cuts UTF-8 by spotting the bytes that start a character, without decoding them.
 */
#include "collaudo/utf8_text.h"

namespace ixa {
namespace {

// Continuation bytes (10xxxxxx) belong to the character before them.
bool isContinuation(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8Length(std::string_view text) noexcept {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !isContinuation(text[i])) ++count;
  }
  return count;
}

std::string utf8Prefix(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !isContinuation(text[i])) {
      // Reached at the first byte after the wanted characters: for "più1" and 3 that is index 4,
      // because "ù" takes two bytes.
      if (seen == count) return std::string(text.substr(0, i));
      ++seen;
    }
  }
  return std::string(text);
}

}  // namespace ixa
