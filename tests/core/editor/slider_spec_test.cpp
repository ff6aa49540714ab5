// Slider ranges, snapping and the tick binding used by integer sliders.
#include "editor/slider_spec.h"

#include <gtest/gtest.h>

namespace ixa {
namespace {

// The value given to make() may lie outside the range; it is pulled to the nearer end before it is
// shown.
TEST(SliderSpec, ClampsTheShownValueIntoItsRange) {
  EXPECT_EQ(SliderSpec::make(0, 10, 14, std::nullopt).value, 10);
  EXPECT_EQ(SliderSpec::make(0, 10, -3, 5).value, 0);
}

// These inputs leave nothing to slide along, so make() falls back to a fixed, disabled slider at
// the minimum. For the range 9 to 4 that is 9, even though the value asked for was 6.
TEST(SliderSpec, AnEmptyOrInvertedRangeIsFixed) {
  EXPECT_EQ(SliderSpec::make(5, 5, 5, std::nullopt), SliderSpec::fixed(5));
  EXPECT_EQ(SliderSpec::make(9, 4, 6, 3), SliderSpec::fixed(9));
  EXPECT_EQ(SliderSpec::make(0, 10, 6, 0), SliderSpec::fixed(0));
  EXPECT_FALSE(SliderSpec::fixed(3).enabled);
}

// Divisions are counted from the minimum, at -20, -18 and so on up to 0. A value beyond either end
// lands on that end, 5 on 0 and -40 on -20.
TEST(SliderSpec, SnapsToTheNearestDivision) {
  const SliderSpec s = SliderSpec::make(-20, 0, -5, 10);
  EXPECT_EQ(s.snap(-3.1), -4);
  EXPECT_EQ(s.snap(-2.9), -2);
  EXPECT_EQ(s.snap(5), 0);
  EXPECT_EQ(s.snap(-40), -20);
  const SliderSpec free = SliderSpec::make(45, 100, 55, std::nullopt);
  EXPECT_EQ(free.snap(60.4), 60.4);
}

// Going from tick to value and back must give the same tick even when 15 / 7 isn't a whole number.
// A fixed slider has no ticks at all.
TEST(SliderSpec, TicksMapBothWays) {
  const SliderSpec s = SliderSpec::make(0, 15, 0, 7);  // uneven: 15/7 per tick
  EXPECT_EQ(s.tickCount(), 7);
  EXPECT_EQ(s.valueAtTick(7), 15);
  EXPECT_EQ(s.tickOf(s.valueAtTick(3)), 3);
  const SliderSpec free = SliderSpec::make(-20, 0, -5, std::nullopt);
  EXPECT_EQ(free.tickCount(), 20);
  EXPECT_EQ(free.valueAtTick(15), -5);
  EXPECT_EQ(free.tickOf(-5), 15);
  EXPECT_EQ(SliderSpec::fixed(4).tickCount(), 0);
}

// A range that isn't a multiple of the step loses the remainder, so 15 in steps of 2 has 7
// divisions, each slightly wider than 2.
TEST(StepDivisions, IntegerDivisionAndAtLeastAStepOfOne) {
  EXPECT_EQ(stepDivisions(0, 20, 2), 10);
  EXPECT_EQ(stepDivisions(0, 15, 2), 7);
  EXPECT_EQ(stepDivisions(0, 15, 0), 15);
}

}  // namespace
}  // namespace ixa
