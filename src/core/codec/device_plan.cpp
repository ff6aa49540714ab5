/*
 * Finds the channel plan a device works with, and the highest channel index an input's LTE choice
 * leaves open in it.
 */
#include "codec/device_plan.h"

#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {

const Plan* currentPlan(const OrvDeviceDsp& device, const Channel_Plans* fallback) {
  const Channel_Plans* plans = device.channelPlans ? device.channelPlans.get() : fallback;
  // getPlan returns a reference, so a list without a plan must be turned away before the call.
  if (plans == nullptr || plans->plans.empty()) return nullptr;
  return &plans->getPlan(device.extras.plans.value);
}

std::int64_t lteChannelLimit(const Plan& plan, std::int64_t lteValue, OrvDeviceType deviceType) {
  const bool usb = deviceType == OrvDeviceType::DSPUSB;
  if (lteValue == 1) return usb ? plan.lte.index5G : plan.lte.index4G;
  if (lteValue == 2) return usb ? plan.lte.index4G : plan.lte.index5G;
  return plan.uhf.upper;
}

}  // namespace ixa
