// Slot arithmetic over the whole device, on the EUROPE plan: VHF 0-7, DAB 8, UHF 9-57,
// LTE limits 4G 48 and 5G 36.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codec/codec_error.h"
#include "codec_fixtures.h"

namespace ixa {
namespace {

using namespace codec_test;

// These are positions in the inputs list that slotModel builds. They also match the input ids and
// the inNum values used below, so a new input has to be added at the end or the constants
// renumbered.
constexpr std::size_t kVhf = 0, kVhfUhf = 1, kUhf = 2, kFm = 3, kDab = 4;

// Inputs VHF, VHF/UHF, UHF, FM and DAB (with its switch off); six slots, none in use; the
// channel plans attached as the editor frame does.
OrvDeviceDsp slotModel(bool attachPlans = true) {
  Json inputs = {inputJson(0, "VHF", "VHF"), inputJson(1, "VHF/UHF", "VHFUHF"),
                 inputJson(2, "UHF", "UHF"), inputJson(3, "FM", "BAND"),
                 inputJson(4, "DAB", "BAND", true)};
  OrvDeviceDsp device = OrvDeviceDsp::fromJson(modelJson("versione5", std::move(inputs), 6, true));
  // With attachPlans false the device has no channel plans, the state in which getNextCH and
  // assignFreeSlot must throw.
  if (attachPlans) device.setChannelPlans(testPlans());
  return device;
}

// Puts the first outputs.size() slots in use, each with the same input and output channel, and
// leaves the others alone. The list must not be longer than the device's six slots, because the
// index is not checked. inNum is not set here, so tests that depend on it assign it themselves.
void useSlots(OrvDeviceDsp& device, const std::vector<std::int64_t>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    device.slots[i].enable = true;
    device.slots[i].inIndex = device.slots[i].outIndex = outputs[i];
  }
}

TEST(GetNextCH, WithNoSlotInUseItIsTheInputsFloor) {
  const QuietLog quiet;
  const OrvDeviceDsp device = slotModel();
  EXPECT_EQ(device.getNextCH(device.inputs[kVhf], OrvDeviceType::DSPUSB), 0);
  EXPECT_EQ(device.getNextCH(device.inputs[kVhfUhf], OrvDeviceType::DSPUSB), 0);
  EXPECT_EQ(device.getNextCH(device.inputs[kUhf], OrvDeviceType::DSPUSB), 9);
  // The FM input is of type BAND, and it starts at the UHF floor as the UHF input does.
  EXPECT_EQ(device.getNextCH(device.inputs[kFm], OrvDeviceType::DSPUSB), 9);
}

// The highest channel in use is 7, so the next number would be 8. That is the DAB index, so inputs
// that reach UHF move on to 9, while the VHF input stays at its upper limit.
TEST(GetNextCH, AfterTheLastVhfChannelUhfInputsSkipTheDabIndex) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel();
  useSlots(device, {3, 7});
  EXPECT_EQ(device.getNextCH(device.inputs[kVhfUhf], OrvDeviceType::DSPUSB), 9);
  EXPECT_EQ(device.getNextCH(device.inputs[kUhf], OrvDeviceType::DSPUSB), 9);
  // A VHF input has no channel left: it gets the last VHF channel again.
  EXPECT_EQ(device.getNextCH(device.inputs[kVhf], OrvDeviceType::DSPUSB), 7);
}

TEST(GetNextCH, FollowsTheRunningHighestChannelInListOrder) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel();
  // The middle slot is lower than the first on purpose. With all three in use the highest is 20,
  // which gives 21. Once the third is off, 12 remains the highest although 10 comes after it, so
  // the result is 13 and not 11.
  useSlots(device, {12, 10, 20});
  EXPECT_EQ(device.getNextCH(device.inputs[kUhf], OrvDeviceType::DSPNFC), 21);
  device.slots[2].enable = false;  // slots not in use do not count
  EXPECT_EQ(device.getNextCH(device.inputs[kUhf], OrvDeviceType::DSPNFC), 13);
}

TEST(GetNextCH, LteChoiceLimitsTheChannelByDeviceType) {
  struct Case {
    OrvDeviceType type;
    std::int64_t lte;
    std::int64_t next;
  };
  // Channel 40 is in use in each case, so the unlimited answer is 41. The 5G limit of 36 pulls it
  // down to 36, even though that is below the channel in use, while the 4G limit of 48 leaves 41
  // as it is.
  const std::vector<Case> cases{
      {OrvDeviceType::DSPUSB, 1, 36},  // USB devices: 1 is 5G
      {OrvDeviceType::DSPUSB, 2, 41},  // 2 is 4G (48): not reached
      {OrvDeviceType::DSPNFC, 1, 41},  // NFC devices: 1 is 4G
      {OrvDeviceType::DSPNFC, 2, 36},  // 2 is 5G
      {OrvDeviceType::DSPZEPD, 0, 41},
  };
  const QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(orvDeviceTypeText(c.type) + " lte " + std::to_string(c.lte));
    OrvDeviceDsp device = slotModel();
    useSlots(device, {40});
    // Both inputs that reach UHF must follow the same rule, whether their floor is 0 or 9.
    for (const std::size_t input : {kVhfUhf, kUhf}) {
      device.inputs[input].lte.value = c.lte;
      EXPECT_EQ(device.getNextCH(device.inputs[input], c.type), c.next);
    }
  }
}

