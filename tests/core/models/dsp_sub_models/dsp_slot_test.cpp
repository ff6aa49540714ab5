/*
 * Checks how a slot is copied: settings and flags are carried over as separate data, absent flags
 * stay absent, and the overlap mark is dropped.
 */
#include "models/dsp_sub_models/dsp_slot.h"

#include <gtest/gtest.h>

#include "core/models/model_fixtures.h"

namespace ixa {
namespace {

Slot slotAt(std::size_t n) { return Slot::fromJson(model_test::validDescription()["slots"][n]); }

TEST(Slot, CopyCarriesTheSettingsAndLeavesOverlapToTheNextCheck) {
  Slot original = slotAt(0);
  // The mark is set so that its absence in the copy can only come from Slot::from.
  original.overlap = true;
  const Slot copy = Slot::from(original);
  EXPECT_FALSE(copy.overlap.has_value());
  EXPECT_EQ(copy.id, original.id);
  EXPECT_EQ(copy.enable, original.enable);
  EXPECT_EQ(copy.inNum, original.inNum);
  EXPECT_EQ(copy.inIndex, original.inIndex);
  EXPECT_EQ(copy.outIndex, original.outIndex);
  EXPECT_EQ(copy.bandIndex, original.bandIndex);
  EXPECT_EQ(copy.flags, original.flags);
  EXPECT_EQ(original.overlap, std::optional<bool>(true));
}

TEST(Slot, ChangingTheCopysFlagsLeavesTheOriginalsFlagsUnchanged) {
  const Slot original = slotAt(0);
  Slot copy = Slot::from(original);
  // The flags sit in an optional; fixture slot 0 has them, so the dereference is valid here.
  copy.flags->fshift.value = 0;
  copy.flags->bwshift.max = 1;
  copy.flags->levshift.zero = 0;
  EXPECT_EQ(original.flags->fshift.value, 9);
  EXPECT_EQ(original.flags->bwshift.max, 8);
  EXPECT_EQ(original.flags->levshift.zero, 5);
}

TEST(Slot, SlotWithoutFlagsLoadsAndCopiesWithFlagsAbsent) {
  // Slot 1 has explicit null flags in the fixture, which must load as absent and not as a
  // zero-filled record.
  const Slot original = slotAt(1);
  EXPECT_FALSE(original.flags.has_value());
  EXPECT_FALSE(Slot::from(original).flags.has_value());
  EXPECT_TRUE(original.toJson()["flags"].is_null());
}

}  // namespace
}  // namespace ixa
