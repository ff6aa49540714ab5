// The slot editor: slider ranges, snapping around the DAB index, enable and input handlers,
// adjustments, CLEAR and the application of its result.
#include "editor/slot_detail_editor.h"

#include <gtest/gtest.h>

#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;

// Positions in device->inputs, also used as a slot's input number. Input 0 takes in VHF and UHF,
// input 1 starts at the first UHF channel.
constexpr std::int64_t kVhfUhf = 0, kUhf = 1;

// A plan whose DAB index is 12: VHF 0-11, DAB 12, UHF 13-60.
Plan planWithDabAt12() {
  // lower and upper are inclusive indexes, and UHF follows DAB directly at 13. With DAB on 12
  // instead of EUROPE's 8, there is room below it for a band of three, and the snapping has to use
  // the plan's own DAB index.
  return Plan::fromJson(Json::parse(R"({"id": 9, "name": "WIDE VHF",
    "vhf": {"floor": 1, "freqStart": 150, "freqStep": 7, "lower": 0, "prefix": "V", "upper": 11},
    "dab": {"index": 12, "values": [174.0, 240.0]},
    "uhf": {"floor": 21, "freqStart": 474, "freqStep": 8, "lower": 13, "prefix": "U", "upper": 60},
    "lte": {"index4G": 51, "index5G": 39}})"));
}

class SlotEditorTest : public ::testing::Test {
 protected:
  QuietLog quiet;
  English english;
  std::shared_ptr<OrvDeviceDsp> device = usbModel();

  // The lookup table is built from the same plan that is passed in, because indexes mean different
  // channels in different plans.
  SlotDetailEditor editor(const Slot& slot, const Plan& plan = europe()) {
    return SlotDetailEditor(slot, *device, plan, plan.buildLookUpTable());
  }
};

TEST_F(SlotEditorTest, ABandIsMovedPastTheDabIndexInsteadOfOntoIt) {
  SlotDetailEditor e = editor(slotWith(0, true, kVhfUhf, 14, 14, 2), planWithDabAt12());
  // Band 2 covers three channels, here 10, 11 and 12. The slot goes to 12 + 1 = 13, the first
  // position wholly above DAB.
  e.moveInputChannel(10);  // D - bandIndex: the band would cover D
  EXPECT_EQ(e.slot().inIndex, 13);
  EXPECT_EQ(e.slot().outIndex, 13);
  // Aimed at DAB itself, the band goes below it: 12 - 1 - 2 = 9, so it covers 9 to 11.
  e.moveInputChannel(12);  // onto D
  EXPECT_EQ(e.slot().inIndex, 9);
  e.moveInputChannel(11);  // also covers D: not among the handled positions
  EXPECT_EQ(e.slot().inIndex, 11);
  e.moveInputChannel(5.4);  // snapped to a whole channel
  EXPECT_EQ(e.slot().inIndex, 5);
}

TEST_F(SlotEditorTest, OneChannelOntoDabDependsOnSupportDab) {
  SlotDetailEditor withDab = editor(slotWith(0, true, kVhfUhf, 3, 3, 0));
  // Index 8 is DAB in EUROPE. This device supports DAB, so a slot of one channel may rest there.
  withDab.moveInputChannel(8);
  EXPECT_EQ(withDab.slot().inIndex, 8);
  withDab.moveOutputChannel(8);  // the output never lands on D... but a DAB input is fixed
  EXPECT_EQ(withDab.slot().outIndex, 8);

  device->supportDAB = false;
  SlotDetailEditor without = editor(slotWith(0, true, kVhfUhf, 3, 3, 0));
  // The same move without DAB support ends one further, on the first UHF channel.
  without.moveInputChannel(8);
  EXPECT_EQ(without.slot().inIndex, 9);

  SlotDetailEditor out = editor(slotWith(0, true, kVhfUhf, 3, 3, 0));
  // The input stays on VHF index 3, so the output is free to move; aimed at DAB it steps on to 9.
  out.moveOutputChannel(8);
  EXPECT_EQ(out.slot().outIndex, 9);
  // Fractions are rounded to a whole channel here too, and the input does not follow.
  out.moveOutputChannel(20.4);
  EXPECT_EQ(out.slot().outIndex, 20);
  EXPECT_EQ(out.slot().inIndex, 3);  // converting keeps the input channel
}

