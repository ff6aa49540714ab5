#include "ui/screens/device_editor/open_editor.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_manager/device_manager_screen.h"

namespace ixa::ui {
namespace {

// One preparation, driven by the screen's settledChanged signal and the LOAD's notice; it ends
// exactly once (done, then it deletes itself).
class EditorPreparation final : public QObject {
 public:
  EditorPreparation(App& app, std::optional<std::string> loadPath,
                    std::optional<EditorTarget> target, std::chrono::milliseconds timeout,
                    std::function<void(bool ok, const QString& message)> done)
      : QObject(&app),
        loadPath_(std::move(loadPath)),
        target_(std::move(target)),
        done_(std::move(done)) {
    screen_ = qobject_cast<DeviceManagerScreen*>(app.navigator().top());
    if (screen_.isNull()) {
      finishLater(false, QStringLiteral("no device screen is open"));
      return;
    }
    // A screen that has shown nothing yet loads the file first: one model drawn, not two.
    if (loadPath_ && screen_->loadConfigurationFileFirst(*loadPath_))
      loadPressed_ = loadedFirst_ = true;
    connect(screen_.data(), &Page::settledChanged, this, [this] { step(); });
    // A refused LOAD leaves the screen as it was: only its notice tells.
    noticeListener_ =
        screen_->deviceManagerBloc().listenNotices([this](const DeviceManagerNotice& notice) {
          if (loadPressed_ && notice.failed()) {
            finish(false, QStringLiteral("the configuration was not loaded: %1")
                              .arg(QString::fromStdString(notice.error)));
          }
        });
    QTimer::singleShot(timeout, this, [this] {
      finish(false, QStringLiteral("the device editor did not show the model in time"));
    });
    QMetaObject::invokeMethod(
        this, [this] { step(); }, Qt::QueuedConnection);
  }

  ~EditorPreparation() override {
    if (!screen_.isNull() && noticeListener_ != 0)
      screen_->deviceManagerBloc().unlistenNotices(noticeListener_);
  }

 private:
  void step() {
    if (finished_ || screen_.isNull() || !screen_->settled()) return;
    if (const QString failure = screen_->failure(); !failure.isEmpty()) {
      finish(false, loadPressed_
                        ? QStringLiteral("the configuration was not loaded: %1").arg(failure)
                        : failure);
      return;
    }
    auto* frame = qobject_cast<DeviceDspManager*>(screen_->body());
    if (frame == nullptr) return;
    if (loadPath_ && !loadPressed_) {
      loadPressed_ = true;
      firstFrame_ = frame;
      screen_->loadConfigurationFile(*loadPath_);
      return;
    }
    // With a configuration, the frame that replaces the first one is awaited; loaded first,
    // the frame of the file's model (a refused file's notice ends the wait).
    if (loadPath_ && frame == firstFrame_.data()) return;
    if (loadedFirst_ && screen_->shownFile() != QString::fromStdString(*loadPath_)) return;
    if (target_ && !frame->open(*target_)) {
      finish(false, QStringLiteral("the device has no such record to open"));
      return;
    }
    finish(true, {});
  }

  void finishLater(bool ok, const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, ok, message] { finish(ok, message); }, Qt::QueuedConnection);
  }

  void finish(bool ok, const QString& message) {
    if (finished_) return;
    finished_ = true;
    deleteLater();
    done_(ok, message);
  }

  std::optional<std::string> loadPath_;
  std::optional<EditorTarget> target_;
  std::function<void(bool, const QString&)> done_;
  QPointer<DeviceManagerScreen> screen_;
  QPointer<DeviceDspManager> firstFrame_;
  int noticeListener_ = 0;
  bool loadPressed_ = false;
  bool loadedFirst_ = false;  // the screen loads the file before it draws a model
  bool finished_ = false;
};

}  // namespace

void prepareEditorWhenSettled(App& app, std::optional<std::string> loadPath,
                              std::optional<EditorTarget> target, std::chrono::milliseconds timeout,
                              std::function<void(bool ok, const QString& message)> done) {
  new EditorPreparation(app, std::move(loadPath), std::move(target), timeout, std::move(done));
}

}  // namespace ixa::ui
