#include "ui/app/screenshot.h"

#include <QPixmap>
#include <QTimer>
#include <memory>

#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page.h"

namespace ixa::ui {

void saveScreenshotWhenSettled(App& app, const QString& path, std::chrono::milliseconds timeout,
                               std::function<void(bool ok, const QString& message)> done) {
  auto* timer = new QTimer(&app);
  timer->setInterval(50);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Two ticks after settling, so the last layout and paint have happened.
  auto settledTicks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, &app,
                   [&app, timer, path, deadline, settledTicks, done] {
                     const Page* page = app.navigator().top();
                     const bool settled = page != nullptr && page->settled();
                     if (settled) ++*settledTicks;
                     if (*settledTicks < 2 && std::chrono::steady_clock::now() < deadline) return;
                     timer->stop();
                     timer->deleteLater();
                     if (!settled) {
                       done(false, QStringLiteral("the page did not finish loading in time"));
                       return;
                     }
                     const QPixmap picture = app.grab();
                     if (!picture.save(path, "PNG")) {
                       done(false, QStringLiteral("cannot write %1").arg(path));
                       return;
                     }
                     done(true, path);
                   });
  timer->start();
}

}  // namespace ixa::ui
