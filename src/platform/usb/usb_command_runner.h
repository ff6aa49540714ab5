#pragma once
// Runs USB commands off the user-interface thread so that the window never freezes.
//
// Guarantees:
// - orvUsbDoSomething copies what the command needs from the process-wide USB lists while it is
//   called (on the thread that owns them) and never reads them again;
// - commands run one at a time, in the order they were started, on one worker thread;
// - every call ends with exactly one call of `done`, through `post` (so on the caller's loop):
//   a failure of finding, opening or configuring the device comes as UsbCommandResult::error;
// - destroying the runner waits for the command in progress and the queued ones, then joins the
//   worker before any member goes away; a command started once the destructor has begun is not
//   queued: it ends at once with UsbCommandResult::error;
// - the worker is the only thread; it starts once every member is in place and touches nothing
//   of the runner's but its queue and the transport factory. Each `post` given to a command must
//   stay callable until that command's `done` was posted (the process-wide runner lives until the
//   end of the process: give it a `post` that drops tasks whose loop is gone, like qtPoster).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "flows/usb_device_flows.h"
#include "usb/orv_usb_cmd.h"
#include "usb/usb_command.h"
#include "utils/event_loop.h"

namespace ixa {

class UsbTransport;
struct OrvDevice;

class UsbCommandRunner final {
 public:
  using TransportFactory = std::function<std::unique_ptr<UsbTransport>()>;
  using ResultFn = std::function<void(UsbCommandResult)>;

  // Talks to the devices through libusb.
  UsbCommandRunner();
  // Talks through transports from `makeTransport`, called on the worker for each command that
  // gets as far as opening a device.
  explicit UsbCommandRunner(TransportFactory makeTransport);
  ~UsbCommandRunner();
  UsbCommandRunner(const UsbCommandRunner&) = delete;
  UsbCommandRunner& operator=(const UsbCommandRunner&) = delete;

  // The process-wide runner over libusb.
  static UsbCommandRunner& instance();

  // Runs `command` with the programmer of catalogue model `deviceId` (see usb/usb_command.h for
  // the result). `data` is used by the write command only.
  void orvUsbDoSomething(std::int64_t deviceId, const OrvUsbCmd& command,
                         std::vector<std::uint8_t> data, PostFn post, ResultFn done);

 private:
  void workerLoop();

  const TransportFactory makeTransport_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread worker_;  // last: started after the members above, joined before they go
};

// The seam of the USB flows over `runner`: results come back through `post`.
UsbCommandFn usbCommandFn(UsbCommandRunner& runner, PostFn post);

// The process-wide runner with the device description's deviceId.
void orvUsbDoSomething(const OrvDevice& device, const OrvUsbCmd& command,
                       std::vector<std::uint8_t> data, PostFn post,
                       UsbCommandRunner::ResultFn done);

}  // namespace ixa
