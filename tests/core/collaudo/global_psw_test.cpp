#include "collaudo/global_psw.h"

#include <gtest/gtest.h>

namespace ixa {
namespace {

TEST(CalcGlobalPsw, ScaledSineWithinTheBoundOtherwiseTheFallback) {
  const GlobalPswRule rule{.scaleFactor = 1000.0, .upperBound = 1000, .fallback = 999};
  const GlobalPswRule lowBound{.scaleFactor = 1000.0, .upperBound = 900, .fallback = 7};
  struct Case {
    std::int64_t serial;
    GlobalPswRule rule;
    std::int64_t expected;
  };
  const Case cases[] = {
      {1, rule, 841},      // |sin 1| = 0.8414...
      {3, rule, 141},      // |sin 3| = 0.1411...
      {1234, rule, 601},   // |sin 1234| = 0.6019...
      {65535, rule, 981},  // the highest serial
      {0, rule, 999},      // sin 0 = 0 is not above 0
      {355, rule, 999},    // |sin 355| = 0.00003 drops to 0
      {2, lowBound, 7},    // 909 is not below 900
      {1, lowBound, 841},
  };
  for (const Case& c : cases) EXPECT_EQ(_calcGlobalPsw(c.serial, c.rule), c.expected) << c.serial;
}

}  // namespace
}  // namespace ixa
