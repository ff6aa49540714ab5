// The editor frame's structure: group order and headers, which panels appear, hidden DAB
// slots, the current plan, and the state without channel plans.
#include "editor/device_dsp_manager_state.h"

#include <gtest/gtest.h>

#include "editor/dsp_panels.h"
#include "editor/frame_text.h"
#include "editor/input_detail_editor.h"
#include "editor/slot_detail_editor.h"
#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;
using Panel = FrameEntry::Panel;

// Collects the header of each entry that opens a group, in frame order, so a missing, repeated or
// misplaced group changes the list.
std::vector<std::string> headers(const DeviceDspManagerState& frame) {
  std::vector<std::string> out;
  for (const FrameEntry& e : frame.entries())
    if (e.startsGroup) out.push_back(DeviceDspManagerState::header(e.group));
  return out;
}

TEST(DeviceDspManagerState, GroupsInOrderWithTranslatedHeaders) {
  const QuietLog quiet;
  const English english;
  const DeviceDspManagerState frame(usbModel(), testPlans());
  EXPECT_EQ(headers(frame),
            (std::vector<std::string>{"<Info>", "<Inputs>", "<Output>", "<Extras>", "<Filters>"}));
  // 1 info, 5 inputs, 1 output, 1 extras, 6 slots.
  ASSERT_EQ(frame.entries().size(), 14u);
  // The positions follow from the counts above: entry 0 is the info panel, 1 to 5 are inputs, 6 is
  // the output, 7 the extras, and 8 the first slot.
  EXPECT_EQ(frame.entries()[0].panel, Panel::Info);
  EXPECT_EQ(frame.entries()[7].panel, Panel::Extras);
  EXPECT_EQ(frame.entries()[8].panel, Panel::Slot);
  EXPECT_EQ(frame.entries()[8].id, 0);

  LocaleSettings::setLocale(AppLocale::fr);
  // Group names are fixed when the frame is built: the locale is back to English before the
  // headers are read, yet they stay French.
  const DeviceDspManagerState french(usbModel(), testPlans());
  LocaleSettings::setLocale(AppLocale::en);
  const std::vector<std::string> h = headers(french);
  EXPECT_EQ(h[2], "<Sortie>");
  EXPECT_EQ(h[4], "<FILTRES>");
}

// An unsupported input leaves no entry, but the others keep their position in `device->inputs`.
// The list has a gap at 1 and is not renumbered, so a position can still be used to index the
// model.
TEST(DeviceDspManagerState, UnsupportedInputHasNoPanel) {
  const QuietLog quiet;
  auto device = usbModel();
  device->inputs[1].support = false;
  const DeviceDspManagerState frame(device, testPlans());
  std::vector<std::size_t> inputs;
  for (const FrameEntry& e : frame.entries())
    if (e.panel == Panel::Input) inputs.push_back(e.position);
  EXPECT_EQ(inputs, (std::vector<std::size_t>{0, 2, 3, 4}));
}

// Plan 1 is the last in `testPlans()`, so 2 is out of range and selects plan 0, EUROPE. The
// look-up table must come from the same fallback plan, or channels would be matched against the
// wrong one.
TEST(DeviceDspManagerState, PlanBeyondTheListFallsBackToTheFirst) {
  const QuietLog quiet;
  auto device = usbModel();
  device->extras.plans.value = 1;
  EXPECT_EQ(DeviceDspManagerState(device, testPlans()).currentPlan().name, "OIRT");
  device->extras.plans.value = 2;
  const DeviceDspManagerState frame(device, testPlans());
  EXPECT_EQ(frame.currentPlan().name, "EUROPE");
  EXPECT_EQ(frame.lookUpTable(), europe().buildLookUpTable());
  ASSERT_NE(device->channelPlans, nullptr);  // attached by the build
}

