#include "platform/qt_poster.h"

#include <QMetaObject>
#include <memory>
#include <mutex>

namespace ixa {
namespace {

// Whether the context still stands. It is cleared under the lock by the context's `destroyed`
// signal, which Qt emits before it drops the object's pending events; a post holds the lock, so
// it either lands before that (and is dropped with the events) or sees the context gone.
struct ContextGate {
  std::mutex mutex;
  QObject* context = nullptr;
};

}  // namespace

PostFn qtPoster(QObject* context) {
  auto gate = std::make_shared<ContextGate>();
  gate->context = context;
  if (context != nullptr) {
    QObject::connect(context, &QObject::destroyed, [gate] {
      const std::scoped_lock lock(gate->mutex);
      gate->context = nullptr;
    });
  }
  return [gate](Task task) {
    const std::scoped_lock lock(gate->mutex);
    if (gate->context == nullptr) return;
    QMetaObject::invokeMethod(gate->context, std::move(task), Qt::QueuedConnection);
  };
}

}  // namespace ixa
