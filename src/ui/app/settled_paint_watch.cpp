#include "ui/app/settled_paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page.h"

namespace ixa::ui {

SettledPaintWatch::SettledPaintWatch(App& app) : QObject(&app), app_(app) {
  connect(&app_.navigator(), &Navigator::topChanged, this, [this](Page* page) { follow(page); });
  follow(app_.navigator().top());
}

void SettledPaintWatch::follow(Page* page) {
  disconnect(settledLink_);
  page_ = page;
  if (page != nullptr) {
    settledLink_ = connect(page, &Page::settledChanged, this, [this] { pageChanged(); });
  }
  pageChanged();
}

void SettledPaintWatch::pageChanged() {
  if (page_.isNull() || !page_->settled()) {
    QCoreApplication::instance()->removeEventFilter(this);
    awaitingPaint_ = false;
    return;
  }
  requestPaint();
}

void SettledPaintWatch::requestPaint() {
  // Paint events go to the widgets of the dirty region only (the window itself is covered by its
  // opaque pages), so the whole application's events are watched while a paint is awaited.
  if (!awaitingPaint_) QCoreApplication::instance()->installEventFilter(this);
  awaitingPaint_ = true;
  app_.update();
}

bool SettledPaintWatch::eventFilter(QObject* watched, QEvent* event) {
  // The first paint event of a widget of the window opens the pass; the others follow in the same
  // pass, so the signal goes out from the event loop once the pass is over.
  if (event->type() == QEvent::Paint && awaitingPaint_ && !emitQueued_) {
    if (auto* widget = qobject_cast<QWidget*>(watched);
        widget != nullptr && widget->window() == &app_) {
      awaitingPaint_ = false;
      emitQueued_ = true;
      QCoreApplication::instance()->removeEventFilter(this);
      QMetaObject::invokeMethod(this, &SettledPaintWatch::painted, Qt::QueuedConnection);
    }
  }
  return QObject::eventFilter(watched, event);
}

void SettledPaintWatch::painted() {
  emitQueued_ = false;
  // The page may have been replaced or unsettled while the paint was under way.
  if (page_.isNull() || page_ != app_.navigator().top() || !page_->settled()) return;
  // A body set while the pass ran is laid out, and the window painted over, only by the posted
  // requests the pass left: those run now, so that the window shows the whole page.
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  }
  if (page_.isNull() || page_ != app_.navigator().top() || !page_->settled()) return;
  Q_EMIT settledAndPainted(page_.data());
}

}  // namespace ixa::ui
