#pragma once
// Timers of the NFC machine: a task run on the event loop once a delay has passed. In the program
// a Qt single-shot timer serves it; headless code and the tests use VirtualTimers, whose time
// moves only when told. Nothing here sleeps.
#include <chrono>
#include <functional>

#include "utils/event_loop.h"

namespace ixa {

using PostDelayedFn = std::function<void(std::chrono::milliseconds delay, Task task)>;

}  // namespace ixa
