#pragma once
// Failures of the USB link that reach the caller of a command.
#include <stdexcept>
#include <string>

namespace ixa {

// Finding, opening or configuring the device failed; the message says which and names the device.
class UsbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bulk read failed; what() is the library's error name (for example "LIBUSB_ERROR_TIMEOUT").
class UsbTransferError : public UsbError {
 public:
  using UsbError::UsbError;
};

}  // namespace ixa
