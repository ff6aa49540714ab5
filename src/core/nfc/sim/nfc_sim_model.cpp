/*
 * Builds a simulated device from a model's JSON asset. The model names its layout and channel
 * plan, which together give the encoded image the device starts with. The result is null when the
 * model cannot be loaded, so callers must check it.
 */
#include "nfc/sim/nfc_sim_model.h"

#include <string>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa {

std::shared_ptr<SimulatedNfcDevice> simulatedDeviceOf(std::int64_t modelId,
                                                      const CustomDefaults& flavor) {
  const auto model = OrvDevice::getFromJsonAsset(
      "assets/configs/devs/" + std::to_string(modelId) + ".json", flavor);
  if (!model) return nullptr;
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
  const cfg_version& layout = versions.getVersionFromName(model->cfgversion);
  auto device = std::make_shared<SimulatedNfcDevice>(
      static_cast<std::uint8_t>(model->deviceId), layout,
      model->encodeImage(layout, plans.getPlan(model->extras.plans.value)));
  // The library's lowest firmware fits both variants' checks (old: up to it, new: from it).
  const auto hardware =
      static_cast<std::uint8_t>(model->newLib.hwmin > 0 ? model->newLib.hwmin : 1);
  const auto firmware =
      static_cast<std::uint8_t>(model->newLib.fwmin > 0 ? model->newLib.fwmin : 1);
  // Both setters write into the encoded image, so they must follow construction to replace the
  // model's own release and password bytes.
  device->setReleases(hardware, firmware);
  device->setUserPassword(0);
  return device;
}

}  // namespace ixa
