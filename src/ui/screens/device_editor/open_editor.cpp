#include "ui/screens/device_editor/open_editor.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_manager/device_manager_screen.h"

namespace ixa::ui {

void prepareEditorWhenSettled(App& app, bool load, std::optional<EditorTarget> target,
                              std::chrono::milliseconds timeout,
                              std::function<void(bool ok, const QString& message)> done) {
  auto* timer = new QTimer(&app);
  timer->setInterval(50);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The frame of the first load; with a configuration, the one that replaces it is awaited.
  struct Progress {
    bool loadPressed = false;
    QPointer<DeviceDspManager> firstFrame;
  };
  auto progress = std::make_shared<Progress>();
  QObject::connect(timer, &QTimer::timeout, &app,
                   [&app, timer, load, target, deadline, done, progress] {
                     auto* screen = qobject_cast<DeviceManagerScreen*>(app.navigator().top());
                     auto* frame = screen != nullptr && screen->settled()
                                       ? qobject_cast<DeviceDspManager*>(screen->body())
                                       : nullptr;
                     const bool late = std::chrono::steady_clock::now() >= deadline;
                     if (frame != nullptr && load && !progress->loadPressed) {
                       progress->loadPressed = true;
                       progress->firstFrame = frame;
                       screen->dispatch(BottomBarAction::Load);
                       return;
                     }
                     if (load && frame == progress->firstFrame.data()) frame = nullptr;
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
