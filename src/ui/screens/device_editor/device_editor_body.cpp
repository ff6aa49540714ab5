#include "ui/screens/device_editor/device_editor_body.h"

#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_manager/device_manager_screen.h"

namespace ixa::ui {

std::function<QWidget*(DeviceManagerScreen&, const DeviceManagerStateLoaded&)> deviceEditorBody() {
  return [](DeviceManagerScreen& screen, const DeviceManagerStateLoaded& loaded) -> QWidget* {
    auto* frame = new DeviceDspManager(loaded.device, loaded.channelPlans, loaded.cfgVersions,
                                       screen.flavor(), screen, &screen.deviceManagerBloc());
    QObject::connect(&screen, &DeviceManagerScreen::modelStored, frame,
                     &DeviceDspManager::markClean);
    return frame;
  };
}

}  // namespace ixa::ui
