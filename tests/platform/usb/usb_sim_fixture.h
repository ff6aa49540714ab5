#pragma once
// Shared set-up of the simulated-programmer tests: a clean USB state, captured log lines and a
// helper that runs one command to its end on a headless loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/libusb_transport.h"
#include "platform/usb/usb_command_runner.h"
#include "usb/usb_command.h"
#include "usb/usb_utils.h"
#include "support/captured_log.h"
#include "utils/debug_console.h"
#include "utils/event_loop.h"

namespace ixa::sim {

using testing_support::CapturedLog;

// The libusb transport, with a record of the calls the command made ("open", "claim", "in",
// "out", "release", "close", ...). umockdev does not tell the device when it is closed; this does.
class RecordingTransport final : public UsbTransport {
 public:
  using Calls = std::vector<std::string>;
  explicit RecordingTransport(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}

  UsbOpenOutcome open(std::uint16_t vendorId, std::uint16_t productId) override {
    note("open");
    return real_.open(vendorId, productId);
  }
  std::vector<UsbInterfaceSetting> configuration() override {
    note("configuration");
    return real_.configuration();
  }
  int claimInterface(int number) override {
    note("claim");
    return real_.claimInterface(number);
  }
  int releaseInterface(int number) override {
    note("release");
    return real_.releaseInterface(number);
  }
  void close() override {
    note("close");
    real_.close();
  }
  int bulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> bytes,
              std::chrono::milliseconds timeout) override {
    note("out");
    return real_.bulkOut(endpoint, bytes, timeout);
  }
  std::vector<std::uint8_t> bulkIn(std::uint8_t endpoint, std::size_t length,
                                   std::chrono::milliseconds timeout) override {
    note("in");
    return real_.bulkIn(endpoint, length, timeout);
  }
  std::string errorName(int code) const override { return real_.errorName(code); }

 private:
  void note(const char* call) {
    const std::scoped_lock lock(mutex_);
    calls_->push_back(call);
  }
  std::mutex mutex_;
  std::shared_ptr<Calls> calls_;
  LibusbTransport real_;
};

class UsbSimTest : public testing::Test {
 protected:
  void SetUp() override {
    orvDeviceUsbList().clear();
    usbDeviceList().reset();
  }
  void TearDown() override {
    orvDeviceUsbList().clear();
    usbDeviceList().reset();
  }

  // Enumerates and registers the catalogue model `pid` as the browser does, with its attach test.
  OrvDeviceUsb& registerModel(std::int64_t pid, const std::string& name = "DSP USB") {
    OrvUsbInitialize();
    OrvDeviceUsb entry{name, kOrvUsbVendorId, pid, false};
    entry.attached = orvUsbCheckIfAttached(entry);
    orvDeviceUsbList().push_back(entry);
    return orvDeviceUsbList().back();
  }

  // Starts the command and runs the loop until its result arrives.
  UsbCommandResult run(UsbCommandRunner& runner, std::int64_t pid, const OrvUsbCmd& command,
                       std::vector<std::uint8_t> data = {0}) {
    std::optional<UsbCommandResult> result;
    runner.orvUsbDoSomething(pid, command, std::move(data), loop.poster(),
                             [&](UsbCommandResult r) { result = std::move(r); });
    const bool arrived =
        loop.runUntil([&] { return result.has_value(); }, std::chrono::seconds(30));
    EXPECT_TRUE(arrived) << "no result within 30 s";
    return result.value_or(UsbCommandResult{{}, "no result"});
  }

  // A runner whose transports record their calls into `calls`.
  UsbCommandRunner::TransportFactory recording() {
    return [this] { return std::make_unique<RecordingTransport>(calls); };
  }
  // The recorded calls after the last transfer: what the command did to end.
  std::vector<std::string> closingCalls() const {
    std::vector<std::string> tail;
    for (auto it = calls->rbegin(); it != calls->rend() && *it != "in" && *it != "out"; ++it) {
      tail.insert(tail.begin(), *it);
    }
    return tail;
  }

  CapturedLog log;
  EventLoop loop;
  std::shared_ptr<RecordingTransport::Calls> calls = std::make_shared<RecordingTransport::Calls>();
};

}  // namespace ixa::sim
