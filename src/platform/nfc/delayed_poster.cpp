/*
 * Keeps tasks in a multimap sorted by due time: postDelayed() inserts and wakes the timer thread,
 * and run() hands each due task to post_, earliest first.
 */
#include "platform/nfc/delayed_poster.h"

namespace ixa {

DelayedPoster::DelayedPoster(PostFn post) : post_(std::move(post)), thread_([this] { run(); }) {}

DelayedPoster::~DelayedPoster() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DelayedPoster::postDelayed(std::chrono::milliseconds delay, Task task) {
  {
    const std::scoped_lock lock(mutex_);
    due_.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
  }
  // Wakes run() even while it sleeps towards a later time, since the new task may be due before
  // that.
  wake_.notify_all();
}

PostDelayedFn DelayedPoster::function() {
  return [this](std::chrono::milliseconds delay, Task task) { postDelayed(delay, std::move(task)); };
}

void DelayedPoster::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (due_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto next = due_.begin()->first;
    if (std::chrono::steady_clock::now() < next) {
      wake_.wait_until(lock, next);
      continue;
    }
    Task task = std::move(due_.begin()->second);
    due_.erase(due_.begin());
    // mutex_ is still held here, so post_ has to queue the task, not run it: a task that calls
    // postDelayed() would lock again.
    post_(std::move(task));
  }
}

}  // namespace ixa
