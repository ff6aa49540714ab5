/*
 * Lays a ring over the widget of one window that took the focus by keyboard. An event filter on
 * the application sees the focus events, and show() and clear() move the ring, of which at most
 * one is in use. The ring is a child of its target, so it moves and disappears with it, and the
 * pointers to both turn null by themselves when Qt deletes them.
 */
#include "ui/theme/focus_ring.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/theme/theme.h"
#include "ui/widgets/overlay.h"

namespace ixa::ui {

namespace {

// The ring itself: a child laid over the whole focused widget, transparent to the mouse.
class RingWidget final : public QWidget {
 public:
  explicit RingWidget(QWidget* target) : QWidget(target) {
    setObjectName("focusRing");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->rect());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colors::kFocusRing, 3);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 3-pixel pen is centred on its path, so insetting by 1.5 keeps the whole stroke inside the
    // widget: 100 x 30 gives a path of 97 x 27.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
  }
};

}  // namespace

FocusRing::FocusRing(QWidget* window) : QObject(window), window_(window) {
  setObjectName("focusRingFollower");
  // Filtering at the application covers widgets added to the window later, with no registration of
  // their own.
  qApp->installEventFilter(this);
}

// The ring belongs to its target, not to this object, so it would stay on screen if it were not
// cleared here.
FocusRing::~FocusRing() {
  qApp->removeEventFilter(this);
  clear();
}

// A combo box counts only when editable; one that is not still gets the ring.
bool FocusRing::drawsOwnFocus(const QWidget* widget) {
  return widget->property(kOwnFocusRing).toBool() || qobject_cast<const Overlay*>(widget) ||
         qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
         (qobject_cast<const QComboBox*>(widget) &&
          static_cast<const QComboBox*>(widget)->isEditable()) ||
         widget->isWindow();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget == nullptr || window_ == nullptr || widget->window() != window_) break;
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Coming back to the window gives ActiveWindowFocusReason, so the ring dropped on leaving
      // returns only with the next keyboard move.
      if (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason ||
          reason == Qt::PopupFocusReason || drawsOwnFocus(widget)) {
        clear();
      } else {
        show(widget);
      }
      break;
    }
    case QEvent::FocusOut:
      if (watched == target_) clear();
      break;
    case QEvent::Resize:
      // No layout manages the ring, so its size is followed by hand. A move needs nothing, as its
      // position is relative to the target.
      if (watched == target_ && ring_) ring_->setGeometry(target_->rect());
      break;
    case QEvent::ChildAdded:
      // A child added later must not cover the ring.
      if (watched == target_ && ring_) ring_->raise();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void FocusRing::show(QWidget* target) {
  if (target == target_ && ring_) return;
  clear();
  target_ = target;
  ring_ = new RingWidget(target);
  ring_->raise();
  ring_->show();
}

// Hiding takes the ring away at once, while deleteLater() puts off the deletion because this can
// run in the middle of event delivery.
void FocusRing::clear() {
  if (ring_) {
    ring_->hide();
    ring_->deleteLater();
  }
  ring_ = nullptr;
  target_ = nullptr;
}

}  // namespace ixa::ui
