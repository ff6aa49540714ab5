#pragma once
// Character counts of UTF-8 texts, as the operator sees them: a character is a code point.
// Bytes that are not valid UTF-8 count one each, so nothing here reads past the text.
#include <cstddef>
#include <string>
#include <string_view>

namespace ixa {

std::size_t utf8Length(std::string_view text) noexcept;
// The first `count` characters, never cutting a character's bytes apart.
std::string utf8Prefix(std::string_view text, std::size_t count);

}  // namespace ixa
