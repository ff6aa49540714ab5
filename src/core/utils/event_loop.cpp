/*
 * Queues tasks from any thread under a mutex and runs them in posting order on the thread that
 * calls runUntilIdle or runUntil.
 */
#include "utils/event_loop.h"

namespace ixa {

void EventLoop::post(Task task) {
  {
    const std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

// The returned function captures this, so the loop must outlive it.
PostFn EventLoop::poster() {
  return [this](Task t) { post(std::move(t)); };
}

bool EventLoop::runOne(std::unique_lock<std::mutex>& lock) {
  if (tasks_.empty()) return false;
  Task task = std::move(tasks_.front());
  tasks_.pop_front();
  // The task runs unlocked so that it can itself post; holding the mutex here would deadlock.
  lock.unlock();
  task();
  lock.lock();
  return true;
}

std::size_t EventLoop::runUntilIdle() {
  std::unique_lock lock(mutex_);
  std::size_t count = 0;
  while (runOne(lock)) ++count;
  return count;
}

bool EventLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  for (;;) {
    while (runOne(lock)) {
    }
    lock.unlock();
    const bool finished = done();
    lock.lock();
    if (finished) return true;
    if (wake_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) continue;
    lock.unlock();
    // The wait timed out with an empty queue; one last check catches a condition met meanwhile.
    return done();
  }
}

}  // namespace ixa
