#pragma once
// A thread that runs posted tasks one after another, in order.
//
// Thread guarantees:
// - the thread starts once every member is in place and is joined by the destructor, before any
//   member goes away;
// - the destructor runs no further task: it waits for the running one and then drops the queued
//   ones (outside the lock, so a task's captures may post here again while they go);
// - post() is thread-safe; once the destructor has begun, posted tasks are dropped, never run.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ixa {

class SerialWorker final {
 public:
  SerialWorker();
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Thread-safe.
  void post(std::function<void()> task);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;  // last: started after the members above, joined before they go
};

}  // namespace ixa