TEST(GetNextCH, LogsItsInputsAndLimits) {
  OrvDeviceDsp device = slotModel();
  device.inputs[kUhf].lte.value = 1;
  const LogLines log;
  device.getNextCH(device.inputs[kUhf], OrvDeviceType::DSPUSB);
  EXPECT_TRUE(
      log.has(LogLevel::Warning, "getNextCH, inputType is OrvDeviceType.DSPUSB and ltevalue=1"));
  // On a USB device LTE choice 1 means 5G, so the maximum logged is 36, and 9 is the first UHF
  // channel.
  EXPECT_TRUE(log.has(LogLevel::Info, "floor=9 maxval=36"));
}

TEST(GetNextCH, WithoutChannelPlansFails) {
  const OrvDeviceDsp device = slotModel(false);
  const LogLines log;
  EXPECT_THROW(device.getNextCH(device.inputs[kUhf], OrvDeviceType::DSPUSB), CodecError);
  // The limits are logged before the exception is thrown, so the log shows that the plans were
  // what was lacking.
  EXPECT_TRUE(log.has(LogLevel::Info, "floor=null maxval=null"));
}

TEST(AssignFreeSlot, PutsTheFirstFreeSlotOnTheInputAtTheNextChannel) {
  OrvDeviceDsp device = slotModel();
  useSlots(device, {20});
  // A width set beforehand shows that taking the slot into use does not reset it.
  device.slots[1].bandIndex = 2;
  // This is a copy taken before the call, so the comparison below is with the flags as they were
  // and not with the slot's own later state.
  const Slot::_Flags flags = *device.slots[1].flags;
  const LogLines log;
  device.assignFreeSlot(device.inputs[kUhf], OrvDeviceType::DSPUSB);
  // Slot 0 holds channel 20, so slot 1 is the first free one and gets 20 + 1 = 21 as both input
  // and output channel, with input number 2 for UHF.
  EXPECT_EQ(device.slots[1], slotWith(1, true, 2, 21, 21, 2, flags));  // width and flags kept
  EXPECT_TRUE(log.has(LogLevel::Info, "slot 0 is already enabled"));
  EXPECT_TRUE(log.has(LogLevel::Success, "Adding slot 1 inIndex=21 outIndex=21 inNum=2"));
}

TEST(AssignFreeSlot, DoesNothingWhenEverySlotIsInUse) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel();
  // Six channels fill all six slots. Channel 15 would still be free, so what stops the assignment
  // is the lack of a slot and not of a channel.
  useSlots(device, {9, 10, 11, 12, 13, 14});
  const OrvDeviceDsp before = device;
  device.assignFreeSlot(device.inputs[kUhf], OrvDeviceType::DSPUSB);
  EXPECT_EQ(device, before);
}

TEST(AssignFreeSlot, WithoutChannelPlansFailsAndLeavesTheSlot) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel(false);
  const OrvDeviceDsp before = device;
  EXPECT_THROW(device.assignFreeSlot(device.inputs[kUhf], OrvDeviceType::DSPUSB), CodecError);
  // The exception must come before the slot is written, or a failed call would leave a slot
  // enabled without a valid channel.
  EXPECT_EQ(device, before);
}

// An overlap that was never calculated reads as false here, so a test that cares about the
// difference must look at has_value itself.
std::vector<bool> overlaps(const OrvDeviceDsp& device) {
  std::vector<bool> flags;
  for (const Slot& slot : device.slots) flags.push_back(slot.overlap.value_or(false));
  return flags;
}

TEST(CheckSlotsOverlap, SlotsInUseOnOneOutputChannelCollide) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel();
  useSlots(device, {20, 21, 20, 30});
  device.slots[4].outIndex = 20;   // not in use: never flagged, collides with nothing
  device.slots[5].overlap = true;  // an old result is cleared
  device.checkSlotsOverlap();
  EXPECT_EQ(overlaps(device), (std::vector<bool>{true, false, true, false, false, false}));
  // The vector above cannot tell an unset flag from false, so this checks that a slot not in use
  // also gets a definite result.
  EXPECT_TRUE(device.slots[4].overlap.has_value());
}

