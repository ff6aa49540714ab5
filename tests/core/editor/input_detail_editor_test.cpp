// The input editor: attenuation controls per type, CLEAR and back arrow, the filter list and
// add button, and the application of its result with the DAB switch.
#include "editor/input_detail_editor.h"

#include <gtest/gtest.h>

#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;

// Positions in the input list of usbModel(), which newLibModel() shares.
constexpr std::size_t kVhfUhf = 0, kUhf = 1, kFm = 2, kDab = 3;

// Gives the tests a fresh device. Value edits stay in the editor until applyInputResult() writes
// them, while added filters go straight into this device.
class InputEditorTest : public ::testing::Test {
 protected:
  QuietLog quiet;
  English english;
  std::shared_ptr<OrvDeviceDsp> device = usbModel();

  // The lookup table is built from the same plan that is passed next to it, so channel indexes
  // mean the same in both.
  InputDetailEditor editor(const Input& input) {
    return InputDetailEditor(input, *device, europe(), europe().buildLookUpTable());
  }
};

// For gain, a higher stored value means less gain, so the slider shows the negated value and
// moving right raises the gain. Range 20 with step 2 gives 10 divisions; -3.1 snaps to -4, stored
// as 4, and the text becomes 20 + 10 - 4 = +26dB.
TEST_F(InputEditorTest, GainSliderRunsNegatedWithStepDivisions) {
  Input input = device->inputs[kUhf];
  input.att.type = InputAttenuationType::AMPLIF;
  input.att.min = 0;
  input.att.max = 20;
  input.att.step = 2;
  input.att.floor = 10;
  input.att.value = 5;
  InputDetailEditor e = editor(input);
  EXPECT_EQ(e.attSlider(), (SliderSetting{.min = -20, .max = 0, .value = -5, .divisions = 10}));
  EXPECT_EQ(e.attText(), "AMPLI: +25dB");
  e.moveAttSlider(-3.1);  // nearest division -4; moving right lowers the value
  EXPECT_EQ(e.input().att.value, 4);
  EXPECT_EQ(e.attText(), "AMPLI: +26dB");
}

// Attenuation isn't negated: 6.7 snaps to 7 and is stored as it is, and 99 is held at the maximum
// of 15.
TEST_F(InputEditorTest, AttenuationSliderRunsStraight) {
  Input input = device->inputs[kUhf];
  input.att.max = 15;
  input.att.step = 0;  // a step below 1 counts as 1
  InputDetailEditor e = editor(input);
  EXPECT_EQ(e.attSlider(), (SliderSetting{.min = 0, .max = 15, .value = 0, .divisions = 15}));
  e.moveAttSlider(6.7);
  EXPECT_EQ(e.input().att.value, 7);
  EXPECT_EQ(e.attText(), "ATTEN: -7dB");
  e.moveAttSlider(99);
  EXPECT_EQ(e.input().att.value, 15);
}

// The stored value is the reverse of the switch: 1 is off and 0 is on.
TEST_F(InputEditorTest, OnOffSwitch) {
  Input input = device->inputs[kUhf];
  input.att.type = InputAttenuationType::ONOFF;
  input.att.min = 0;
  input.att.max = 1;
  input.att.value = 1;
  InputDetailEditor e = editor(input);
  EXPECT_TRUE(e.attIsSwitch());
  EXPECT_FALSE(e.attSwitchOn());
  EXPECT_EQ(e.attText(), "AMPLI: OFF");
  e.setAttSwitch(true);
  EXPECT_EQ(e.input().att.value, 0);
  EXPECT_EQ(e.attText(), "AMPLI: ON");
}

