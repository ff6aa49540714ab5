#include "ui/screens/device_editor/device_editor_body.h"

#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/widgets/filter_map/filter_map_widget.h"

namespace ixa::ui {

namespace {

// The editor frame the screen shows now, if any (it may sit inside a wider body).
DeviceDspManager* shownFrame(DeviceManagerScreen& screen) {
  QWidget* body = screen.body();
  if (body == nullptr) return nullptr;
  if (auto* frame = qobject_cast<DeviceDspManager*>(body)) return frame;
  return body->findChild<DeviceDspManager*>();
}

}  // namespace

std::function<QWidget*(DeviceManagerScreen&, const DeviceManagerStateLoaded&)> deviceEditorBody() {
  return [](DeviceManagerScreen& screen, const DeviceManagerStateLoaded& loaded) -> QWidget* {
    // A READ, WRITE, LOAD or RESET replaces the frame: the new one opens where the user was.
    const DeviceDspManager* previous = shownFrame(screen);
    const int scrolled = previous != nullptr ? previous->scrollPosition() : 0;
    auto* frame = new DeviceDspManager(loaded.device, loaded.channelPlans, loaded.cfgVersions,
                                       screen.flavor(), screen);
    if (scrolled > 0) frame->restoreScroll(scrolled);
    // Each detail screen's change is one undo step; undo and redo redraw the frame.
    frame->setEditListener([&screen](const std::string& name, const OrvDeviceDsp& before) {
      screen.recordEdit(name, before);
    });
    QObject::connect(&screen, &DeviceManagerScreen::modelReplaced, frame,
                     &DeviceDspManager::refreshSlotsList);
    FilterMapWidget* map = frame->filterMap();
    map->setCompared(screen.comparedModel());
    QObject::connect(&screen, &DeviceManagerScreen::comparedModelChanged, map,
                     &FilterMapWidget::setCompared);
    return frame;
  };
}

}  // namespace ixa::ui
