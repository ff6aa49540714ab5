#pragma once
// The current channel plan of a device: the plan its extras select.
#include <cstdint>

namespace ixa {

struct OrvDeviceDsp;
struct Plan;
class Channel_Plans;

// The plan at extras.plans.value of the device's attached plans, else of `fallback`; the first
// plan when that number is out of range. nullptr when neither list has a plan.
const Plan* currentPlan(const OrvDeviceDsp& device, const Channel_Plans* fallback = nullptr);

}  // namespace ixa