TEST_F(SlotEditorTest, ChannelSliderRanges) {
  device->inputs[kUhf].lte.value = 2;  // "4G" in this device's list: highest channel 48
  device->extras.lte.singleSet = false;
  SlotDetailEditor e = editor(slotWith(0, true, kUhf, 20, 20, 0));
  EXPECT_EQ(e.lteName(), "4G");
  EXPECT_EQ(e.lteIndex(), 48);
  // divisions is max - min, 48 - 9 = 39, so that each slider stop is one whole channel.
  EXPECT_EQ(e.inputChannelSlider(),
            (SliderSetting{.min = 9, .max = 48, .value = 20, .divisions = 39}));
  // The output range is wider than the input's: it starts at VHF index 0 and runs to 57 whatever
  // the input's LTE limit of 48 says.
  EXPECT_EQ(e.outputChannelSlider(),
            (SliderSetting{.min = 0, .max = 57, .value = 20, .divisions = 57}));
  EXPECT_EQ(e.inputChannelText(), "CH: E32 (562.0MHz)");

  SlotDetailEditor band = editor(slotWith(0, true, kUhf, 20, 20, 1));
  // Two channels have to fit under 48, so the highest starting channel is 48 - 1 = 47.
  EXPECT_EQ(band.inputChannelSlider().max, 47);
  EXPECT_EQ(band.outputChannelSlider(), SliderSetting::fixed(20));
  EXPECT_EQ(band.inputChannelText(), "CH: E32<->E33");

  SlotDetailEditor dab = editor(slotWith(0, true, kVhfUhf, 8, 8, 0));
  EXPECT_EQ(dab.outputChannelSlider(), SliderSetting::fixed(8));
  EXPECT_EQ(dab.inputChannelText(), "CH: DAB");
  // The slider of a DAB slot is fixed, and the handler keeps to that as well: the move is ignored
  // and does not end on 30.
  dab.moveOutputChannel(30);
  EXPECT_EQ(dab.slot().outIndex, 8);

  // Below the input's first channel the slider shows its minimum; above its maximum, its
  // maximum (the LTE choice may have changed since).
  EXPECT_EQ(editor(slotWith(0, true, kUhf, 2, 2, 0)).inputChannelSlider().value, 9);
  EXPECT_EQ(editor(slotWith(0, true, kUhf, 55, 55, 0)).inputChannelSlider().value, 48);
}

TEST_F(SlotEditorTest, DabSwitchOnRaisesTheOutputFloorToUhf) {
  // Position 3 is the DAB input. Its switch raises the lower end of both sliders from VHF index 0
  // to 9.
  device->inputs[3].switchdab->value = true;
  SlotDetailEditor e = editor(slotWith(0, true, kVhfUhf, 20, 20, 0));
  EXPECT_TRUE(e.dabSwitch());
  EXPECT_EQ(e.outputChannelSlider().min, 9);
  EXPECT_EQ(e.inputChannelSlider().min, 9);  // VHF/UHF starts on UHF with DAB on
}

TEST_F(SlotEditorTest, BandwidthSliderIsFixedWhereWideningCannotWork) {
  struct Case {
    std::int64_t inIndex, bandIndex;
    bool usable;
  };
  // One channel cannot be widened on DAB, just below it (7 + 1 = 8) or on the last channel, 57.
  // The rows with band 1 stand at such edges too, at 7 and 56, but are already two channels wide,
  // and their slider stays usable.
  const Case cases[] = {{20, 0, true},
                        {8, 0, false} /* DAB */,
                        {57, 0, false} /* highest allowed */,
                        {7, 0, false} /* just below DAB */,
                        {7, 1, true},
                        {56, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inIndex);
    const SliderSetting s =
        editor(slotWith(0, true, kVhfUhf, c.inIndex, c.inIndex, c.bandIndex)).bandwidthSlider();
    if (c.usable) {
      // The value is the number of extra channels, 0 to 3, which the text shows as 1 to 4 Mux.
      EXPECT_EQ(s,
                (SliderSetting{.min = 0, .max = 3, .value = double(c.bandIndex), .divisions = 3}));
    } else {
      EXPECT_EQ(s, SliderSetting::fixed(0));
    }
  }
  // Input and output differ at the start, which is allowed for one channel only.
  SlotDetailEditor e = editor(slotWith(0, true, kUhf, 20, 25, 0));
  EXPECT_EQ(e.bandwidthText(), "BW: 1 Mux");
  // 2.2 is rounded to 2, three channels. Widening gives up the conversion: the output goes from 25
  // back to the input channel 20.
  e.moveBandwidth(2.2);
  EXPECT_EQ(e.slot().bandIndex, 2);
  EXPECT_EQ(e.slot().outIndex, 20);
  EXPECT_EQ(e.bandwidthText(), "BW: 3 Mux");
}

