/*
 * Works out which other enabled slots, and whether the DAB input, collide with one slot's output
 * channel, and words the result for display. slotOverlaps scans the device's slots against the
 * current plan, and slotOverlapsText formats what it returns. Without a current plan only equal
 * output channels count.
 */
#include "editor/slot_overlaps.h"

#include <algorithm>

#include "codec/device_plan.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {

SlotOverlaps slotOverlaps(const OrvDeviceDsp& device, const Slot& slot) {
  SlotOverlaps overlaps;
  if (!slot.enable) return overlaps;
  const Plan* plan = currentPlan(device);
  for (const Slot& other : device.slots) {
    if (other.id == slot.id || !other.enable) continue;
    bool hit = other.outIndex == slot.outIndex;
    if (plan != nullptr) {
      const std::int64_t dab = plan->dab.index;
      // Tested both ways round, so either slot may be the one on DAB. With DAB at index 10, slots
      // on 10 and 4 overlap, while 10 and 12 do not.
      hit = hit || (slot.outIndex == dab && other.outIndex < dab) ||
            (other.outIndex == dab && slot.outIndex < dab);
    }
    if (hit) overlaps.slotIds.push_back(other.id);
  }
  // Sorted because the defaulted operator== compares element by element.
  std::sort(overlaps.slotIds.begin(), overlaps.slotIds.end());
  if (plan != nullptr && slot.outIndex <= plan->dab.index) {
    const std::int64_t dabInput = device.getInputIndexFromName("DAB");
    // Both bounds are checked before the cast to an unsigned index.
    if (dabInput != OrvDeviceDsp::kNoInput &&
        dabInput < static_cast<std::int64_t>(device.inputs.size())) {
      const Input& input = device.inputs[static_cast<std::size_t>(dabInput)];
      overlaps.dabInput = input.switchdab && input.switchdab->value;
    }
  }
  return overlaps;
}

std::string slotOverlapsText(const SlotOverlaps& overlaps) {
  std::string text;
  if (!overlaps.slotIds.empty()) {
    text = t().overlaps_filters();
    // Ids count from 0 and the shown numbers from 1: ids 1 and 4 read " #2, #5".
    for (std::size_t i = 0; i < overlaps.slotIds.size(); ++i)
      text += (i == 0 ? " #" : ", #") + std::to_string(overlaps.slotIds[i] + 1);
  }
  if (overlaps.dabInput) {
    if (!text.empty()) text += "; ";
    text += t().overlaps_dab_input();
  }
  return text;
}

}  // namespace ixa
