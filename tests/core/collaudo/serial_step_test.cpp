/*
 * Checks the step buttons and the number ranges of the bench pickers. findSerialStep looks a
 * button up by its label and returns null for an unknown one; apply then gives the new serial, or
 * nothing when the step would leave that button's limits. The pickers' clamp pulls a value to the
 * nearest limit instead.
 */
#include "collaudo/serial_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ixa {
namespace {

TEST(SerialStep, EachButtonAppliesOnlyWithinItsLimits) {
  // The limits differ by button and do not follow from 0..65535 alone. +10 refuses 65525 although
  // the sum is 65535, while +100 accepts 65435 and lands on 65535. -1 may reach 0, but -10 at 10
  // is refused: the larger down steps must leave at least 1.
  struct Case {
    const char* button;
    std::int64_t serial;
    std::optional<std::int64_t> expected;  // absent: nothing happens
  };
  // One row per button.
  // clang-format off
  const Case cases[] = {
      {"+1", 65534, 65535},   {"+1", 65535, {}},      {"+1", 0, 1},
      {"-1", 1, 0},           {"-1", 0, {}},          {"-1", 65535, 65534},
      {"+10", 65524, 65534},  {"+10", 65525, {}},     {"+10", 0, 10},
      {"-10", 11, 1},         {"-10", 10, {}},        {"-10", 65535, 65525},
      {"+100", 65435, 65535}, {"+100", 65436, {}},    {"+100", 0, 100},
      {"-100", 101, 1},       {"-100", 100, {}},      {"-100", 65535, 65435},
      {"+1000", 64535, 65535}, {"+1000", 64536, {}},  {"+1000", 0, 1000},
      {"-1000", 1001, 1},     {"-1000", 1000, {}},    {"-1000", 65535, 64535},
      {"+10000", 55535, 65535}, {"+10000", 55536, {}}, {"+10000", 0, 10000},
      {"-10000", 10001, 1},   {"-10000", 10000, {}},  {"-10000", 65535, 55535},
  };
  // clang-format on
  for (const Case& c : cases) {
    const SerialStep* step = findSerialStep(c.button);
    ASSERT_NE(step, nullptr) << c.button;
    EXPECT_EQ(step->apply(c.serial), c.expected) << c.button << " at " << c.serial;
  }
  EXPECT_EQ(findSerialStep("+5"), nullptr);
}

TEST(SerialStep, ButtonsInThreeRows) {
  std::vector<std::vector<std::string>> rows(3);
  // at() throws if a step names a row beyond the third; within a row the order is that of
  // kSerialSteps.
  for (const SerialStep& step : kSerialSteps) rows.at(step.row).emplace_back(step.label);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"+1", "-1"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"+10000", "+1000", "+100", "+10"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"-10000", "-1000", "-100", "-10"}));
}

TEST(NumberPickerRange, RangesOfTheBenchPickers) {
  EXPECT_EQ(kReleasePicker.clamp(9), 10);
  EXPECT_EQ(kReleasePicker.clamp(100), 99);
  EXPECT_EQ(kReleasePicker.itemCount, 3);
  EXPECT_EQ(kSerialPicker.clamp(-1), 0);
  EXPECT_EQ(kSerialPicker.clamp(65536), 65535);
  EXPECT_EQ(kSerialPicker.clamp(1234), 1234);
}

}  // namespace
}  // namespace ixa
