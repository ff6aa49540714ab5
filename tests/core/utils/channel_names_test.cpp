// Typed channels: names, bare numbers and frequencies against a plan, what is refused, and a
// round trip over every shipped plan (each channel's name and centre frequency read back as it).
#include "utils/channel_names.h"

#include <gtest/gtest.h>

#include "core/codec/codec_fixtures.h"
#include "editor/dsp_widgets_texts.h"
#include "utils/asset_root.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

using Status = ChannelReading::Status;

// A bare number is matched with the channel numbers first and counts as a frequency only when no
// channel has it: "34" is E34, "474" is 474 MHz. A unit forces the frequency reading, so "34 MHz"
// finds nothing.
TEST(ReadChannel, NamesNumbersAndFrequenciesOfTheEuropePlan) {
  const codec_test::QuietLog quiet;
  const Plan& plan = codec_test::europe();  // E05..E12 = 0..7, DAB 8, E21..E69 = 9..57
  const auto table = plan.buildLookUpTable();
  struct Case {
    const char* typed;
    Status status;
    std::int64_t index;
    bool byFrequency;
  };
  // UHF indexes follow from the label: E34 is 9 + (34 - 21) = 22. A frequency goes to the channel
  // around it: 477.9 is within 4 MHz of E21's 474, while 900 lies above E69, which ends at 858 + 4
  // = 862.
  const Case cases[] = {
      {"E34", Status::Channel, 22, false},
      {" e34 ", Status::Channel, 22, false},
      {"34", Status::Channel, 22, false},
      {"E5", Status::Channel, 0, false},
      {"E05", Status::Channel, 0, false},
      {"12", Status::Channel, 7, false},
      {"E69", Status::Channel, 57, false},
      {"dab", Status::Channel, 8, false},
      {"474", Status::Channel, 9, true},
      {"474.0", Status::Channel, 9, true},
      {"474,0 MHz", Status::Channel, 9, true},
      {"477.9mhz", Status::Channel, 9, true},
      {"478.1", Status::Channel, 10, true},  // nearer E22's centre (482)
      {"177.5", Status::Channel, 0, true},
      {"858", Status::Channel, 57, true},
      {"300", Status::NoChannelAtFrequency, 0, true},  // between the bands
      {"34 MHz", Status::NoChannelAtFrequency, 0, true},
      {"900", Status::NoChannelAtFrequency, 0, true},
      {"E70", Status::NotAChannel, 0, false},
      {"R21", Status::NotAChannel, 0, false},  // another plan's prefix
      {"E", Status::NotAChannel, 0, false},
      {"MHz", Status::NotAChannel, 0, false},
      {"4.7.4", Status::NotAChannel, 0, false},
      {"E34X", Status::NotAChannel, 0, false},
      {"-34", Status::NotAChannel, 0, false},
      {"", Status::Empty, 0, false},
      {"   ", Status::Empty, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const ChannelReading r = readChannel(c.typed, plan, table);
    EXPECT_EQ(r.status, c.status);
    // The index means something only when a channel was found. The byFrequency flag is checked in
    // each case, since it also tells how a refused text was understood.
    if (c.status == Status::Channel) {
      EXPECT_EQ(r.index, c.index);
    }
    EXPECT_EQ(r.byFrequency, c.byFrequency);
  }
}

TEST(ReadChannel, OirtNamesTakeTheirOwnPrefix) {
  const codec_test::QuietLog quiet;
  const auto plans = codec_test::testPlans();
  // A reference into what plans points at, so plans has to stay in scope as long as plan is used.
  const Plan& plan = plans->plans[1];  // R06..R12 = 0..6, DAB 7, R21.. = 8..
  const auto table = plan.buildLookUpTable();
  EXPECT_EQ(readChannel("R21", plan, table).index, 8);
  EXPECT_EQ(readChannel("r6", plan, table).index, 0);
  EXPECT_EQ(readChannel("E21", plan, table).status, Status::NotAChannel);
  // VHF starts at R06 here, so 5 is no channel number. It is then tried as 5 MHz, where there is
  // no channel either.
  EXPECT_EQ(readChannel("5", plan, table).status, Status::NoChannelAtFrequency);
}

TEST(ReadChannel, EveryShippedChannelReadsBackByNameAndByFrequency) {
  const codec_test::QuietLog quiet;
  // Must come before the plans are loaded, because the asset is looked up below this folder.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
  // Without this, an empty list would skip both loops and the test would pass having checked
  // nothing.
  ASSERT_FALSE(plans.plans.empty());
  for (const Plan& plan : plans.plans) {
    const auto table = plan.buildLookUpTable();
    for (const LookUpTableElement& entry : table) {
      SCOPED_TRACE(plan.name + " " + entry.chName);
      EXPECT_EQ(readChannel(entry.chName, plan, table),
                (ChannelReading{.status = Status::Channel, .index = entry.chIndex}));
      // Its table entry holds half the band's width, such as 33 for 174 to 240 MHz, so that number
      // could not lead back to it.
      if (entry.chIndex == plan.dab.index) continue;  // the DAB band goes by its name only
      // Uses the text made by formatMHz, so any rounding there must still land on the same
      // channel.
      const ChannelReading byFrequency = readChannel(formatMHz(entry.chFreq), plan, table);
      EXPECT_EQ(byFrequency.status, Status::Channel);
      EXPECT_EQ(byFrequency.index, entry.chIndex);
    }
  }
}

}  // namespace
}  // namespace ixa
