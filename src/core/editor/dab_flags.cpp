/*
 * Derives the DAB state of a device from its reserved slots, its inputs and its channel plans. The
 * model is only read, so the results must be computed again after an edit to any of these.
 */
#include "editor/dab_flags.h"

#include <algorithm>

#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {

DabFlags computeDabFlags(const OrvDeviceDsp& device) {
  DabFlags flags;
  if (device.newLib.support) {
    flags.dabSupported = true;
    // Starts as on, and stays on when no reserved entry lies inside `slots`; a single slot that
    // fails the test turns it off.
    flags.dabActive = true;
    flags.dabRowWanted = true;
    const bool havePlans = device.channelPlans && !device.channelPlans->plans.empty();
    for (const std::int64_t n : device.newLib.slotdab) {
      if (n < 0 || n >= static_cast<std::int64_t>(device.slots.size())) continue;
      if (!havePlans) {
        flags.dabActive = false;
        break;
      }
      // The first plan is used here whatever plan is selected, while isHiddenDabSlot goes by the
      // selected one.
      const std::int64_t d0 = device.channelPlans->plans.front().dab.index;
      const Slot& slot = device.slots[static_cast<std::size_t>(n)];
      if (!(slot.enable && slot.inIndex == d0 && slot.outIndex == d0)) {
        flags.dabActive = false;
        break;
      }
    }
    for (const Input& input : device.inputs) {
      if (!input.switchdab) continue;
      flags.dabActive = input.switchdab->value;
      flags.dabRowWanted = false;
    }
  }
  return flags;
}

bool isReservedDabSlot(const OrvDeviceDsp& device, std::int64_t position) {
  const auto& list = device.newLib.slotdab;
  return std::find(list.begin(), list.end(), position) != list.end();
}

bool isHiddenDabSlot(const OrvDeviceDsp& device, std::int64_t slotId, std::size_t position) {
  if (!device.newLib.support || !device.channelPlans || device.channelPlans->plans.empty())
    return false;
  // `position` indexes `slots`, while `slotId` is what gets looked up in the reserved list.
  if (position >= device.slots.size() || !isReservedDabSlot(device, slotId)) return false;
  const Slot& slot = device.slots[position];
  const std::int64_t d = device.channelPlans->getPlan(device.extras.plans.value).dab.index;
  return slot.enable && slot.inIndex == d && slot.outIndex == d;
}

}  // namespace ixa
