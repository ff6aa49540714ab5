#include "ui/app/screenshot.h"

#include <QBackingStore>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <memory>

#include "ui/app/app.h"
#include "ui/app/settled_paint_watch.h"
#include "ui/navigation/page.h"

namespace ixa::ui {

QImage shownPicture(App& app) {
  // Raster platforms (offscreen, X11, Wayland's shared memory) keep the window's pixels in an
  // image; the paint passes keep it whole. Other stores: the window rendered once more.
  if (QBackingStore* store = app.backingStore(); store != nullptr) {
    const QPaintDevice* device = store->paintDevice();
    if (device != nullptr && device->devType() == QInternal::Image) {
      const auto* image = static_cast<const QImage*>(device);
      if (image->size() == app.size() * app.devicePixelRatio()) return image->copy();
    }
  }
  return app.grab().toImage();
}

QString saveWindowPicture(App& app, const QString& path) {
  if (!shownPicture(app).save(path, "PNG")) return QStringLiteral("cannot write %1").arg(path);
  return {};
}

void saveScreenshotWhenSettled(App& app, const QString& path, std::chrono::milliseconds timeout,
                               std::function<void(bool ok, const QString& message)> done) {
  auto* watch = new SettledPaintWatch(app);
  auto* deadline = new QTimer(watch);
  deadline->setSingleShot(true);
  // Both ends go through here once: the watch (and the deadline with it) goes away.
  const auto finish = [&app, watch, path, done](const QString& problem) {
    watch->disconnect();
    watch->deleteLater();
    if (const QString failed = saveWindowPicture(app, path); !failed.isEmpty()) {
      done(false, failed);
      return;
    }
    if (!problem.isEmpty()) {
      done(false, problem);
      return;
    }
    done(true, path);
  };
  QObject::connect(watch, &SettledPaintWatch::settledAndPainted, watch,
                   [finish, deadline](Page* page) {
                     deadline->stop();
                     finish(page->failure());
                   });
  QObject::connect(deadline, &QTimer::timeout, watch,
                   [finish] { finish(QStringLiteral("the page did not finish loading in time")); });
  deadline->start(timeout);
}

}  // namespace ixa::ui
