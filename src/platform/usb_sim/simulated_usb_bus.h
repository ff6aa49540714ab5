#pragma once
// The simulated USB bus of a test process: one umockdev testbed for the whole process.
//
// libusb's default context discovers devices once and then follows uevents, so the testbed has
// to exist before anything starts libusb, and devices come and go through uevents on this one
// testbed. The process must run under umockdev-wrapper (reexecUnderUmockdev does that).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace ixa::sim {

class SimulatedUsbBus final {
 public:
  // Creates the testbed on first use. Throws std::runtime_error outside umockdev-wrapper.
  static SimulatedUsbBus& instance();

  UMockdevTestbed* testbed() const { return testbed_; }
  // Ends the testbed and removes its temporary folder (umockdev.XXXXXX); the bus is unusable
  // afterwards. For a process that ends: the demo host leaves nothing behind.
  void removeTestbed();
  // A device number not used before in this process (bus 1).
  int nextDeviceNumber();

  // Polls libusb's device list until `listed` tells whether bus 1 / `deviceNumber` is present.
  // Answers whether that happened before the timeout.
  bool waitUntilListed(int deviceNumber, bool listed,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  SimulatedUsbBus(const SimulatedUsbBus&) = delete;
  SimulatedUsbBus& operator=(const SimulatedUsbBus&) = delete;

 private:
  SimulatedUsbBus();
  UMockdevTestbed* testbed_ = nullptr;
  int nextDeviceNumber_ = 2;
};

// True when the umockdev preload library is active in this process.
bool underUmockdev();
// Restarts the program under umockdev-wrapper when it is not already; returns only when it is.
void reexecUnderUmockdev(int argc, char** argv);

// Calls `done` every few milliseconds until it answers true or the timeout passes.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace ixa::sim
