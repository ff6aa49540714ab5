#include "codec/device_plan.h"

#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {

const Plan* currentPlan(const OrvDeviceDsp& device, const Channel_Plans* fallback) {
  const Channel_Plans* plans = device.channelPlans ? device.channelPlans.get() : fallback;
  if (plans == nullptr || plans->plans.empty()) return nullptr;
  return &plans->getPlan(device.extras.plans.value);
}

}  // namespace ixa
