// Slider ranges, snapping and the tick binding used by integer sliders.
#include "editor/slider_setting.h"

#include <gtest/gtest.h>

namespace ixa {
namespace {

// A value outside the range is moved to the nearer end, 14 to 10 and -3 to 0, with or without
// divisions.
TEST(SliderSetting, ClampsTheShownValueIntoItsRange) {
  EXPECT_EQ(SliderSetting::make(0, 10, 14, std::nullopt).value, 10);
  EXPECT_EQ(SliderSetting::make(0, 10, -3, 5).value, 0);
}

// A range without width, an inverted one and zero divisions all give a disabled slider resting at
// the minimum: 9 for the range 9 to 4, and 0 for zero divisions, not the value 6.
TEST(SliderSetting, AnEmptyOrInvertedRangeIsFixed) {
  EXPECT_EQ(SliderSetting::make(5, 5, 5, std::nullopt), SliderSetting::fixed(5));
  EXPECT_EQ(SliderSetting::make(9, 4, 6, 3), SliderSetting::fixed(9));
  EXPECT_EQ(SliderSetting::make(0, 10, 6, 0), SliderSetting::fixed(0));
  EXPECT_FALSE(SliderSetting::fixed(3).enabled);
}

// Ten divisions over 20 are 2 apart, so -3.1 goes to -4 and -2.9 to -2. Without divisions the
// value passes through unrounded.
TEST(SliderSetting, SnapsToTheNearestDivision) {
  const SliderSetting s = SliderSetting::make(-20, 0, -5, 10);
  EXPECT_EQ(s.snap(-3.1), -4);
  EXPECT_EQ(s.snap(-2.9), -2);
  EXPECT_EQ(s.snap(5), 0);
  EXPECT_EQ(s.snap(-40), -20);
  const SliderSetting free = SliderSetting::make(45, 100, 55, std::nullopt);
  EXPECT_EQ(free.snap(60.4), 60.4);
}

// Without divisions there is one tick per unit: 20 ticks, and tick 15 is -20 + 15 = -5. With
// uneven ticks, tick 3 is about 6.43 and must still map back to 3.
TEST(SliderSetting, TicksMapBothWays) {
  const SliderSetting s = SliderSetting::make(0, 15, 0, 7);  // uneven: 15/7 per tick
  EXPECT_EQ(s.tickCount(), 7);
  EXPECT_EQ(s.valueAtTick(7), 15);
  EXPECT_EQ(s.tickOf(s.valueAtTick(3)), 3);
  const SliderSetting free = SliderSetting::make(-20, 0, -5, std::nullopt);
  EXPECT_EQ(free.tickCount(), 20);
  EXPECT_EQ(free.valueAtTick(15), -5);
  EXPECT_EQ(free.tickOf(-5), 15);
  EXPECT_EQ(SliderSetting::fixed(4).tickCount(), 0);
}

// The remainder is dropped, 15 / 2 = 7, and a step of 0 counts as 1.
TEST(StepDivisions, IntegerDivisionAndAtLeastAStepOfOne) {
  EXPECT_EQ(stepDivisions(0, 20, 2), 10);
  EXPECT_EQ(stepDivisions(0, 15, 2), 7);
  EXPECT_EQ(stepDivisions(0, 15, 0), 15);
}

}  // namespace
}  // namespace ixa
