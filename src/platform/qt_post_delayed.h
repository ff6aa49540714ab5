#pragma once
// Timers of the logic objects on the Qt event loop: a single-shot timer per task.
#include <QObject>

#include "nfc/nfc_timers.h"

namespace ixa {

// Tasks whose delay ends after `context` is destroyed are dropped.
PostDelayedFn qtPostDelayed(QObject* context);

}  // namespace ixa
