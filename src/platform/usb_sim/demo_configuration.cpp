#include "platform/usb_sim/demo_configuration.h"

#include <stdexcept>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"

namespace ixa::sim {
namespace {

// Channel indices of the first plan (EUROPE): VHF E5 is 0, UHF E21 is 9.
struct DemoSlot {
  std::int64_t input;
  std::int64_t channel;
  std::int64_t width;  // bandIndex: the slot spans width + 1 channels
};
constexpr DemoSlot kSlots[] = {
    {0, 4, 0},   // VHF/UHF: E9, the regional VHF multiplex
    {1, 10, 0},  // UHF 1: E22
    {1, 15, 0},  // UHF 1: E27
    {2, 22, 1},  // UHF 2: E34 and E35
    {3, 28, 0},  // UHF 3: E40
};

}  // namespace

std::vector<std::uint8_t> demoConfiguration() {
  const auto model = OrvDevice::getFromJsonAsset(
      "assets/configs/devs/" + std::to_string(kDemoModel) + ".json", IxaUsbDefaults());
  if (!model) throw std::runtime_error("the demo model's description cannot be read");
  OrvDeviceDsp& d = *model;
  // Releases as a shipped device reports them (hardware 2.1, firmware 3.4): the decoder shows
  // releases below 10 as unknown, and the model's new library starts at 2.0 / 3.0.
  d.info.hw = 21;
  d.info.fw = 34;
  d.info.serial = 1207;
  d.info.psw_usr = kDemoUserPassword;
  d.info.psw_gbl = 40961;  // the maker's, out of reach of the three-digit pad
  d.inputs.at(1).att.value = 4;
  d.inputs.at(2).att.value = 8;
  d.inputs.at(3).att.value = 2;
  d.inputs.at(3).lte.value = 1;
  d.outputs.at(0).att.value = 12;
  d.outputs.at(0).slope.value = 3;
  d.extras.monitor.value = true;
  for (std::size_t i = 0; i < std::size(kSlots); ++i) {
    Slot& slot = d.slots.at(i);
    slot.enable = true;
    slot.inNum = kSlots[i].input;
    slot.inIndex = kSlots[i].channel;
    slot.outIndex = kSlots[i].channel;
    slot.bandIndex = kSlots[i].width;
  }
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
  return d.encodeImage(versions.getVersionFromName(d.cfgversion),
                       plans.getPlan(d.extras.plans.value));
}

}  // namespace ixa::sim
