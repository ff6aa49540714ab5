#pragma once
// Follows the PC/SC readers and their cards on a thread of its own: it waits in
// SCardGetStatusChange on every reader and on the plug-and-play notification pseudo-reader, and
// reports each change as a snapshot. When the service is absent or stops it reports so and tries
// again every second. Nothing here blocks the caller's thread.
//
// Thread guarantees: the thread starts once every member is in place; the listener is called on
// it only, one call at a time, and never again once the destructor returns: the destructor wakes
// the thread (cancelling the wait in progress) and joins it before any member goes away. The
// listener must therefore not destroy the monitor, and whatever it touches must outlive the
// monitor.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ixa {

class PcscContext;

struct PcscReaderSnapshot {
  struct Reader {
    std::string name;
    bool cardPresent = false;
    // Counts card insertions and removals, so that a card replaced between two looks is seen.
    std::uint32_t cardEvents = 0;
    bool operator==(const Reader&) const = default;
  };
  bool serviceUp = false;
  std::vector<Reader> readers;  // in the service's order
  bool operator==(const PcscReaderSnapshot&) const = default;
};

class PcscReaderMonitor final {
 public:
  // Called on the monitor's thread, once at start and after every change.
  using Listener = std::function<void(const PcscReaderSnapshot&)>;

  explicit PcscReaderMonitor(Listener listener);
  // Wakes the thread and waits for it.
  ~PcscReaderMonitor();
  PcscReaderMonitor(const PcscReaderMonitor&) = delete;
  PcscReaderMonitor& operator=(const PcscReaderMonitor&) = delete;

 private:
  void run();
  // Follows the service through one context until it goes away or the monitor stops.
  void follow(PcscContext& context);
  void report(const PcscReaderSnapshot& snapshot);

  const Listener listener_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  PcscContext* context_ = nullptr;  // the context being waited on, for cancel
  PcscReaderSnapshot last_;
  bool reported_ = false;
  std::thread thread_;  // last: started after the members above, joined before they go
};

}  // namespace ixa
