/*
 * Keeps delayed tasks in a map ordered by due time and then sequence number, and hands them to
 * post_ as the clock moves.
 */
#include "nfc/virtual_timers.h"

namespace ixa {

VirtualTimers::VirtualTimers(PostFn post) : post_(std::move(post)) {}

PostDelayedFn VirtualTimers::poster() {
  return
      [this](std::chrono::milliseconds delay, Task task) { postDelayed(delay, std::move(task)); };
}

void VirtualTimers::postDelayed(std::chrono::milliseconds delay, Task task) {
  if (delay < std::chrono::milliseconds(0)) delay = std::chrono::milliseconds(0);
  tasks_.emplace(std::make_pair(now_ + delay, sequence_++), std::move(task));
}

void VirtualTimers::advance(std::chrono::milliseconds by) {
  now_ += by;
  while (!tasks_.empty() && tasks_.begin()->first.first <= now_) {
    // The task is taken out of the map before posting, so post_ may set further timers without
    // disturbing this loop.
    Task task = std::move(tasks_.begin()->second);
    tasks_.erase(tasks_.begin());
    post_(std::move(task));
  }
}

bool VirtualTimers::advanceToNext() {
  if (tasks_.empty()) return false;
  advance(tasks_.begin()->first.first - now_);
  return true;
}

}  // namespace ixa
