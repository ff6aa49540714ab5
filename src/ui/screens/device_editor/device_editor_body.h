#pragma once
// The device editor as the body of the device manager screen (AppContext::makeDeviceBody).
#include <functional>

class QWidget;

namespace ixa {
struct DeviceManagerStateLoaded;
}

namespace ixa::ui {

class DeviceManagerScreen;

std::function<QWidget*(DeviceManagerScreen&, const DeviceManagerStateLoaded&)> deviceEditorBody();

}  // namespace ixa::ui
