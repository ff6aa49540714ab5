// The extras editor, the DAB flags and the application of ExtraDialogResult.
#include "editor/extras_detail_editor.h"

#include <gtest/gtest.h>

#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;

// Positions in the input list of usbModel(). They index device->inputs and also serve as input
// numbers in takefrom.
constexpr std::size_t kVhfUhf = 0, kUhf = 1, kDab = 3;

// Member order matters: flags is computed from *device, so device has to be declared first. The
// flags are a snapshot, and a test that replaces or edits the device has to compute them again
// before opening an editor.
class ExtrasEditorTest : public ::testing::Test {
 protected:
  QuietLog quiet;
  English english;
  std::shared_ptr<OrvDeviceDsp> device = usbModel();
  DabFlags flags = computeDabFlags(*device);

  // The editor works on the fixture's own flags, so setDab() shows up in them before anything is
  // confirmed.
  ExtrasDetailEditor editor() { return ExtrasDetailEditor(device->extras, *device, flags); }
  // Closes with Confirm and applies the result in one go. An ASSERT that fails in here ends only
  // this helper, and the calling test carries on.
  void confirm(ExtrasDetailEditor& e) {
    ASSERT_TRUE(applyExtrasResult(*device, flags, e.dabBefore(), e.close(CloseReason::Confirm)));
  }
};

// The 55 divisions come from the range 45 to 100 in steps of 1.
TEST_F(ExtrasEditorTest, CardsAndTexts) {
  ExtrasDetailEditor e = editor();
  EXPECT_EQ(e.title(), "Extras");
  EXPECT_EQ(e.remoteDcText(), "REMOTE SUPPLY: 12V");
  EXPECT_EQ(e.remoteDcItems(), (std::vector<DropDownItem>{{12, "12V"}, {24, "24V"}}));
  EXPECT_EQ(e.lteText(), "LTE: OFF");
  EXPECT_EQ(e.thresholdText(), "THRES: 75 dBuV");
  EXPECT_EQ(e.thresholdSlider(),
            (SliderSetting{.min = 45, .max = 100, .value = 75, .divisions = 55}));
  EXPECT_EQ(e.fastAgcText(), "FAST AGC: OFF");
  EXPECT_EQ(e.monitorText(), "MONITOR: OFF");
  EXPECT_EQ(e.firText(), "FILTER SHAPE: AUTO");
  EXPECT_EQ(e.planText(), "PLAN: EUROPE");
  EXPECT_FALSE(e.dabShown());  // not a newLib device
}

// The stored value is a position while the menu works in volts. With {12, 24, 12}, choosing 12
// matches positions 0 and 2, and the later one wins.
TEST_F(ExtrasEditorTest, RepeatedVoltageSelectsTheLaterPosition) {
  device->extras.remoteDC.availables = {12, 24, 12};
  ExtrasDetailEditor e = editor();
  e.chooseRemoteDc(12);
  EXPECT_EQ(e.extras().remoteDC.value, 2);
  e.chooseRemoteDc(48);  // not offered: no change
  EXPECT_EQ(e.extras().remoteDC.value, 2);
}

// The replacement value 55 belongs to the editor's working copy only. Clear brings back the stored
// 120 although it is out of range, so the text says 120 while the slider is held at its maximum of
// 100.
TEST_F(ExtrasEditorTest, ThresholdOutsideItsRangeOpensAt55AndClearBringsItBack) {
  device->extras.threshold.value = 120;
  ExtrasDetailEditor e = editor();
  EXPECT_EQ(e.thresholdValue(), 55);
  e.moveThreshold(80.6);  // nearest division of a 1 dB step
  EXPECT_EQ(e.thresholdValue(), 81);
  e.clear();
  EXPECT_EQ(e.thresholdValue(), 120);
  EXPECT_EQ(e.thresholdText(), "THRES: 120 dBuV");
  EXPECT_EQ(e.thresholdSlider().value, 100);  // the slider shows its end
}

// The divisions are the range over the step: 55 / 5 = 11. A missing or zero step has to fall back
// to 1, or there would be nothing valid to divide by.
TEST_F(ExtrasEditorTest, MissingOrZeroStepMovesInStepsOfOne) {
  device->extras.threshold.step = std::nullopt;
  EXPECT_EQ(editor().thresholdSlider().divisions, 55);
  device->extras.threshold.step = 0;
  EXPECT_EQ(editor().thresholdSlider().divisions, 55);
  device->extras.threshold.step = 5;
  EXPECT_EQ(editor().thresholdSlider().divisions, 11);
}

