#pragma once
// The current channel plan of a device: the plan its extras select.
#include <cstdint>

#include "models/orv_device.h"

namespace ixa {

struct OrvDeviceDsp;
struct Plan;
class Channel_Plans;

// The plan at extras.plans.value of the device's attached plans, else of `fallback`; the first
// plan when that number is out of range. nullptr when neither list has a plan.
const Plan* currentPlan(const OrvDeviceDsp& device, const Channel_Plans* fallback = nullptr);

// Highest channel index a slot of a non-VHF input may use under the input's LTE choice
// `lteValue` (getNextCH's maximum): the 4G or 5G limit of `plan`, else its last UHF channel. USB
// devices list the LTE choices in the other order (OFF, 5G, 4G), hence the swapped values.
std::int64_t lteChannelLimit(const Plan& plan, std::int64_t lteValue, OrvDeviceType deviceType);

}  // namespace ixa