TEST(DeviceDspManagerState, ReservedSlotsOnTheDabIndexAreHidden) {
  const QuietLog quiet;
  auto device = newLibModel();
  // The arguments are id, enabled, input, input channel, output channel and band. Index 8 is the
  // DAB entry, and slots 4 and 5 are the reserved ones in this model.
  for (std::size_t n : {4u, 5u}) {
    device->slots[n] = slotWith(static_cast<std::int64_t>(n), true, 0, 8, 8, 0);
  }
  device->slots[3] = slotWith(3, true, 0, 8, 8, 0);  // not reserved: shown
  DeviceDspManagerState frame(device, testPlans());
  // Holds the frame by reference, so calls after a refresh see the new entries. `Panel::Info`
  // stands for "not found", which none of the checks expects.
  const auto panelOfSlot = [&frame](std::int64_t id) {
    for (const FrameEntry& e : frame.entries())
      if (e.id == id) return e.panel;
    return Panel::Info;
  };
  EXPECT_EQ(panelOfSlot(3), Panel::Slot);
  EXPECT_EQ(panelOfSlot(4), Panel::SlotDab);
  EXPECT_EQ(panelOfSlot(5), Panel::SlotDab);

  // Breaks one condition in each slot: slot 4 is no longer enabled, and slot 5 leaves index 8 on
  // its output side. Either is enough to show the slot again.
  device->slots[4].enable = false;
  device->slots[5].outIndex = 9;
  // The entries do not follow edits to the model by themselves; the list has to be refreshed
  // first.
  frame.refreshSlotsList();
  EXPECT_EQ(panelOfSlot(4), Panel::Slot);
  EXPECT_EQ(panelOfSlot(5), Panel::Slot);

  // Slot 5 meets the slot conditions again, but without `newLib.support` no slot counts as
  // reserved.
  device->slots[5].outIndex = 8;
  device->newLib.support = false;
  frame.refreshSlotsList();
  EXPECT_EQ(panelOfSlot(5), Panel::Slot);
}

TEST(DeviceDspManagerState, RefreshRecomputesOverlaps) {
  const QuietLog quiet;
  auto device = usbModel();
  DeviceDspManagerState frame(device, testPlans());
  // Two enabled filters on the same input with the same channels, placed after the frame was
  // built, so the overlap has to come from the refresh.
  device->slots[0] = slotWith(0, true, 1, 20, 20, 0);
  device->slots[1] = slotWith(1, true, 1, 20, 20, 0);
  frame.refreshSlotsList();
  EXPECT_TRUE(device->slots[0].overlap.value_or(false));
  EXPECT_TRUE(device->slots[1].overlap.value_or(false));
  // The fallback is `true` here, so the check also fails if the refresh left the flag unset: slots
  // without an overlap must be given an explicit false.
  EXPECT_FALSE(device->slots[2].overlap.value_or(true));
}

// An empty plan list and a null one lead to the same state: no plan, no entries, and a message in
// place of the panels.
TEST(DeviceDspManagerState, NoPlanIsAClearErrorState) {
  const QuietLog quiet;
  const auto empty = std::make_shared<const Channel_Plans>();
  const DeviceDspManagerState frame(usbModel(), empty);
  EXPECT_FALSE(frame.hasPlan());
  EXPECT_TRUE(frame.entries().empty());
  EXPECT_EQ(frameAsText(frame), DeviceDspManagerState::noPlanText() + "\n");
  EXPECT_FALSE(DeviceDspManagerState(usbModel(), nullptr).hasPlan());
  // The message, like every user text, comes from the translation table.
  LocaleSettings::setLocale(AppLocale::it);
  // The same frame, built before the switch, prints Italian: this message is looked up when the
  // text is made, unlike the group names, which are fixed at build time.
  const std::string italian = frameAsText(frame);
  LocaleSettings::setLocale(AppLocale::en);
  EXPECT_EQ(italian, Translations::of(AppLocale::it).noplan() + "\n");
  EXPECT_NE(italian, frameAsText(frame));
}

