#include "ui/app/screenshot.h"

#include <QBackingStore>
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <memory>

#include "services/whole_file_writer.h"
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
  // Made whole in memory, then written by the one writer: a full disk or a signal midway leaves
  // the old picture, never a cut one, and a pipe in its place is refused, never waited on.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!shownPicture(app).save(&buffer, "PNG")) {
    return QStringLiteral("cannot write %1: the picture could not be made").arg(path);
  }
  const FileWriteResult written =
      writeWholeFile(path.toStdString(), {reinterpret_cast<const std::uint8_t*>(png.constData()),
                                          static_cast<std::size_t>(png.size())});
  return written ? QString() : QString::fromStdString(written.error);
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
