#include "platform/nfc/serial_worker.h"

#include <utility>

namespace ixa {

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // Dropped once the thread is gone and outside the lock: a capture's destructor may post.
  std::deque<std::function<void()>> dropped;
  {
    const std::scoped_lock lock(mutex_);
    dropped.swap(tasks_);
  }
}

void SerialWorker::post(std::function<void()> task) {
  {
    const std::scoped_lock lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void SerialWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    task = nullptr;  // its captures go on this thread, outside the lock
    lock.lock();
  }
}

}  // namespace ixa