// The LTE choice is a position in the list OFF, 5G, 4G, so 2 stands for 4G. A card is shown only
// where the input supports it: the DAB input has a DAB switch, the UHF input has none.
TEST_F(InputEditorTest, CardsTextsAndLte) {
  InputDetailEditor e = editor(device->inputs[kDab]);
  EXPECT_EQ(e.title(), "Input DAB");
  EXPECT_TRUE(e.dcShown());
  EXPECT_TRUE(e.dabShown());
  EXPECT_FALSE(e.thresShown());  // userChange false
  e.setDab(true);
  EXPECT_EQ(e.dabText(), "DAB: ON");
  e.setDc(true);
  EXPECT_EQ(e.dcText(), "DC: ON");
  EXPECT_EQ(e.lteItems(), (std::vector<DropDownItem>{{0, "OFF"}, {1, "5G"}, {2, "4G"}}));
  e.chooseLte(2);
  EXPECT_EQ(e.lteText(), "LTE: 4G");
  EXPECT_EQ(e.input().lte.value, 2);
  EXPECT_FALSE(editor(device->inputs[kUhf]).dabShown());

  // Works on a copy of the input, so the device keeps its own threshold and LTE values.
  Input th = device->inputs[kUhf];
  th.thres.userChange = true;
  th.thres.value = 55;
  InputDetailEditor t = editor(th);
  EXPECT_EQ(t.thresText(), "THRES: 55dBuV");
  EXPECT_EQ(t.thresSlider(),
            (SliderSetting{.min = 45, .max = 100, .value = 55, .divisions = std::nullopt}));
  // The threshold slider has no divisions to snap to, and the fraction is cut off: 60.9 becomes
  // 60, not 61.
  t.moveThresSlider(60.9);
  EXPECT_EQ(t.input().thres.value, 60);

  // An unknown position is reported as "?" with nothing selected, rather than being replaced by a
  // valid choice.
  th.lte.value = 7;  // outside the LTE list
  EXPECT_EQ(editor(th).lteText(), "LTE: ?");
  EXPECT_EQ(editor(th).lteSelected(), std::nullopt);
}

// Only the back arrow discards the edits. The system's back action returns the edited input just
// as Confirm does. Closing doesn't use up the editor, so one instance can go through all three
// reasons.
TEST_F(InputEditorTest, ClearRestoresEveryValueAndBackArrowReturnsNothing) {
  InputDetailEditor e = editor(device->inputs[kDab]);
  e.moveAttSlider(9);
  e.setDc(true);
  e.setDab(true);
  e.chooseLte(1);
  e.clear();
  EXPECT_EQ(e.input(), Input::from(device->inputs[kDab]));
  EXPECT_EQ(e.lteText(), "LTE: OFF");
  EXPECT_EQ(e.close(CloseReason::BackArrow), std::nullopt);
  e.setDc(true);
  EXPECT_TRUE(e.close(CloseReason::SystemBack)->dc.value);
  EXPECT_TRUE(e.close(CloseReason::Confirm)->dc.value);
}

// A new filter takes the first free slot and the next free channel of the input: UHF starts at
// index 9, so two calls give 9 and 10 in slots 0 and 1.
TEST_F(InputEditorTest, AddingFiltersChangesTheDeviceAtOnce) {
  InputDetailEditor e = editor(device->inputs[kUhf]);
  EXPECT_TRUE(e.filtersShown());
  EXPECT_EQ(e.filtersHeading(), "Filters");
  EXPECT_EQ(e.addFilterTooltip(), "Add Filter");
  EXPECT_TRUE(e.filters().empty());
  e.addFilter();
  e.addFilter();
  const std::vector<Slot> filters = e.filters();
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].inIndex, 9);
  EXPECT_EQ(filters[1].inIndex, 10);
  EXPECT_TRUE(device->slots[1].enable);

  // Leaving with the back arrow keeps the filters; the input's own values stay as they were.
  e.moveAttSlider(5);
  // Taken after the slider move, so the comparison also shows that the move itself had not reached
  // the device.
  const Input before = device->inputs[kUhf];
  EXPECT_FALSE(
      applyInputResult(*device, kUhf, e.dabBefore(), e.close(CloseReason::BackArrow), europe()));
  EXPECT_EQ(device->inputs[kUhf], before);
  EXPECT_TRUE(device->slots[0].enable);

  // The slots are enabled directly, so the overlap check is run before the snapshot. Whatever it
  // updates in the slots is then already part of the state that addFilter() must leave alone.
  for (Slot& slot : device->slots) slot.enable = true;
  device->checkSlotsOverlap();
  const auto all = device->slots;
  e.addFilter();
  EXPECT_EQ(device->slots, all);  // every slot in use: nothing changes

  EXPECT_FALSE(editor(device->inputs[kFm]).filtersShown());  // BAND: no list, no button
}

