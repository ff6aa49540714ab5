#pragma once
// Timers for a headless event loop (the command-line tool, the tests): each task is posted to the
// loop once its delay has passed, by a timer thread that waits on a clock, never in the loop.
// Destroying the poster drops the tasks not yet due.
//
// Thread guarantees: the timer thread starts once every member is in place and only posts through
// `post`; the destructor joins it before any member goes away, so nothing is posted once the
// destructor returns (`post` must stay callable until then). postDelayed() is thread-safe.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "nfc/nfc_timers.h"
#include "utils/event_loop.h"

namespace ixa {

class DelayedPoster final {
 public:
  explicit DelayedPoster(PostFn post);
  ~DelayedPoster();
  DelayedPoster(const DelayedPoster&) = delete;
  DelayedPoster& operator=(const DelayedPoster&) = delete;

  void postDelayed(std::chrono::milliseconds delay, Task task);
  // A PostDelayedFn bound to this poster (which must outlive it).
  PostDelayedFn function();

 private:
  void run();

  const PostFn post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::chrono::steady_clock::time_point, Task> due_;
  bool stopping_ = false;
  std::thread thread_;  // last: started after the members above, joined before they go
};

}  // namespace ixa