TEST(FrameAsText, PrintsGroupsThenOneBlockPerPanel) {
  const QuietLog quiet;
  const English english;
  auto device = newLibModel();
  // Under this layout version the filter block gives its bandwidth in MHz with the number of
  // channels, which the expected text relies on.
  device->cfgversion = "versione3";
  // Index 9 is E21 at 474MHz, and index 11 is E23, two 8MHz steps higher at 490MHz.
  device->slots[0] = slotWith(0, true, 1, 9, 11, 0);
  device->slots[4] = slotWith(4, true, 0, 8, 8, 0);
  const std::string text = frameAsText(DeviceDspManagerState(device, testPlans()));
  // `rfind` with position 0 can match at the very start alone, so this checks how the text begins.
  EXPECT_EQ(text.rfind("<Info>\nInfo\n  Do a Read to get Infos\n\n<Inputs>\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nUHF\n  DC: off\n  ATTEN: -0dB [0%]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n<Filters>\n#1  UHF  E21 -> E23\n  474.0MHz -> 490.0MHz\n"
                      "  BW: 8.0MHz (1 Mux)\n#2  --  NOT ASSIGNED\n  click to assign\n"),
            std::string::npos)
      << text;
  // A hidden slot still prints one line under its number, so the numbering has no gap. Slot 4
  // reads as #5.
  EXPECT_NE(text.find("\n#5 hidden (DAB)\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace ixa

namespace ixa {
namespace {

using namespace editor_test;
using Panel = FrameEntry::Panel;

// Follows a new filter from the input editor to the model, the refreshed frame and its panel, then
// edits it in the slot editor and reads it back through the input editor, which stays in use
// throughout.
TEST(DeviceDspManagerState, FilterAddedFromAnInputEditorShowsAfterTheBackArrow) {
  const QuietLog quiet;
  const English english;
  auto device = usbModel();
  DeviceDspManagerState frame(device, testPlans());
  InputDetailEditor input(device->inputs[1], *device, frame.currentPlan(), frame.lookUpTable());
  input.addFilter();
  // Leaving by the back arrow keeps the added filter: the result is applied to the model, not
  // dropped.
  applyInputResult(*device, 1, input.dabBefore(), input.close(CloseReason::BackArrow),
                   frame.currentPlan());
  frame.refreshSlotsList();  // the input panel refreshes whatever the result

  // Entry 8 is the first slot, after one info, five input, one output and one extras entry, so the
  // filter must have taken the first slot.
  const FrameEntry& first = frame.entries()[8];
  ASSERT_EQ(first.panel, Panel::Slot);
  const SlotPanelContent p =
      slotPanel(device->slots[first.position], *device, frame.currentPlan(), frame.lookUpTable());
  EXPECT_TRUE(p.enabled);
  EXPECT_EQ(p.inputBox, "UHF");
  EXPECT_EQ(p.title, "E21 -> E21");

  // Editing that filter from the input editor's list reaches the model on confirm.
  const std::vector<Slot> filters = input.filters();
  // `filters` is a local copy of the list, so the edit has to go to the model's own slot, found
  // through the filter's id.
  ASSERT_EQ(filters.size(), 1u);
  const auto position = slotPositionById(*device, filters[0].id);
  ASSERT_TRUE(position);
  SlotDetailEditor slot(device->slots[*position], *device, frame.currentPlan(),
                        frame.lookUpTable());
  // 12 is the target index, not a number of steps: the channel starts at 9 and must end at 12.
  slot.moveInputChannel(12);
  // The move reaches the model through this call, which also reports whether the result was
  // applied.
  ASSERT_TRUE(applySlotResult(*device, *position, slot.close(CloseReason::Confirm)));
  // Tells the input editor that a slot has changed, so that its list shows the new channel.
  input.onSlotChanged();
  EXPECT_EQ(input.filters()[0].inIndex, 12);
}

}  // namespace
}  // namespace ixa
