// The slot editor's typed channels (accepted where the slider could go, refused with the reason
// otherwise), the reason the output slider is fixed, and the overlaps the editor and the slot
// panel name.
#include <gtest/gtest.h>

#include "editor/dsp_panels.h"
#include "editor/slot_detail_editor.h"
#include "editor/slot_overlaps.h"
#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;

// Both are positions in device->inputs and, at the same time, the input number that slotWith
// stores in a slot.
constexpr std::int64_t kUhf = 1, kDabInput = 3;

class SlotEntryTest : public ::testing::Test {
 protected:
  // device is initialised before this body runs, so the model can be adjusted here for each test.
  // With singleSet off, UHF follows its own LTE choice; otherwise the limit would come from input
  // 0 and the E60 cases would not hold.
  SlotEntryTest() {
    device->inputs[kUhf].lte.value = 2;  // "4G": highest channel E60 (48)
    device->extras.lte.singleSet = false;
  }
  // The slot under test is handed over separately, so it need not stand in device->slots. Moves
  // show in e.slot(), and nothing here stores them back into the device.
  SlotDetailEditor editor(const Slot& slot) {
    return SlotDetailEditor(slot, *device, europe(), europe().buildLookUpTable());
  }

  QuietLog quiet;
  English english;
  std::shared_ptr<OrvDeviceDsp> device = usbModel();
};

TEST_F(SlotEntryTest, TypedInputChannelsMoveTheSlotOrSayWhyNot) {
  struct Case {
    const char* typed;
    std::int64_t band;
    std::int64_t landsOn;  // -1: refused
    const char* message;
  };
  // In this plan index 8 is DAB and E21 is index 9, so E40 lands on 40 - 21 + 9 = 28. Band 2 spans
  // three channels: from E58 it covers 46 to 48 and just fits under E60, while from E59 it would
  // reach E61. A frequency is first resolved to its channel, which is why 177.5 is refused as E05.
  // Blank text is refused without a message.
  const Case cases[] = {
      {"E40", 0, 28, ""},
      {"40", 0, 28, ""},
      {"562 MHz", 0, 20, ""},
      {"E60", 0, 48, ""},
      {"E58", 2, 46, ""},
      {"E05", 0, -1, "E05: outside the range of input UHF (E21\u2013E60)"},
      {"DAB", 0, -1, "DAB: outside the range of input UHF (E21\u2013E60)"},
      {"177.5", 0, -1, "E05 (177.5 MHz): outside the range of input UHF (E21\u2013E60)"},
      {"E61", 0, -1, "E61: beyond the limit 4G (E60)"},
      {"E59", 2, -1, "E59<->E61: beyond the limit 4G (E60)"},
      {"R21", 0, -1, "R21: not a channel or a frequency of the plan EUROPE"},
      {"300", 0, -1, "300.0 MHz: no channel at this frequency in the plan EUROPE"},
      {" ", 0, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new editor for each case starts again from index 20, so an accepted move cannot influence
    // the next case.
    SlotDetailEditor e = editor(slotWith(0, true, kUhf, 20, 20, c.band));
    const SlotDetailEditor::EntryResult result = e.enterInputChannel(c.typed);
    EXPECT_EQ(result.accepted, c.landsOn >= 0);
    EXPECT_EQ(result.message, c.message);
    // A refusal has to leave the slot on its starting channel 20, not on the nearest allowed one.
    EXPECT_EQ(e.slot().inIndex, c.landsOn >= 0 ? c.landsOn : 20);
    // Typing an input channel carries the output along, also for the bands of three channels.
    EXPECT_EQ(e.slot().outIndex, e.slot().inIndex);
  }
}

TEST_F(SlotEntryTest, TypedInputChannelFollowsTheSliderRulesAroundDab) {
  device->supportDAB = false;
  SlotDetailEditor e = editor(slotWith(0, true, 0, 3, 3, 0));  // VHF/UHF input
  // The entry is accepted although the slot does not land on index 8: without DAB support it is
  // passed on to 9, the first UHF channel.
  EXPECT_TRUE(e.enterInputChannel("dab").accepted);
  EXPECT_EQ(e.slot().inIndex, 9);  // as the slider: no DAB slot on this device
}

TEST_F(SlotEntryTest, OutputChannelIsTypedOnlyWhereTheSliderMoves) {
  SlotDetailEditor one = editor(slotWith(0, true, kUhf, 20, 20, 0));
  EXPECT_EQ(one.outputChannelFixedReason(), "");
  // E69 is 69 - 21 + 9 = 57, beyond the 4G limit of 48. The limit binds the input channel only.
  EXPECT_TRUE(one.enterOutputChannel("E69").accepted);
  EXPECT_EQ(one.slot().outIndex, 57);
  EXPECT_EQ(one.slot().inIndex, 20);  // converting keeps the input channel

  device->inputs[kDabInput].switchdab->value = true;  // output floor: UHF
  SlotDetailEditor uhfOnly = editor(slotWith(0, true, kUhf, 20, 20, 0));
  // E12 is index 7, the last VHF channel. With the DAB switch on the output range starts at index
  // 9, so the message gives E21 as its lower end.
  const auto refused = uhfOnly.enterOutputChannel("E12");
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.message, "E12: outside the range of the output channel (E21\u2013E69)");

  SlotDetailEditor band = editor(slotWith(0, true, kUhf, 20, 20, 2));
  EXPECT_EQ(band.outputChannelFixedReason(),
            "A filter of several channels keeps its output on its input channels");
  // The refusal names the whole band that E40 would start, 28 to 30, hence E40<->E42 before the
  // reason.
  const auto fixed = band.enterOutputChannel("E40");
  EXPECT_FALSE(fixed.accepted);
  EXPECT_EQ(fixed.message,
            "E40<->E42: A filter of several channels keeps its output on its input channels");
  EXPECT_EQ(band.slot().outIndex, 20);

  SlotDetailEditor dab = editor(slotWith(0, true, kDabInput, 8, 8, 0));
  EXPECT_EQ(dab.outputChannelFixedReason(),
            "The DAB band goes out as it comes in: its output channel cannot change");
}

