/*
 * Takes a command from the caller's thread to the device and its result back. The target is
 * resolved at once on the calling thread, then a job holding copies of everything it needs goes
 * into jobs_, where workerLoop picks it up. The job opens a fresh transport, runs the command and
 * hands the result to deliver(). mutex_ guards jobs_ and stopping_, and wake_ tells the worker
 * that either has changed.
 */
#include "platform/usb/usb_command_runner.h"

#include <exception>
#include <optional>
#include <utility>

#include "models/orv_device.h"
#include "platform/usb/libusb_transport.h"
#include "usb/usb_transport.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

UsbCommandResult failure(const OrvUsbCmd& command, const std::string& what) {
  logError("[USB COMMAND][" + command.name + "] failed: " + what, "usb_utils");
  UsbCommandResult result;
  result.error = what;
  return result;
}

// The lambda is mutable so that the result can be moved on into done; in a const one the move
// would silently copy.
void deliver(const PostFn& post, const UsbCommandRunner::ResultFn& done, UsbCommandResult result) {
  post([done, result = std::move(result)]() mutable { done(std::move(result)); });
}

}  // namespace

UsbCommandRunner::UsbCommandRunner()
    : UsbCommandRunner([] { return std::make_unique<LibusbTransport>(); }) {}

UsbCommandRunner::UsbCommandRunner(TransportFactory makeTransport)
    : makeTransport_(std::move(makeTransport)), worker_([this] { workerLoop(); }) {}

UsbCommandRunner::~UsbCommandRunner() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  // Notified after the lock is released, so the woken worker can take the mutex straight away.
  wake_.notify_all();
  worker_.join();
}

UsbCommandRunner& UsbCommandRunner::instance() {
  static UsbCommandRunner runner;
  return runner;
}

void UsbCommandRunner::orvUsbDoSomething(std::int64_t deviceId, const OrvUsbCmd& command,
                                         std::vector<std::uint8_t> data, PostFn post,
                                         ResultFn done) {
  std::optional<UsbCommandTarget> target;
  // Resolving reads the process-wide lists, so it must happen here and not inside the job.
  try {
    target = usbResolveCommandTarget(deviceId, command);
  } catch (const std::exception& e) {
    deliver(post, done, failure(command, e.what()));
    return;
  }
  if (!target) {
    // No target without an exception is not a failure: done gets a default result and nothing is
    // queued.
    deliver(post, done, {});
    return;
  }
  // Captured by value, since the caller's references may be gone when the worker gets here.
  auto job = [this, target = std::move(*target), command, data = std::move(data), post, done] {
    UsbCommandResult result;
    try {
      // The transport lives only inside this try block, so it is destroyed before the result is
      // posted.
      const std::unique_ptr<UsbTransport> transport = makeTransport_();
      result.bytes = usbRunCommand(*transport, target, command, data);
    } catch (const std::exception& e) {
      result = failure(command, e.what());
    } catch (...) {
      // An exception leaving the worker's function would end the process, so unknown types are
      // caught too.
      result = failure(command, "unknown error");
    }
    deliver(post, done, std::move(result));
  };
  {
    std::unique_lock lock(mutex_);
    // Checked under the same lock that the destructor takes to set stopping_, so no job slips into
    // the queue after the worker has seen it empty and left.
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      lock.unlock();
      wake_.notify_one();
      return;
    }
  }
  deliver(post, done, failure(command, "the USB link is shutting down"));
}

void UsbCommandRunner::workerLoop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      // The condition is tested before sleeping, so a job queued while the worker was busy is not
      // missed.
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to do
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run without the lock, so other threads can queue commands during a slow transfer.
    job();
  }
}

UsbCommandFn usbCommandFn(UsbCommandRunner& runner, PostFn post) {
  // The runner is held by reference and must outlive the returned function; post is kept and
  // copied for each call, as the function may be called many times.
  return [&runner, post = std::move(post)](std::int64_t deviceId, const OrvUsbCmd& command,
                                           std::vector<std::uint8_t> data,
                                           std::function<void(UsbCommandResult)> done) {
    runner.orvUsbDoSomething(deviceId, command, std::move(data), post, std::move(done));
  };
}

void orvUsbDoSomething(const OrvDevice& device, const OrvUsbCmd& command,
                       std::vector<std::uint8_t> data, PostFn post,
                       UsbCommandRunner::ResultFn done) {
  UsbCommandRunner::instance().orvUsbDoSomething(device.deviceId, command, std::move(data),
                                                 std::move(post), std::move(done));
}

}  // namespace ixa
