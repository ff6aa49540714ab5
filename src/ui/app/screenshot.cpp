#include "ui/app/screenshot.h"

#include <QPixmap>
#include <QTimer>
#include <memory>

#include "ui/app/app.h"
#include "ui/app/settled_paint_watch.h"
#include "ui/navigation/page.h"

namespace ixa::ui {

QString saveWindowPicture(App& app, const QString& path) {
  const QPixmap picture = app.grab();
  if (!picture.save(path, "PNG")) return QStringLiteral("cannot write %1").arg(path);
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
  QObject::connect(deadline, &QTimer::timeout, watch, [finish] {
    finish(QStringLiteral("the page did not finish loading in time"));
  });
  deadline->start(timeout);
}

}  // namespace ixa::ui