// With singleSet on, as in the fixture model, a confirmed threshold and LTE choice are written to
// the extras and also copied to the inputs. Monitor and plan are stored in the extras.
TEST_F(ExtrasEditorTest, SingleSetThresholdAndLteReachEveryInput) {
  ExtrasDetailEditor e = editor();
  e.moveThreshold(60);
  e.chooseLte(2);
  e.setMonitor(true);
  e.choosePlan(1);
  confirm(e);
  EXPECT_EQ(device->extras.threshold.value, 60);
  EXPECT_TRUE(device->extras.monitor.value);
  EXPECT_EQ(device->extras.plans.value, 1);
  for (const Input& input : device->inputs) {
    EXPECT_EQ(input.thres.value, 60);
    EXPECT_EQ(input.lte.value, 2);
  }
}

// With singleSet off, the LTE choice goes to the input named by takefrom, here UHF, and the first
// input keeps its old LTE choice and its threshold of 75.
TEST_F(ExtrasEditorTest, WithoutSingleSetOnlyTheTakefromInputChanges) {
  device->extras.threshold.singleSet = false;
  device->extras.lte.singleSet = false;
  device->extras.lte.takefrom = kUhf;
  ExtrasDetailEditor e = editor();
  e.moveThreshold(60);
  e.chooseLte(1);
  confirm(e);
  EXPECT_EQ(device->inputs[kUhf].lte.value, 1);
  EXPECT_EQ(device->inputs[kVhfUhf].lte.value, 0);
  EXPECT_EQ(device->inputs[kVhfUhf].thres.value, 75);
}

// Choosing AUTO on a USB device only raises the question; fir changes once it is answered with
// true. No and a dismissed dialog both leave MAN in place. A yes also resets bwshift from 4 to 2
// directly in the device, outside the close and apply path, which is why the back arrow can't take
// it back.
TEST_F(ExtrasEditorTest, AutoFilterShapeAsksFirst) {
  device->extras.fir.value = 1;
  device->slots[0].flags->bwshift.value = 4;
  {
    ExtrasDetailEditor e = editor();
    ASSERT_EQ(e.chooseFir(0), ExtrasDetailEditor::FirChoice::NeedsQuestion);
    EXPECT_EQ(e.firQuestionTitle(), "This will reset all mux bw flags.");
    EXPECT_EQ(e.firQuestionMessage(), "Continue?");
    e.answerFirQuestion(false);
    EXPECT_EQ(e.extras().fir.value, 1);  // "MAN"
    EXPECT_EQ(device->slots[0].flags->bwshift.value, 4);
  }
  {
    ExtrasDetailEditor e = editor();
    e.chooseFir(0);
    e.answerFirQuestion(std::nullopt);  // dismissed
    EXPECT_EQ(e.extras().fir.value, 1);
    e.chooseFir(0);
    e.answerFirQuestion(true);
    EXPECT_EQ(e.extras().fir.value, 0);
    EXPECT_EQ(device->slots[0].flags->bwshift.value, 2);  // at once, in the model
    EXPECT_EQ(e.close(CloseReason::BackArrow), std::nullopt);
    EXPECT_EQ(device->slots[0].flags->bwshift.value, 2);  // not undone
  }
  device->type = OrvDeviceType::DSPNFC;  // only USB devices ask
  ExtrasDetailEditor nfc = editor();
  EXPECT_EQ(nfc.chooseFir(0), ExtrasDetailEditor::FirChoice::Done);
  EXPECT_EQ(nfc.extras().fir.value, 0);
}

// Compares the whole device, not just the two edited values, so a stray write anywhere in the
// model would show.
TEST_F(ExtrasEditorTest, BackArrowChangesNothing) {
  const OrvDeviceDsp before = *device;
  ExtrasDetailEditor e = editor();
  e.moveThreshold(50);
  e.setFastAgc(true);
  EXPECT_FALSE(applyExtrasResult(*device, flags, e.dabBefore(), e.close(CloseReason::BackArrow)));
  EXPECT_EQ(*device, before);
}

