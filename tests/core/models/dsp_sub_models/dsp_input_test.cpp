/*
 * Exercises the input record through entries of the shared fixture. Copies must be independent of
 * their source, and a copy made without a dab switch gains one that is off. The type index setter
 * and getter are checked together, because not every number comes back as it went in.
 */
#include "models/dsp_sub_models/dsp_input.h"

#include <gtest/gtest.h>

#include "core/models/model_fixtures.h"

namespace ixa {
namespace {

// Parses the fixture anew on each call, so the tests share no input; n must be 0 to 2.
Input inputAt(std::size_t n) { return Input::fromJson(model_test::validDescription()["inputs"][n]); }

TEST(Input, CopyOfAnInputWithoutDabSwitchGetsOneThatIsOffAndUnsupported) {
  const Input original = inputAt(0);
  ASSERT_FALSE(original.switchdab.has_value());
  const Input copy = Input::from(original);
  ASSERT_TRUE(copy.switchdab.has_value());
  EXPECT_EQ(*copy.switchdab, (Input::_SwitchDab{.support = false, .value = false}));
  EXPECT_FALSE(original.switchdab.has_value());
  // Everything else is carried over unchanged.
  Input expected = original;
  // Evens out the one intended difference, so that the equality below covers the other fields.
  expected.switchdab = copy.switchdab;
  EXPECT_EQ(copy, expected);
}

TEST(Input, CopyKeepsAPresentDabSwitchAndIsIndependentOfTheOriginal) {
  // Input 1 is the only fixture input with a dab switch, which the dereference below needs.
  const Input original = inputAt(1);
  Input copy = Input::from(original);
  EXPECT_EQ(copy, original);
  copy.switchdab->value = false;
  copy.att.value = 2;
  copy.lte.value = 5;
  copy.thres.value = 41;
  copy.dc.value = false;
  EXPECT_TRUE(original.switchdab->value);
  EXPECT_EQ(original.att.value, 0);
  EXPECT_EQ(original.lte.value, 0);
  EXPECT_EQ(original.thres.value, 60);
  EXPECT_TRUE(original.dc.value);
}

TEST(Input, TypeIndexRoundTripsExceptSatWhichIsStoredAsZeroAndOutOfRangeIsIgnored) {
  struct Case {
    std::int64_t n;
    InputType type;
    std::int64_t stored;
  };
  const Case cases[] = {
      {0, InputType::UNDEFINED, 0}, {1, InputType::VHF, 1},    {2, InputType::UHF, 2},
      {3, InputType::VHFUHF, 3},    {4, InputType::BAND, 4},   {5, InputType::SAT, 0},
      {6, InputType::UHF, 2},       {-1, InputType::UHF, 2},   {255, InputType::UHF, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // Each case starts from UHF, so numbers 6, -1 and 255 still read back as 2: a refused number
    // leaves the type alone.
    Input input = inputAt(0);  // UHF
    input.setInputTypeIndex(c.n);
    EXPECT_EQ(input.type, c.type);
    EXPECT_EQ(input.getInputTypeIndex(), c.stored);
  }
}

}  // namespace
}  // namespace ixa
