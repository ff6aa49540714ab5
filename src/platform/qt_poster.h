#pragma once
// Posts work to the Qt event loop of a context object's thread (the UI thread).
#include <QObject>

#include "utils/event_loop.h"

namespace ixa {

// Tasks posted after `context` is destroyed are dropped.
PostFn qtPoster(QObject* context);

}  // namespace ixa
