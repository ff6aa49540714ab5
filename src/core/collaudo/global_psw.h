#pragma once
// The global password the bench derives from a serial number.
#include <cstdint>

namespace ixa {

// The three constants of the derivation, read from the bench settings. Guarantee (checked
// when the settings are read): every password derived fits the 16-bit password field.
struct GlobalPswRule {
  double scaleFactor = 0;
  std::int64_t upperBound = 0;  // exclusive; at most 65536
  std::int64_t fallback = 0;    // 0 to 65535

  bool operator==(const GlobalPswRule&) const = default;
};

// |sin(serial)| (the serial as an angle in radians) times the scale factor, fraction dropped;
// that number when it lies strictly between 0 and the upper bound, otherwise the fallback.
std::int64_t _calcGlobalPsw(std::int64_t serial, const GlobalPswRule& rule) noexcept;

}  // namespace ixa
