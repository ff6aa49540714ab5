#include "ui/screens/device_editor/open_editor.h"

#include <QTimer>

#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page.h"
#include "ui/screens/device_editor/device_dsp_manager.h"

namespace ixa::ui {

void openEditorWhenSettled(App& app, EditorTarget target, std::chrono::milliseconds timeout,
                           std::function<void(bool ok, const QString& message)> done) {
  auto* timer = new QTimer(&app);
  timer->setInterval(50);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  QObject::connect(timer, &QTimer::timeout, &app, [&app, timer, target, deadline, done] {
    Page* page = app.navigator().top();
    DeviceDspManager* frame =
        page != nullptr && page->settled() ? page->findChild<DeviceDspManager*>() : nullptr;
    if (frame == nullptr && std::chrono::steady_clock::now() < deadline) return;
    timer->stop();
    timer->deleteLater();
    if (frame == nullptr) {
      done(false, QStringLiteral("the device editor did not open in time"));
    } else if (!frame->open(target)) {
      done(false, QStringLiteral("the device has no such record to open"));
    } else {
      done(true, {});
    }
  });
  timer->start();
}

}  // namespace ixa::ui
