#pragma once
// Shipped models ready for the planner, and compact texts of a plan's filters.
#include <string>
#include <vector>

#include "codec/device_plan.h"
#include "core/codec/codec_fixtures.h"
#include "core/codec/shipped_models.h"
#include "planner/channel_request.h"
#include "planner/filter_planner.h"
#include "utils/channel_plans.h"

namespace ixa::planner_test {

using codec_test::QuietLog;
using codec_test::shippedData;

// The shipped model `label` ("ixa/4410") on plan `plan`, channel plans attached, no slot in use.
inline OrvDeviceDsp shippedModel(const std::string& label, std::int64_t plan = 0) {
  for (const auto& model : shippedData().models) {
    if (model.label != label) continue;
    OrvDeviceDsp device = model.device;
    device.extras.plans.value = plan;
    device.setChannelPlans(shippedData().plans);
    for (Slot& slot : device.slots) slot.enable = false;
    return device;
  }
  throw std::invalid_argument("no shipped model " + label);
}

inline FilterPlan planLines(const OrvDeviceDsp& device, const std::vector<std::string>& lines) {
  const PlanChannels channels(*currentPlan(device));
  return planFilters(device, parseRequest(lines, device, channels));
}

// "UHF 1 E22-E24", "UHF 2 E34>E40", "DAB DAB" (a DAB filter): one line per planned filter.
inline std::vector<std::string> filterTexts(const OrvDeviceDsp& device, const FilterPlan& plan) {
  const PlanChannels channels(*currentPlan(device));
  std::vector<std::string> out;
  for (const PlannedFilter& f : plan.filters) {
    std::string text =
        device.inputs.at(static_cast<std::size_t>(f.input)).name + " " + channels.label(f.inIndex);
    if (f.bandIndex > 0) text += "-" + channels.label(f.inIndex + f.bandIndex);
    if (f.outIndex != f.inIndex) text += ">" + channels.label(f.outIndex);
    out.push_back(text);
  }
  return out;
}

inline std::vector<std::string> warningTexts(const FilterPlan& plan) {
  std::vector<std::string> out;
  for (const PlanWarning& w : plan.warnings) out.push_back(w.text);
  return out;
}

}  // namespace ixa::planner_test
