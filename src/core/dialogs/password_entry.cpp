/*
 * Checks the length, then the characters, then converts: with three digits, "042" gives 42, while
 * "42" gives nothing.
 */
#include "dialogs/password_entry.h"

#include <charconv>

namespace ixa {

std::optional<std::int64_t> passwordFromPad(std::string_view typed, int digits) {
  if (digits <= 0 || typed.size() != static_cast<std::size_t>(digits)) return std::nullopt;
  // from_chars alone would accept a minus sign, so "-12" would pass as three characters.
  for (const char c : typed) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  if (error != std::errc() || end != typed.data() + typed.size()) return std::nullopt;
  return value;
}

}  // namespace ixa
