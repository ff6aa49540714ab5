#pragma once
// The libusb side of discovery: the default context, started once, and the device list.
#include <string>

#include "usb/usb_enumerator.h"

namespace ixa {

class LibusbEnumerator final : public UsbEnumerator {
 public:
  // libusb_init on the default context, once per process; the context is never released.
  // Throws UsbError with libusb's reason when it failed (see libusbStartFailure).
  void initialize() override;
  // libusb_get_device_list on the default context (starting it first when needed).
  std::vector<UsbDeviceRecord> enumerate() override;
};

// Starts the default context once and answers libusb_init's result of that first call. Every
// other libusb call on the default context must be skipped when it is not LIBUSB_SUCCESS.
int libusbInitDefaultContext();
// libusb's text of a failed start, e.g. "Other error (LIBUSB_ERROR_OTHER)".
std::string libusbStartFailure(int code);

// The process-wide enumerator used by start-up and by the hot-plug reactions.
UsbEnumerator& libusbEnumerator();

// Start-up of the USB link over libusb (see usb/usb_utils.h). Never throws.
void OrvUsbInitialize();

}  // namespace ixa
