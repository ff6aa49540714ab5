// What the summary panels show: info, input, output, extras and slot panels.
#include "editor/dsp_panels.h"

#include <gtest/gtest.h>

#include "editor/dab_flags.h"
#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;
using Kind = PanelRow::Kind;

// Takes the labels in row order, so comparing them checks which rows exist and where they stand. A
// row without a label counts as an empty string.
std::vector<std::string> labels(const PanelContent& panel) {
  std::vector<std::string> out;
  for (const PanelRow& row : panel.rows) out.push_back(row.label);
  return out;
}

TEST(InfoPanel, ShowsWhatHasBeenRead) {
  const English english;
  Info info;
  info.name = "Info";
  info.barcode = "AB12";
  // A barcode alone does not count as a read: the panel still shows the single hint line.
  const PanelContent unread = infoPanel(info);
  ASSERT_EQ(unread.rows.size(), 1u);
  EXPECT_EQ(unread.rows[0].label, "");
  EXPECT_EQ(unread.rows[0].text, "Do a Read to get Infos");

  // One release is enough to count as read. 12 is shown as 1.2, and values still missing, such as
  // the hardware release, show as "?".
  info.fw = 12;
  const PanelContent read = infoPanel(info);
  ASSERT_EQ(labels(read), (std::vector<std::string>{"HW:", "FW:", "SERIAL:", "BARCODE:"}));
  EXPECT_EQ(read.rows[0].text, "?");
  EXPECT_EQ(read.rows[1].text, "1.2");
  EXPECT_EQ(read.rows[2].text, "?");  // serial 0
  EXPECT_EQ(read.rows[3].text, "AB12");
  EXPECT_TRUE(read.rows[3].small);

  info.hw = 23;
  info.serial = 4711;
  // A "?" inside the barcode marks it as unusable: the whole row goes, instead of showing a
  // damaged code.
  info.barcode = "A?12";
  const PanelContent noBarcode = infoPanel(info);
  EXPECT_EQ(labels(noBarcode), (std::vector<std::string>{"HW:", "FW:", "SERIAL:"}));
  EXPECT_EQ(noBarcode.rows[0].text, "2.3");
  EXPECT_EQ(noBarcode.rows[2].text, "4711");
}

TEST(InputPanel, RowsFollowTheirConditions) {
  const English english;
  const auto device = usbModel();
  // A copy, so the edits below do not reach the device. The same holds for `uhf` further down.
  Input dab = device->inputs[3];  // DAB switch present, threshold not user-changeable
  dab.att.value = 5;
  const PanelContent panel = inputPanel(dab);
  EXPECT_EQ(panel.title, "DAB");
  ASSERT_EQ(labels(panel), (std::vector<std::string>{"DC:", "ATTEN: ", "DAB:"}));
  EXPECT_EQ(panel.rows[0].kind, Kind::Mark);
  EXPECT_EQ(panel.rows[1].kind, Kind::Bar);
  EXPECT_EQ(panel.rows[1].text, "-5dB");
  EXPECT_DOUBLE_EQ(panel.rows[1].fraction, 0.25);
  EXPECT_FALSE(panel.rows[2].on);

  Input uhf = device->inputs[1];  // no DAB switch: an empty line instead
  uhf.thres.userChange = true;
  uhf.thres.value = 50;
  // With the on/off type the row turns from a bar into a mark. The value is still an attenuation,
  // so its maximum, 1, means the amplifier is off.
  uhf.att.type = InputAttenuationType::ONOFF;
  uhf.att.min = 0;
  uhf.att.max = 1;
  uhf.att.value = 1;
  const PanelContent u = inputPanel(uhf);
  // The blank row takes the place of the DAB row, which keeps the threshold in fourth position.
  ASSERT_EQ(u.rows.size(), 4u);
  EXPECT_EQ(u.rows[1].kind, Kind::Mark);
  EXPECT_FALSE(u.rows[1].on);  // cross at max
  EXPECT_EQ(u.rows[1].label, "AMPLI: ");
  EXPECT_EQ(u.rows[2].kind, Kind::Blank);
  EXPECT_EQ(u.rows[3].label, "THRES:");
  EXPECT_EQ(u.rows[3].text, "50dBuV");
  EXPECT_DOUBLE_EQ(u.rows[3].fraction, 0.5);
}