TEST_F(SlotEditorTest, EnablePlacesTheSlotAndDisableResetsAdjustments) {
  // Slot 0 occupies index 9, the first UHF channel, so that enabling slot 1 on the same input has
  // to look further.
  device->slots[0] = slotWith(0, true, kUhf, 9, 9, 0);
  Slot slot = device->slots[1];
  slot.inNum = kUhf;
  SlotDetailEditor e = editor(slot);
  EXPECT_FALSE(e.settingVisible());
  e.setEnable(true);
  EXPECT_TRUE(e.settingVisible());
  EXPECT_EQ(e.slot().inIndex, 10);  // next free channel after slot 0
  EXPECT_EQ(e.slot().outIndex, 10);

  // Both values are moved away from their middle position 8, so that the reset on disabling can be
  // seen.
  e.moveLevAdj(12);
  e.moveFreqAdj(3);
  e.setEnable(false);
  EXPECT_FALSE(e.settingVisible());
  EXPECT_EQ(e.slot().flags->levshift.value, 8);
  EXPECT_EQ(e.slot().flags->fshift.value, 8);
  EXPECT_EQ(e.slot().flags->bwshift.value, 2);
}

TEST_F(SlotEditorTest, ChoosingAnInputKeepsTheChannelInItsRange) {
  device->inputs[kUhf].lte.value = 1;  // not used: singleSet takes the LTE of input 0
  // Index 3 is a VHF channel, below the first channel of the UHF input; choosing that input
  // therefore has to lift the slot to 9.
  SlotDetailEditor e = editor(slotWith(0, true, kVhfUhf, 3, 3, 0));
  EXPECT_EQ(e.inputItems(), (std::vector<std::string>{"VHF/UHF", "UHF"}));
  EXPECT_EQ(e.inputSelected(), 0u);
  e.chooseInput("UHF");
  EXPECT_EQ(e.slot().inNum, kUhf);
  EXPECT_EQ(e.slot().inIndex, 9);
  EXPECT_EQ(e.slot().outIndex, 9);
  EXPECT_EQ(e.inputText(), "Input: UHF");
  // 57 is the limit of input 0. UHF's own choice would give 36, as the second half shows with
  // singleSet off.
  EXPECT_EQ(e.lteIndex(), 57);

  device->extras.lte.singleSet = false;
  SlotDetailEditor own = editor(slotWith(0, true, kVhfUhf, 3, 3, 0));
  own.chooseInput("UHF");
  EXPECT_EQ(own.lteName(), "5G");
  EXPECT_EQ(own.lteIndex(), 36);

  SlotDetailEditor band = editor(slotWith(0, true, 2 /* FM */, 3, 3, 0));
  // Input 2 exists on the device but is not among the items offered, so the slot has no selected
  // item.
  EXPECT_EQ(band.inputSelected(), std::nullopt);
}

TEST_F(SlotEditorTest, AdjustmentsFollowTheFirChoiceAndTheirLimits) {
  SlotDetailEditor e = editor(device->slots[0]);
  e.setEnable(true);
  ASSERT_EQ(e.adjustmentCard(), SlotDetailEditor::AdjustmentCard::Shown);
  EXPECT_EQ(e.bwAdjText(), "BW ADJ: STANDARD/AUTO");
  EXPECT_FALSE(e.bwAdjSlider().enabled);  // FIR choice "AUTO"
  // With the slider disabled the handler ignores the move, and the value stays in its middle
  // position 2.
  e.moveBwAdj(4);
  EXPECT_EQ(e.slot().flags->bwshift.value, 2);

  device->extras.fir.value = 1;  // "MAN"
  SlotDetailEditor man = editor(device->slots[0]);
  man.setEnable(true);
  EXPECT_EQ(man.bwAdjSlider(), (SliderSetting{.min = 0, .max = 4, .value = 2, .divisions = 2}));
  // Two divisions over 0 to 4 give steps of 2. 3.1 lies nearer to 4 than to 2, so it ends on 4.
  man.moveBwAdj(3.1);  // three positions: 0, 2, 4
  EXPECT_EQ(man.slot().flags->bwshift.value, 4);
  EXPECT_EQ(man.bwAdjText(), "BW ADJ: WIDE");
  // 8 is the neutral position: 10, two steps above it, reads +250KHz, and level 7, one step below,
  // reads -1dB.
  man.moveFreqAdj(10);
  EXPECT_EQ(man.freqAdjText(), "FREQ ADJ: +250KHz");
  man.moveLevAdj(7);
  EXPECT_EQ(man.levAdjText(), "LEV ADJ: -1dB");
  EXPECT_FALSE(man.levAdjWarning());
  man.moveLevAdj(8);
  EXPECT_TRUE(man.levAdjWarning());

  // The open editor looks at the device again for the card, so the change shows without building a
  // new editor. The device type counts more than the flags: for DSPNFC the card is hidden, not
  // blank.
  device->supportUBflags = false;
  EXPECT_EQ(man.adjustmentCard(), SlotDetailEditor::AdjustmentCard::Blank);
  device->type = OrvDeviceType::DSPNFC;
  EXPECT_EQ(man.adjustmentCard(), SlotDetailEditor::AdjustmentCard::Hidden);
}

