/*
 * Keeps one umockdev testbed for the process, hands out device numbers and waits for libusb to see
 * devices come and go. The preload library has to be active first: reexecUnderUmockdev replaces
 * the process when it is not, and the constructor refuses to run without it. Waiting means polling
 * libusb's device list until it agrees or time runs out.
 */
#include "platform/usb_sim/simulated_usb_bus.h"

#include <libusb.h>
#include <umockdev.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ixa::sim {

bool underUmockdev() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload != nullptr && std::strstr(preload, "libumockdev-preload") != nullptr;
}

void reexecUnderUmockdev(int argc, char** argv) {
  // The restarted program passes here again with the library loaded, which ends the cycle.
  if (underUmockdev()) return;
  std::vector<char*> args;
  args.push_back(const_cast<char*>("umockdev-wrapper"));
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp fails, since on success it does not return.
  throw std::runtime_error("cannot start umockdev-wrapper (is umockdev installed?)");
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so even a zero timeout gets one try.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

SimulatedUsbBus& SimulatedUsbBus::instance() {
  static SimulatedUsbBus bus;
  return bus;
}

SimulatedUsbBus::SimulatedUsbBus() {
  if (!underUmockdev()) {
    throw std::runtime_error(
        "the simulated USB bus needs the process to run under umockdev-wrapper");
  }
  testbed_ = umockdev_testbed_new();
}

void SimulatedUsbBus::removeTestbed() {
  if (testbed_ == nullptr) return;
  gchar* folder = umockdev_testbed_get_root_dir(testbed_);
  const std::filesystem::path root = folder;
  g_free(folder);
  g_object_unref(testbed_);
  testbed_ = nullptr;
  // The testbed removes its folder when it is finalised; a handler thread of a device still
  // holding a reference would keep it, so the folder goes here in any case.
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

int SimulatedUsbBus::nextDeviceNumber() { return nextDeviceNumber_++; }

bool SimulatedUsbBus::waitUntilListed(int deviceNumber, bool listed,
                                      std::chrono::milliseconds timeout) const {
  // A function-local static, so libusb starts once, at the first wait, when the testbed already
  // exists.
  static const int started = libusb_init(nullptr);  // the default context stays for the whole run
  (void)started;
  const auto isListed = [deviceNumber] {
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(nullptr, &devices);
    bool found = false;
    for (ssize_t i = 0; i < count; ++i) {
      if (libusb_get_bus_number(devices[i]) == 1 &&
          libusb_get_device_address(devices[i]) == deviceNumber) {
        found = true;
      }
    }
    // A negative count is an error and leaves no list to free; the device then counts as not
    // listed.
    if (count >= 0) libusb_free_device_list(devices, 1);
    return found;
  };
  return waitUntil([&] { return isListed() == listed; }, timeout);
}

}  // namespace ixa::sim
