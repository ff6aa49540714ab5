#pragma once
// Chooses the flows of a device manager screen by the kind of its catalogue device (USB
// programmer, NFC tag, ZEPD relay): each kind plugs in its own DeviceFlows, kinds without one
// only log their actions.
#include <functional>
#include <map>
#include <memory>

#include "models/orv_device.h"
#include "ui/screens/device_manager/device_flows.h"

namespace ixa::ui {

using DeviceFlowsFactory = std::function<std::unique_ptr<DeviceFlows>(DeviceManagerScreen&)>;

// A factory for AppContext::makeDeviceFlows: the screen's kind picks its entry of `byKind`,
// LogOnlyDeviceFlows when there is none.
DeviceFlowsFactory deviceFlowsByKind(std::map<OrvDeviceType, DeviceFlowsFactory> byKind);

}  // namespace ixa::ui
