#include "platform/qt_poster.h"

#include <QMetaObject>
#include <QPointer>

namespace ixa {

PostFn qtPoster(QObject* context) {
  return [guard = QPointer<QObject>(context)](Task task) {
    if (guard.isNull()) return;
    QMetaObject::invokeMethod(guard.data(), std::move(task), Qt::QueuedConnection);
  };
}

}  // namespace ixa
