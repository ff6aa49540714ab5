#pragma once
// The password pad's rule: the typed characters become a number only when all digits are there
// and they read as a decimal integer. Leading zeros are dropped ("000" gives 0).
#include <cstdint>
#include <optional>
#include <string_view>

namespace ixa {

inline constexpr int kPasswordDigits = 3;

std::optional<std::int64_t> passwordFromPad(std::string_view typed, int digits = kPasswordDigits);

}  // namespace ixa