TEST(OutputPanel, PlanLineOnlyWhenThePlanIsShown) {
  const English english;
  auto device = usbModel();
  Output out = device->outputs[0];
  // The slope is stored as a positive amount and shown as a reduction: 4 reads as -4dB and fills
  // 0.4 of the bar.
  out.slope.value = 4;
  const PanelContent panel = outputPanel(out, *device);
  EXPECT_EQ(panel.titleLines, std::vector<std::string>{"Plan EUROPE"});
  ASSERT_EQ(labels(panel), (std::vector<std::string>{"LEVEL: ", "SLOPE:", "VHF ATT:"}));
  EXPECT_EQ(panel.rows[1].text, "-4dB");
  EXPECT_DOUBLE_EQ(panel.rows[1].fraction, 0.4);

  // The plan line depends on whether the user may change the plan, not on which plan is selected.
  device->extras.plans.userChange = false;
  // The on/off type changes both the row's kind and its label. As for the inputs, a value at the
  // maximum shows as off.
  out.att.type = OutputAttenuationType::ONOFF;
  out.att.max = 1;
  out.att.value = 1;
  const PanelContent onoff = outputPanel(out, *device);
  EXPECT_TRUE(onoff.titleLines.empty());
  EXPECT_EQ(onoff.rows[0].kind, Kind::Toggle);
  EXPECT_EQ(onoff.rows[0].label, "AMP: ");
  EXPECT_FALSE(onoff.rows[0].on);
}

TEST(ExtrasPanel, RowsInOrderAndDabRowOnlyWhenWanted) {
  const English english;
  auto device = usbModel();
  // The extras hold no LTE value of their own here; the row reads it from one input, so the test
  // sets it there.
  device->inputs[0].lte.value = 2;
  PanelContent panel = extrasPanel(device->extras, *device, DabFlags{});
  EXPECT_EQ(labels(panel), (std::vector<std::string>{"PLAN:", "REMOTE SUPPLY:", "LTE:", "THRES: ",
                                                     "FAST AGC:", "MONITOR:", "FILTER SHAPE:"}));
  EXPECT_EQ(panel.rows[1].text, "12V");
  EXPECT_EQ(panel.rows[2].text, "4G");  // lte.value of the input at takefrom
  EXPECT_EQ(panel.rows[3].text, "75dBuV");
  EXPECT_EQ(panel.rows[6].text, "AUTO");

  // DAB is supported and active in both calls, so the row's presence follows `dabRowWanted` and
  // its state is on in the first.
  panel = extrasPanel(device->extras, *device,
                      DabFlags{.dabSupported = true, .dabActive = true, .dabRowWanted = true});
  EXPECT_EQ(panel.rows.back().label, "DAB:");
  EXPECT_TRUE(panel.rows.back().on);
  panel = extrasPanel(device->extras, *device,
                      DabFlags{.dabSupported = true, .dabActive = true, .dabRowWanted = false});
  EXPECT_EQ(panel.rows.back().label, "FILTER SHAPE:");
}

// Plan and table both come from `europe()`. They must describe the same plan, because a slot holds
// bare indices that are turned into names and frequencies through them.
class SlotPanelTest : public ::testing::Test {
 protected:
  English english;
  QuietLog quiet;
  std::shared_ptr<OrvDeviceDsp> device = usbModel();
  std::vector<LookUpTableElement> table = europe().buildLookUpTable();

  SlotPanelContent panel(const Slot& slot) { return slotPanel(slot, *device, europe(), table); }
};

