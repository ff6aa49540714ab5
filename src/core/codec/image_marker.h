#pragma once
// The byte a configuration image holds at its layout's `start` and `end` offsets: the encoder
// writes it at both, and an image without it at `end` is not a configuration of that layout.
#include <cstdint>

namespace ixa {

inline constexpr std::uint8_t kImageMarker = 0x79;

}  // namespace ixa
