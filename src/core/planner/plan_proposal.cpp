/*
 * Shows what a filter plan would do by applying it to a copy of the device and reading that copy
 * back. plannedDevice has to run first: the other two functions take the slots from its result,
 * and planAsText uses the plan itself only for the DAB switch and the warnings.
 */
#include "planner/plan_proposal.h"

#include <sstream>

#include "codec/device_plan.h"
#include "editor/dab_flags.h"
#include "editor/dsp_panels.h"
#include "editor/frame_text.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {

OrvDeviceDsp plannedDevice(const OrvDeviceDsp& device, const FilterPlan& plan) {
  OrvDeviceDsp planned = device;
  applyFilterPlan(planned, plan);
  return planned;
}

std::vector<SlotPanelContent> plannedPanels(const OrvDeviceDsp& planned) {
  std::vector<SlotPanelContent> panels;
  const Plan* plan = currentPlan(planned);
  if (plan == nullptr) return panels;
  const auto table = plan->buildLookUpTable();
  for (std::size_t i = 0; i < planned.slots.size(); ++i) {
    const Slot& slot = planned.slots[i];
    if (!slot.enable || isHiddenDabSlot(planned, slot.id, i)) continue;
    panels.push_back(slotPanel(slot, planned, *plan, table));
  }
  return panels;
}

std::string planAsText(const OrvDeviceDsp& planned, const FilterPlan& plan) {
  std::ostringstream out;
  const Plan* current = currentPlan(planned);
  // Without a current channel plan the whole text is empty, so the switch line and the warnings
  // are dropped too.
  if (current == nullptr) return {};
  const auto table = current->buildLookUpTable();
  for (std::size_t i = 0; i < planned.slots.size(); ++i) {
    const Slot& slot = planned.slots[i];
    if (!slot.enable) continue;
    // The id is printed plus one: id 4 shows as #5.
    if (isHiddenDabSlot(planned, slot.id, i))
      out << "#" << slot.id + 1 << " hidden (DAB)\n";
    else
      out << slotPanelText(slotPanel(slot, planned, *current, table));
  }
  if (plan.dabSwitchInput) {
    out << planned.inputs.at(static_cast<std::size_t>(*plan.dabSwitchInput)).name
        << " switch: " << (plan.dabOn ? "on" : "off") << '\n';
  }
  for (const PlanWarning& w : plan.warnings) out << "warning: " << w.text << '\n';
  return out.str();
}

}  // namespace ixa
