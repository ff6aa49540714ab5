#pragma once
// The USB library's view of the bus: start-up and the list of attached devices.
// The libusb implementation lives in platform/usb; tests use fake buses.
#include <vector>

#include "usb/usb_device_record.h"

namespace ixa {

class UsbEnumerator {
 public:
  virtual ~UsbEnumerator() = default;
  // Starts the library on its default context; safe to call more than once. Throws UsbError with
  // the library's reason when it cannot start (each call, with the same reason).
  virtual void initialize() = 0;
  // The attached devices in the library's order; an empty list when the library cannot list them
  // or did not start.
  virtual std::vector<UsbDeviceRecord> enumerate() = 0;
};

}  // namespace ixa
