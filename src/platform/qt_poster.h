#pragma once
// Posts work to the Qt event loop of a context object's thread (the UI thread).
#include <QObject>

#include "utils/event_loop.h"

namespace ixa {

// The poster is safe from any thread, also while `context` is being destroyed on its own thread:
// a task posted once `context` began to go is dropped, and one posted before is dropped with the
// context's pending events; a task never runs after `context` is gone.
PostFn qtPoster(QObject* context);

}  // namespace ixa
