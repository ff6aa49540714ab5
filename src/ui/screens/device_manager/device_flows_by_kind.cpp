#include "ui/screens/device_manager/device_flows_by_kind.h"

#include "ui/screens/device_manager/device_manager_screen.h"

namespace ixa::ui {

DeviceFlowsFactory deviceFlowsByKind(std::map<OrvDeviceType, DeviceFlowsFactory> byKind) {
  return [byKind = std::move(byKind)](DeviceManagerScreen& screen) -> std::unique_ptr<DeviceFlows> {
    const auto found = byKind.find(screen.catalogueDevice().type);
    if (found != byKind.end() && found->second) return found->second(screen);
    return std::make_unique<LogOnlyDeviceFlows>(screen);
  };
}

}  // namespace ixa::ui
