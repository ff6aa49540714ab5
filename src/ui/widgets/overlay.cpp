/*
 * Keeps a widget stretched over its host: the constructor picks the host, takes its rectangle and
 * then watches its resize events to follow it. Escape or Alt+Left pressed here goes to the
 * subclass's backRequested().
 */
#include "ui/widgets/overlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>

namespace ixa::ui {

QWidget* overlayHost(QWidget* context) {
  QWidget* window = context->window();
  if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget()) {
    return main->centralWidget();
  }
  return window;
}

Overlay::Overlay(QWidget* context) : QWidget(overlayHost(context)) {
  parentWidget()->installEventFilter(this);
  setGeometry(parentWidget()->rect());
  setFocusPolicy(Qt::StrongFocus);
}

Overlay* Overlay::topmost(QWidget* host) {
  const auto overlays = host->findChildren<Overlay*>(Qt::FindDirectChildrenOnly);
  // Qt lists children in stacking order, the last raised at the end, so the backward walk meets
  // the uppermost first.
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
    if ((*it)->isVisible()) return *it;
  }
  return nullptr;
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void Overlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape ||
      (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier)) {
    // Returning without the base call leaves the event accepted, so the parent never sees the key.
    backRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ixa::ui
