#pragma once
// A small event loop for headless use (the command-line tool and the tests).
// In the program the logic objects post to Qt's loop instead; both are a PostFn.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace ixa {

using Task = std::function<void()>;
using PostFn = std::function<void(Task)>;

class EventLoop final {
 public:
  EventLoop() = default;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Thread-safe: worker threads post their results here.
  void post(Task task);
  PostFn poster();

  // Runs tasks until none is queued. Returns how many ran.
  std::size_t runUntilIdle();
  // Runs tasks (waiting for posts from other threads) until done() is true or the timeout passes.
  // Returns done() at the end.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  bool runOne(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
};

}  // namespace ixa