// The extras editor on a device where DAB is switched from the extras screen: new library,
// reserved slots 4 and 5, and no switch on the DAB input.
class ExtrasDabTest : public ExtrasEditorTest {
 protected:
  // The base fixture has already computed flags from the device replaced here, so they are
  // computed again at the end. The erase and insert leave the order UHF, VHF, FM, DAB, AUX: DAB is
  // still at kDab, and the first input able to take VHF is now number 1, not 0.
  ExtrasDabTest() {
    device = newLibModel();
    device->inputs[kDab].switchdab.reset();  // DAB is switched here, not on an input
    device->inputs.erase(device->inputs.begin() + kVhfUhf);  // UHF first: no VHF input
    device->inputs.insert(device->inputs.begin() + 1, device->inputs[0]);
    device->inputs[1].type = InputType::VHF;
    device->inputs[1].name = "VHF";
    flags = computeDabFlags(*device);
  }
};

// DAB counts as active only when the reserved slots that exist are enabled on the DAB channel,
// index 8. Slot 4 alone isn't enough while slot 5 is also reserved, but with {255, 5} slot 5 alone
// decides. Without channel plans there is no DAB index to compare with, and the answer is false.
TEST_F(ExtrasDabTest, FlagsFollowTheReservedSlots) {
  EXPECT_TRUE(flags.dabSupported);
  EXPECT_FALSE(flags.dabActive);
  EXPECT_TRUE(flags.dabRowWanted);
  device->slots[4] = slotWith(4, true, 0, 8, 8, 0);
  EXPECT_FALSE(computeDabFlags(*device).dabActive);
  device->slots[5] = slotWith(5, true, 0, 8, 8, 0);
  EXPECT_TRUE(computeDabFlags(*device).dabActive);
  device->extras.plans.value = 1;  // always the first plan's DAB index
  EXPECT_TRUE(computeDabFlags(*device).dabActive);
  device->newLib.slotdab = {255, 5};  // entries outside the slots are skipped
  EXPECT_TRUE(computeDabFlags(*device).dabActive);
  device->channelPlans = nullptr;
  EXPECT_FALSE(computeDabFlags(*device).dabActive);
}

// setDab() has already changed flags.dabActive by the time the result is applied, so the state
// before the edit is handed over separately through dabBefore().
TEST_F(ExtrasDabTest, ConfirmingOnPlacesTheReservedSlotsAndOffRemovesThem) {
  ExtrasDetailEditor on = editor();
  ASSERT_TRUE(on.dabShown());
  on.setDab(true);
  EXPECT_TRUE(flags.dabActive);  // at once
  confirm(on);
  // Input 1 is the VHF input the fixture put in second place; the UHF input at 0 has to be passed
  // over.
  for (std::size_t n : {4u, 5u}) {
    const Slot& s = device->slots[n];
    EXPECT_TRUE(s.enable);
    EXPECT_EQ(s.inNum, 1);  // the first VHF or VHF/UHF input
    EXPECT_EQ(s.bandIndex, 0);
    EXPECT_EQ(s.inIndex, 8);
    EXPECT_EQ(s.outIndex, 8);
  }
  // Computed from the slots this time, which shows that the placed slots themselves make DAB
  // active and not just the switch set earlier.
  flags = computeDabFlags(*device);
  EXPECT_TRUE(flags.dabActive);

  ExtrasDetailEditor off = editor();
  off.setDab(false);
  confirm(off);
  EXPECT_FALSE(device->slots[4].enable);
  EXPECT_FALSE(device->slots[5].enable);
}

// Clear undoes the DAB flag that setDab() wrote straight away, but the LTE choice made in the same
// session survives it.
TEST_F(ExtrasDabTest, ClearRestoresTheSwitchButLeavesTheLteChoice) {
  ExtrasDetailEditor e = editor();
  e.setDab(true);
  e.chooseLte(2);
  e.clear();
  EXPECT_FALSE(flags.dabActive);
  EXPECT_EQ(e.lteText(), "LTE: 4G");
}

// Uses the plain fixture because the DAB input has to keep its own switch. That switch makes DAB
// active although no reserved slot is in use.
TEST_F(ExtrasEditorTest, InputDabSwitchDecidesAndHidesTheExtrasSwitch) {
  device = newLibModel();
  device->inputs[kDab].switchdab->value = true;
  flags = computeDabFlags(*device);
  EXPECT_TRUE(flags.dabActive);
  EXPECT_FALSE(flags.dabRowWanted);
  // A deliberately stale flag: opening the editor has to overwrite it with the input's switch,
  // even though the DAB row is hidden.
  flags.dabActive = false;
  ExtrasDetailEditor e = editor();
  EXPECT_FALSE(e.dabShown());
  EXPECT_TRUE(flags.dabActive);  // taken from the input on opening
}

}  // namespace
}  // namespace ixa
