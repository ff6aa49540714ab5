/*
 * Derives a password from a serial by pure arithmetic, so the same serial and rule repeat the same
 * result.
 */
#include "collaudo/global_psw.h"

#include <cmath>

namespace ixa {

std::int64_t _calcGlobalPsw(std::int64_t serial, const GlobalPswRule& rule) noexcept {
  const double scaled =
      std::trunc(std::abs(std::sin(static_cast<double>(serial))) * rule.scaleFactor);
  // Serial 0 has sine 0 and so takes the fallback.
  if (scaled > 0 && scaled < static_cast<double>(rule.upperBound)) {
    return static_cast<std::int64_t>(scaled);
  }
  return rule.fallback;
}

}  // namespace ixa
