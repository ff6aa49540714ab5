#pragma once
// Timers on a virtual clock: a delayed task is posted to the loop once advance() has moved the
// clock past its due time. Tasks due at the same time are posted in the order they were set.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "nfc/nfc_timers.h"

namespace ixa {

class VirtualTimers final {
 public:
  explicit VirtualTimers(PostFn post);
  VirtualTimers(const VirtualTimers&) = delete;
  VirtualTimers& operator=(const VirtualTimers&) = delete;

  // The PostDelayedFn of these timers; it must not outlive them.
  PostDelayedFn poster();
  void postDelayed(std::chrono::milliseconds delay, Task task);

  // Moves the clock forward and posts every task that became due.
  void advance(std::chrono::milliseconds by);
  // Moves the clock to the next due task and posts it (and any due with it); false when none.
  bool advanceToNext();

  std::chrono::milliseconds now() const noexcept { return now_; }
  std::size_t pending() const noexcept { return tasks_.size(); }

 private:
  PostFn post_;
  std::chrono::milliseconds now_{0};
  std::uint64_t sequence_ = 0;
  std::map<std::pair<std::chrono::milliseconds, std::uint64_t>, Task> tasks_;
};

}  // namespace ixa