TEST_F(SlotEditorTest, BackArrowLeavesTheModelAndConfirmStores) {
  device->slots[0] = slotWith(0, true, kUhf, 20, 20, 0, device->slots[0].flags);
  const Slot before = device->slots[0];

  SlotDetailEditor e = editor(device->slots[0]);
  e.moveLevAdj(12);
  e.moveInputChannel(22);
  // The back arrow yields no slot, so applySlotResult reports false and leaves the device
  // untouched. The edits stay in the editor, which is why the same editor can be confirmed below.
  EXPECT_FALSE(applySlotResult(*device, 0, e.close(CloseReason::BackArrow)));
  EXPECT_EQ(device->slots[0].flags, before.flags);
  EXPECT_EQ(device->slots[0].inIndex, 20);

  EXPECT_TRUE(applySlotResult(*device, 0, e.close(CloseReason::Confirm)));
  EXPECT_EQ(device->slots[0].flags->levshift.value, 12);
  EXPECT_EQ(device->slots[0].inIndex, 22);
  EXPECT_EQ(device->slots[0].outIndex, 22);
  // value_or(true) makes an unset mark fail, so this passes only if the check ran and found no
  // overlap.
  EXPECT_FALSE(device->slots[0].overlap.value_or(true));  // checked after the change

  SlotDetailEditor sys = editor(device->slots[0]);
  sys.moveInputChannel(30);
  // Leaving with the system's back counts as taking over the edit, unlike the arrow.
  EXPECT_EQ(sys.close(CloseReason::SystemBack)->inIndex, 30);
}

TEST_F(SlotEditorTest, AdjustmentsReachTheModelOnlyOnUsbDevicesWithFlags) {
  device->type = OrvDeviceType::DSPNFC;
  device->slots[0] = slotWith(0, true, kUhf, 20, 20, 0, device->slots[0].flags);
  SlotDetailEditor e = editor(device->slots[0]);
  e.moveLevAdj(12);
  // The result is still applied and reported as true; only the adjustments are held back, so the
  // level stays at 8.
  ASSERT_TRUE(applySlotResult(*device, 0, e.close(CloseReason::Confirm)));
  EXPECT_EQ(device->slots[0].flags->levshift.value, 8);
}

TEST_F(SlotEditorTest, ClearRestoresEveryValueButKeepsTheCardsShown) {
  SlotDetailEditor e = editor(device->slots[2]);
  // The values to return to are those the editor shows when opened, before it is enabled or
  // adjusted.
  const Slot opened = e.slot();
  e.setEnable(true);
  e.moveLevAdj(1);
  e.clear();
  EXPECT_EQ(e.slot(), opened);
  // Visibility is not part of the slot, so restoring the values does not hide the cards that
  // enabling has shown.
  EXPECT_TRUE(e.settingVisible());
  EXPECT_EQ(e.title(), "Filter 3");
}

TEST(SlotPositionById, FindsTheSlotNotItsIndex) {
  const QuietLog quiet;
  auto device = usbModel();
  device->slots[3].id = 7;
  EXPECT_EQ(slotPositionById(*device, 7), 3u);
  // Position 3 now carries id 7, so no slot has id 3 any more; a lookup by position would wrongly
  // succeed here.
  EXPECT_EQ(slotPositionById(*device, 3), std::nullopt);
}

}  // namespace
}  // namespace ixa