// Attenuation, DC and LTE reach the model only through applyInputResult(), which returns true when
// there was a result to apply.
TEST_F(InputEditorTest, ConfirmCopiesTheValuesIntoTheModel) {
  InputDetailEditor e = editor(device->inputs[kUhf]);
  e.moveAttSlider(5);
  e.setDc(true);
  e.chooseLte(1);
  ASSERT_TRUE(
      applyInputResult(*device, kUhf, e.dabBefore(), e.close(CloseReason::Confirm), europe()));
  EXPECT_EQ(device->inputs[kUhf].att.value, 5);
  EXPECT_TRUE(device->inputs[kUhf].dc.value);
  EXPECT_EQ(device->inputs[kUhf].lte.value, 1);
  EXPECT_FALSE(device->inputs[kUhf].switchdab.has_value());  // the copy's switch stays out
}

// A new-library device with slots 4 and 5 reserved for DAB and three slots prepared to tell the
// cases apart: VHF in use, UHF in use, and VHF not in use.
class InputDabTest : public InputEditorTest {
 protected:
  InputDabTest() {
    device = newLibModel();
    device->slots[0] = slotWith(0, true, kVhfUhf, 3, 3, 0);   // VHF: removed when DAB goes on
    device->slots[1] = slotWith(1, true, kUhf, 20, 20, 0);    // UHF: kept
    device->slots[2] = slotWith(2, false, kVhfUhf, 2, 2, 0);  // not in use: untouched
  }

  // Opens a new editor on the DAB input for the round, so dabBefore() reflects what the previous
  // confirm left in the device. A failed ASSERT ends only this helper.
  void confirmDab(bool on) {
    InputDetailEditor e = editor(device->inputs[kDab]);
    e.setDab(on);
    ASSERT_TRUE(
        applyInputResult(*device, kDab, e.dabBefore(), e.close(CloseReason::Confirm), europe()));
  }
};

// Confirming with DAB on does two things to the slots: it puts the reserved ones on the DAB
// channel, index 8 for input and output, and it disables the VHF slot at index 3. The UHF slot at
// index 20 isn't affected.
TEST_F(InputDabTest, SwitchingOnRemapsTheReservedSlotsAndDisablesVhfSlots) {
  confirmDab(true);
  EXPECT_TRUE(device->inputs[kDab].switchdab->value);
  EXPECT_FALSE(device->slots[0].enable);
  EXPECT_TRUE(device->slots[1].enable);
  EXPECT_FALSE(device->slots[2].enable);
  for (std::size_t n : {4u, 5u}) {
    EXPECT_TRUE(device->slots[n].enable);
    EXPECT_EQ(device->slots[n].inIndex, 8);
    EXPECT_EQ(device->slots[n].outIndex, 8);
  }
}

// The second confirm doesn't change the switch, yet the VHF slot goes again. The removal follows
// from DAB being on, not from it being switched on.
TEST_F(InputDabTest, EveryConfirmWhileOnRemovesNewVhfSlots) {
  confirmDab(true);
  device->slots[0].enable = true;
  confirmDab(true);
  EXPECT_FALSE(device->slots[0].enable);
}

// Switching off frees the reserved slots and leaves the UHF slot running.
TEST_F(InputDabTest, SwitchingOffDisablesTheReservedSlots) {
  confirmDab(true);
  confirmDab(false);
  EXPECT_FALSE(device->inputs[kDab].switchdab->value);
  EXPECT_FALSE(device->slots[4].enable);
  EXPECT_FALSE(device->slots[5].enable);
  EXPECT_TRUE(device->slots[1].enable);
}

// The reserved slots are still listed in slotdab, but with support off they are ignored: nothing
// is placed in slot 4 and the VHF slot stays in use.
TEST_F(InputDabTest, WithoutTheNewLibraryOnlyTheSwitchIsCopied) {
  device->newLib.support = false;
  confirmDab(true);
  EXPECT_TRUE(device->inputs[kDab].switchdab->value);
  EXPECT_TRUE(device->slots[0].enable);
  EXPECT_FALSE(device->slots[4].enable);
}

// The slot handling hangs on the edited input having a switch, not on DAB being on somewhere.
// Confirming the UHF input therefore leaves the VHF slot alone and places nothing in slot 4.
TEST_F(InputDabTest, InputWithoutSwitchSkipsTheDabHandling) {
  device->inputs[kDab].switchdab->value = true;  // DAB on, but the edited input has no switch
  InputDetailEditor e = editor(device->inputs[kUhf]);
  ASSERT_TRUE(
      applyInputResult(*device, kUhf, e.dabBefore(), e.close(CloseReason::Confirm), europe()));
  EXPECT_TRUE(device->slots[0].enable);
  EXPECT_FALSE(device->slots[4].enable);
}

}  // namespace
}  // namespace ixa
