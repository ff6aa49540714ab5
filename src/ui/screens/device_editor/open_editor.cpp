#include "ui/screens/device_editor/open_editor.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_manager/device_manager_screen.h"

namespace ixa::ui {

void prepareEditorWhenSettled(App& app, std::optional<std::vector<std::uint8_t>> configuration,
                              std::optional<EditorTarget> target, std::chrono::milliseconds timeout,
                              std::function<void(bool ok, const QString& message)> done) {
  auto* timer = new QTimer(&app);
  timer->setInterval(50);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The frame of the first load; with a configuration, the one that replaces it is awaited.
  auto firstFrame = std::make_shared<QPointer<DeviceDspManager>>();
  QObject::connect(timer, &QTimer::timeout, &app,
                   [&app, timer, configuration, target, deadline, done, firstFrame] {
                     auto* screen = qobject_cast<DeviceManagerScreen*>(app.navigator().top());
                     auto* frame = screen != nullptr && screen->settled()
                                       ? qobject_cast<DeviceDspManager*>(screen->body())
                                       : nullptr;
                     const bool late = std::chrono::steady_clock::now() >= deadline;
                     if (frame != nullptr && configuration && firstFrame->isNull()) {
                       *firstFrame = frame;
                       screen->deviceManagerBloc().add(LoadDevice{
                           screen->catalogueDevice().deviceId, *configuration, screen->args()});
                       return;
                     }
                     if (configuration && frame == firstFrame->data()) frame = nullptr;
                     if (frame == nullptr && !late) return;
                     timer->stop();
                     timer->deleteLater();
                     if (frame == nullptr) {
                       done(false, QStringLiteral("the device editor did not show the model in "
                                                  "time"));
                     } else if (target && !frame->open(*target)) {
                       done(false, QStringLiteral("the device has no such record to open"));
                     } else {
                       done(true, {});
                     }
                   });
  timer->start();
}

}  // namespace ixa::ui
