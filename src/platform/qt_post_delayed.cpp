/*
 * Hands out a function that starts single-shot timers on a context object it does not keep alive.
 */
#include "platform/qt_post_delayed.h"

#include <QPointer>
#include <QTimer>

namespace ixa {

PostDelayedFn qtPostDelayed(QObject* context) {
  return [guard = QPointer<QObject>(context)](std::chrono::milliseconds delay, Task task) {
    if (guard.isNull()) return;
    QTimer::singleShot(delay, guard.data(), std::move(task));
  };
}

}  // namespace ixa