TEST(CheckSlotsOverlap, ADabSlotCollidesWithEveryVhfSlot) {
  OrvDeviceDsp device = slotModel();
  // Channel 8 is the DAB index. It collides with VHF channels 2 and 5 and is flagged itself, while
  // UHF channel 20 stays clear.
  useSlots(device, {2, 8, 20, 5});
  const LogLines log;
  device.checkSlotsOverlap();
  EXPECT_EQ(overlaps(device), (std::vector<bool>{true, true, false, true, false, false}));
  EXPECT_TRUE(log.has(LogLevel::Info, "there is DAB"));
}

TEST(CheckSlotsOverlap, DabSwitchOnTakesVhfAndDabFromTheSlots) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel();
  // No slot is on the DAB index, so the flag on channel 2 can come only from the input's switch.
  useSlots(device, {2, 20});
  device.inputs[kDab].switchdab->value = true;
  device.checkSlotsOverlap();
  EXPECT_EQ(overlaps(device), (std::vector<bool>{true, false, false, false, false, false}));
}

// Without a plan the check cannot tell which channels are VHF or DAB, so channel 2 is not flagged
// in spite of the switch and the slots on 8. The two slots on 8 still collide because they share a
// number. Unlike getNextCH, the check does not throw.
TEST(CheckSlotsOverlap, WithoutPlansOnlySameChannelCounts) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel(false);
  useSlots(device, {2, 8, 8});
  device.inputs[kDab].switchdab->value = true;
  device.checkSlotsOverlap();
  EXPECT_EQ(overlaps(device), (std::vector<bool>{false, true, true, false, false, false}));
}

TEST(GetSlotsOfInput, ListsTheInputsSlotsInUseWithCurrentOverlapFlags) {
  OrvDeviceDsp device = slotModel();
  useSlots(device, {20, 21, 20, 8});
  device.slots[0].inNum = 2;
  device.slots[1].inNum = 1;
  device.slots[2].inNum = 2;
  device.slots[3].inNum = 2;
  device.slots[4].inNum = 2;  // not in use
  const LogLines log;
  const std::vector<Slot> list = device.getSlotsOfInput(device.inputs[kUhf]);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, 0);
  EXPECT_EQ(list[1].id, 2);
  EXPECT_EQ(list[2].id, 3);
  EXPECT_EQ(list[0].overlap, true);
  // Nothing here calls checkSlotsOverlap, so a definite false on a slot of another input shows
  // that getSlotsOfInput refreshed the flags of the whole device.
  EXPECT_EQ(device.slots[1].overlap, false);
  EXPECT_TRUE(log.has(LogLevel::Info, "OrvDeviceDsp.getSlotsOfInput -> add slot <2> to input <2>"));
}

TEST(GetSlotsOfInput, LeavesOutDabSlotsOnModelsWithoutDab) {
  const QuietLog quiet;
  OrvDeviceDsp device = slotModel();
  // Both slots belong to the same input and are in use, so slot 1 can be dropped only because its
  // channel 8 is the DAB index.
  device.supportDAB = false;
  useSlots(device, {20, 8});
  device.slots[0].inNum = device.slots[1].inNum = 1;
  const std::vector<Slot> list = device.getSlotsOfInput(device.inputs[kVhfUhf]);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, 0);
}

// UHF drops out through its support flag, FM and DAB through their BAND type.
TEST(AvailableInputs, AreTheSupportedNonBandInputs) {
  OrvDeviceDsp device = slotModel();
  device.inputs[kUhf].support = false;
  std::vector<std::string> names;
  for (const Input& input : device.getAvailableInputs()) names.push_back(input.name);
  EXPECT_EQ(names, (std::vector<std::string>{"VHF", "VHF/UHF"}));
}

TEST(InputIdFromName, MatchesTheWholeName) {
  const OrvDeviceDsp device = slotModel();
  const LogLines log;
  EXPECT_EQ(device.getInputIdFromName("UHF"), 2);
  EXPECT_TRUE(log.has(LogLevel::Info, "get id=2 from name=UHF"));
  // The part of a name finds nothing and returns 0, which is also the id of the VHF input. The
  // error log is what tells the two apart.
  EXPECT_EQ(device.getInputIdFromName("DA"), 0);
  EXPECT_TRUE(log.has(LogLevel::Error, "no Id from name=DA"));
}

TEST(BwManIndex, IsThePositionOfManOrTheListLength) {
  OrvDeviceDsp device = slotModel();
  device.extras.fir.availables = {"AUTO", "MAN"};
  EXPECT_EQ(device.getBwManIndex(), 1);
  device.extras.fir.availables = {"AUTO", "NARROW", "WIDE"};
  // With MAN absent the result is 3, one past the last entry, so it must not be used to index the
  // list unchecked.
  EXPECT_EQ(device.getBwManIndex(), 3);
}

}  // namespace
}  // namespace ixa