TEST_F(SlotEntryTest, EditorWarnsWhileTheChannelOverlapsAnotherFilter) {
  // Filters are named by position plus one: slots 1, 3 and 4 appear in the warnings as #2, #4 and
  // #5.
  device->slots[1] = slotWith(1, true, kUhf, 28, 28, 0);
  device->slots[3] = slotWith(3, true, 0, 28, 28, 0);
  device->slots[4] = slotWith(4, true, 0, 2, 2, 0);  // VHF
  SlotDetailEditor e = editor(slotWith(0, true, kUhf, 20, 20, 0));
  EXPECT_EQ(e.overlapWarning(), "");
  ASSERT_TRUE(e.enterInputChannel("E40").accepted);
  EXPECT_EQ(e.overlapWarning(), "Overlaps filters #2, #4");
  // Only the output moves, the input stays on 28 like that of filter #2. The warning goes away, so
  // it is the output channels that are compared.
  e.moveOutputChannel(30);
  EXPECT_EQ(e.overlapWarning(), "");
  e.setEnable(false);
  EXPECT_EQ(e.overlapWarning(), "");

  // The DAB channel collides with every VHF filter, and with the DAB input while its switch is on.
  SlotDetailEditor dab = editor(slotWith(0, true, kDabInput, 8, 8, 0));
  EXPECT_EQ(dab.overlapWarning(), "Overlaps filters #5");
  device->inputs[kDabInput].switchdab->value = true;
  // The two findings are joined with a semicolon, filters first. The text is built from the device
  // as it is now, with the switch already on.
  EXPECT_EQ(slotOverlapsText(slotOverlaps(*device, dab.slot())),
            "Overlaps filters #5; Overlaps the DAB input (DAB switch on)");
}

TEST_F(SlotEntryTest, PanelTriangleNamesTheOverlappedFilters) {
  device->slots[0] = slotWith(0, true, kUhf, 28, 28, 0);
  device->slots[2] = slotWith(2, true, kUhf, 28, 28, 0);
  // The check leaves its marks in the slots, so it runs after both filters are in place and before
  // the panels are built.
  device->checkSlotsOverlap();
  const auto table = europe().buildLookUpTable();
  const SlotPanelContent first = slotPanel(device->slots[0], *device, europe(), table);
  EXPECT_TRUE(first.warning);
  EXPECT_EQ(first.overlapText, "Overlaps filters #3");
  // Each of the two panels names the other filter and not itself; slot 1, which overlaps nothing,
  // gets an empty text.
  EXPECT_EQ(slotPanel(device->slots[2], *device, europe(), table).overlapText,
            "Overlaps filters #1");
  EXPECT_EQ(slotPanel(device->slots[1], *device, europe(), table).overlapText, "");
}

}  // namespace
}  // namespace ixa