TEST_F(SlotPanelTest, DisabledSlot) {
  // The slot has valid channel indices, but while disabled they must not be shown. Id 2 reads as
  // #3.
  const SlotPanelContent p = panel(slotWith(2, false, 0, 0, 0, 0));
  EXPECT_FALSE(p.enabled);
  EXPECT_EQ(p.inputBox, "--");
  EXPECT_EQ(p.title, "NOT ASSIGNED");
  EXPECT_EQ(p.subtitle, "click to assign");
  EXPECT_EQ(p.discText, "#3");
  EXPECT_EQ(p.disc, SlotPanelContent::Disc::Disabled);
}

TEST_F(SlotPanelTest, OneChannelConvertedAndABandOfThree) {
  // This layout version makes the subtitle show the bandwidth in MHz; the model's own version
  // shows an adjustment instead.
  device->cfgversion = "versione3";
  SlotPanelContent p = panel(slotWith(0, true, 1, 9, 11, 0));  // E21 474 MHz -> E23 490 MHz
  EXPECT_EQ(p.inputBox, "UHF");
  EXPECT_EQ(p.title, "E21 -> E23");
  EXPECT_EQ(p.frequencies, "474.0MHz -> 490.0MHz");
  EXPECT_EQ(p.subtitle, "BW: 8.0MHz (1 Mux)");
  EXPECT_EQ(p.disc, SlotPanelContent::Disc::Normal);

  // Band 2 adds two channels above the first, giving three: 9 to 11 in and 11 to 13 out. The
  // middle of the input band is 474 + 8 = 482MHz, and the width is 3 x 8 = 24MHz.
  p = panel(slotWith(0, true, 1, 9, 11, 2));
  EXPECT_EQ(p.title, "E21<->E23 --> E23<->E25");
  EXPECT_EQ(p.frequencies, "482.0MHz -> 498.0MHz");  // both raised by the 8.0 MHz spacing
  EXPECT_EQ(p.subtitle, "BW: 24.0MHz (3 Mux)");

  // The raster comes from the channel itself: index 0 is a 7MHz channel centred on 177.5MHz.
  p = panel(slotWith(0, true, 0, 0, 0, 0));  // VHF: 7 MHz raster
  EXPECT_EQ(p.frequencies, "177.5MHz -> 177.5MHz");
  EXPECT_EQ(p.subtitle, "BW: 7.0MHz (1 Mux)");
}

TEST_F(SlotPanelTest, DabChannelShowsTheBandEdges) {
  device->cfgversion = "versione3";
  // The DAB entry covers a whole band, so its edges replace the two centre frequencies, and the
  // width is 240 - 174 = 66MHz.
  const SlotPanelContent p = panel(slotWith(0, true, 3, 8, 8, 0));
  EXPECT_EQ(p.title, "DAB -> DAB");
  EXPECT_EQ(p.frequencies, "174.0<->240.0MHz");
  EXPECT_EQ(p.subtitle, "BW: 66.0MHz");
}

TEST_F(SlotPanelTest, VersionFiveShowsTheBandwidthAdjustment) {
  // Uses the model's own layout version, where the subtitle comes from the slot's `flags`.
  Slot slot = device->slots[0];
  slot.enable = true;
  slot.inIndex = slot.outIndex = 9;
  EXPECT_EQ(panel(slot).subtitle, "BW: STANDARD/AUTO");
  // Without flags there is no adjustment to show, and the panel falls back to "?" instead of
  // failing.
  slot.flags.reset();
  EXPECT_EQ(panel(slot).subtitle, "BW: ?");
}

TEST_F(SlotPanelTest, OverlapAndUnknownPositions) {
  // Input 9 and channel 99 lie outside the model and the plan. Each unknown part must turn into
  // "?", and the nonzero band still gives the title its two-ended form.
  Slot slot = slotWith(1, true, 9, 99, 99, 7);
  // Set by hand: the panel takes the overlap from the slot, while the frame's refresh is what
  // works it out.
  slot.overlap = true;
  const SlotPanelContent p = panel(slot);
  EXPECT_TRUE(p.warning);
  EXPECT_EQ(p.disc, SlotPanelContent::Disc::Overlap);
  EXPECT_EQ(p.inputBox, "?");
  EXPECT_EQ(p.title, "?<->? --> ?<->?");
}

}  // namespace
}  // namespace ixa
