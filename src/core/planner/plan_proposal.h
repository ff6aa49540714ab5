#pragma once
// What a planning screen and `dsptool plan` show of a plan: the device as it would be, its
// filters as the frame's filter panels show them, and the warnings.
#include <string>
#include <vector>

#include "editor/slot_panel_content.h"
#include "planner/filter_planner.h"

namespace ixa {

// A copy of `device` with `plan` applied (the device keeps its attached channel plans).
OrvDeviceDsp plannedDevice(const OrvDeviceDsp& device, const FilterPlan& plan);

// The filter panels of the planned device's enabled slots, in slot order; hidden DAB slots are
// left out (the frame hides them too).
std::vector<SlotPanelContent> plannedPanels(const OrvDeviceDsp& planned);

// The text of a plan: each enabled slot as the frame prints its panel (a hidden DAB slot as one
// line naming it), the DAB switch when the plan sets one, then "warning: " and each warning.
std::string planAsText(const OrvDeviceDsp& planned, const FilterPlan& plan);

}  // namespace ixa
