// Channel index <-> frequency of one slot, start-channel limits and adjustment texts, on the
// EUROPE plan: VHF 0-7 (177.5 MHz, step 7), DAB 8 (174-240 MHz), UHF 9-57 (474 MHz, step 8).
#include <gtest/gtest.h>

#include <limits>

#include "codec/codec_error.h"
#include "codec_fixtures.h"

namespace ixa {
namespace {

using codec_test::europe;

// An index counts from the start of the plan, not from the first channel of the input's band. BAND
// 10 is therefore UHF channel 10 - 9 = 1, 474 + 8 = 482 MHz. An index outside the plan, below or
// above, gives 0.
TEST(SlotFrequency, ChannelIndicesAreAbsoluteForEveryInputType) {
  struct Case {
    InputType type;
    std::int64_t index;
    double mhz;
  };
  // Index 8 gives 240 - 174 = 66, the width of the DAB band, because that entry is a whole band
  // and not one channel. The largest int64 value must end as 0 as well, without overflowing in the
  // step arithmetic.
  const std::vector<Case> cases{
      {InputType::VHF, 0, 177.5},
      {InputType::VHFUHF, 7, 226.5},
      {InputType::VHFUHF, 8, 66.0},
      {InputType::UHF, 9, 474.0},
      {InputType::UHF, 57, 858.0},
      {InputType::BAND, 10, 482.0},
      {InputType::UNDEFINED, 1, 184.5},
      {InputType::SAT, 58, 0.0},
      {InputType::VHF, -1, 0.0},
      {InputType::VHF, std::numeric_limits<std::int64_t>::max(), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toString(c.type) + " " + std::to_string(c.index));
    // The doubles can be compared exactly, since whole and half MHz values have exact binary
    // forms.
    EXPECT_EQ(Slot::getFrequencyMHz(europe(), c.type, c.index), c.mhz);
  }
}

TEST(SlotFrequency, ImageFrequencyAndBandwidthGiveTheFirstChannel) {
  struct Case {
    const char* what;
    std::int64_t freqKHz, bandwidthKHz;
    std::size_t widths;  // entries of slotAvailableBands
    std::int64_t index;
  };
  // A block of channels is found by its centre: 478000 lies midway between 474000 and 482000, so
  // the first channel is 9, and 486000 is the middle of 474000 to 498000. For DAB the width of
  // 66000 decides and the frequency is ignored.
  const std::vector<Case> cases{
      {"exact UHF channel", 474000, 8000, 4, 9},
      {"exact channel whatever the bandwidth", 482000, 12345, 4, 10},
      {"DAB band by its width", 123456, 66000, 4, 8},
      {"two UHF channels by their centre", 478000, 16000, 4, 9},
      {"four UHF channels by their centre", 486000, 32000, 4, 9},
      {"two VHF channels by their centre", 181000, 14000, 4, 0},
      {"wider than the width list allows", 478000, 16000, 1, 0},
      {"no channel there", 999999, 8000, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the number of entries varies: with one entry a block of two channels is not searched
    // for, and the index becomes 0.
    const std::vector<std::int64_t> bands(c.widths, 1);
    const auto table = europe().buildLookUpTable();
    // The starting indices 33 and 44 are results no case expects, so a setter that writes nothing,
    // or writes the other index, is noticed.
    Slot slot = codec_test::slotWith(0, true, 0, 33, 44, 1);
    slot.setFreqInputIndex(europe(), table, c.freqKHz, c.bandwidthKHz, bands);
    EXPECT_EQ(slot.inIndex, c.index);
    EXPECT_EQ(slot.outIndex, 44);
    slot.setFreqOutputIndex(europe(), table, c.freqKHz, c.bandwidthKHz, bands);
    EXPECT_EQ(slot.outIndex, c.index);
    EXPECT_EQ(slot.bandIndex, 1);  // the width is not touched
  }
}

TEST(SlotChannelLimits, FollowTheInputType) {
  const Plan& p = europe();
  EXPECT_EQ(Slot::getMinChannels(p, InputType::VHF, true), 0);
  EXPECT_EQ(Slot::getMinChannels(p, InputType::UHF, false), 9);
  EXPECT_EQ(Slot::getMinChannels(p, InputType::VHFUHF, false), 0);
  EXPECT_EQ(Slot::getMinChannels(p, InputType::VHFUHF, true), 9);  // DAB switch on: VHF is taken
  EXPECT_EQ(Slot::getMinChannels(p, InputType::BAND, false), 0);
  EXPECT_EQ(Slot::getMaxChannels(p, InputType::VHF),
            8);  // the DAB index after the last VHF channel
  EXPECT_EQ(Slot::getMaxChannels(p, InputType::UHF), 57);
  EXPECT_EQ(Slot::getMaxChannels(p, InputType::VHFUHF), 57);
  EXPECT_EQ(Slot::getMaxChannels(p, InputType::SAT), 0);
}

// The value is limited to min..max first, then zero is subtracted and the rest multiplied by the
// step: (3 - 8) * 125 = -625. A positive result carries a plus sign, a zero result no sign.
TEST(SlotShiftText, ShowsTheSignedAdjustmentOfTheLimitedValue) {
  struct Case {
    std::int64_t min, max, zero, value, step;
    const char* unit;
    const char* text;
  };
  const std::vector<Case> cases{
      {0, 15, 8, 3, 125, "KHz", "-625KHz"}, {0, 15, 8, 9, 125, "KHz", "+125KHz"},
      {0, 15, 8, 20, 1, "dB", "+7dB"},  // limited to 15
      {0, 15, 8, -4, 1, "dB", "-8dB"},  // limited to 0
      {0, 15, 8, 8, 1, "dB", "0dB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Slot::getShiftValue(c.min, c.max, c.zero, c.value, c.step, c.unit), c.text);
  }
}

TEST(SlotShiftText, BandwidthNamesAndTheirRange) {
  EXPECT_EQ(Slot::getShiftValueString(0, 4, 0), "NARROW");
  EXPECT_EQ(Slot::getShiftValueString(0, 4, 2), "STANDARD/AUTO");
  EXPECT_EQ(Slot::getShiftValueString(0, 4, 4), "WIDE");
  EXPECT_EQ(Slot::getShiftValueString(1, 3, 0), "NN");  // raised to 1
  EXPECT_EQ(Slot::getShiftValueString(0, 4, 9), "WIDE");
  // Limiting to the given range does not protect the name lookup: 6 lies within 0..7 and -1 within
  // -3..4, but neither has a name.
  EXPECT_THROW(Slot::getShiftValueString(0, 7, 6), std::out_of_range);
  EXPECT_THROW(Slot::getShiftValueString(-3, 4, -1), std::out_of_range);
}

TEST(SlotFrequency, APlanWithoutDabEdgesIsACodecError) {
  // A copy is changed, because europe() hands out one plan shared by the tests. With one edge left
  // the DAB width cannot be computed.
  Plan plan = europe();
  plan.dab.values = {174.0};
  EXPECT_THROW(Slot::getFrequencyMHz(plan, InputType::VHFUHF, 8), CodecError);
}

}  // namespace
}  // namespace ixa
