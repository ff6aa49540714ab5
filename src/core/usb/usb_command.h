#pragma once
// One USB command from start to end: find the programmer, open it, claim its first interface,
// run the exchange that the command names, release and close.
//
// Guarantees:
// - usbResolveCommandTarget copies what the command needs from the process-wide lists (it runs
//   on the thread that owns them); usbRunCommand reads nothing process-wide, so it may run on a
//   worker thread while the lists are refreshed;
// - once opened, the device is released (when claimed) and closed on every path, errors included;
// - a write answers {1} only when the device's final acknowledgement arrived, and {0} otherwise;
// - no log line holds the bytes of an image or of a data packet (they may hold passwords): the
//   lines show lengths instead.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "usb/orv_device_usb.h"
#include "usb/orv_usb_cmd.h"
#include "usb/usb_device_record.h"

namespace ixa {

class UsbTransport;

// The catalogue entry and the enumerated device that one command talks to.
struct UsbCommandTarget {
  OrvDeviceUsb entry;
  UsbDeviceRecord device;
};

// What an asynchronous caller receives.
struct UsbCommandResult {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> error;  // set when the operation failed
  bool failed() const { return error.has_value(); }
};

// Finds the entry of orvDeviceUsbList for `deviceId` and its record in usbDeviceList.
// Absent (after logging "[NO PERMISSION]") when the entry is not attached: nothing may be opened.
// Throws UsbError when there is no such entry, no enumeration or no matching device.
std::optional<UsbCommandTarget> usbResolveCommandTarget(std::int64_t deviceId,
                                                        const OrvUsbCmd& command);

// Opens the target through `transport` and runs the command. The result: the bytes received
// (read; 640 when every packet arrived), {1} or {0} (write), the single answer (information),
// empty for a command name that is not managed. Throws UsbError when opening, reading the
// configuration, finding both endpoints or claiming the interface fails.
std::vector<std::uint8_t> usbRunCommand(UsbTransport& transport, const UsbCommandTarget& target,
                                        const OrvUsbCmd& command,
                                        std::span<const std::uint8_t> data);

// Both of the above in one call, on the calling thread. Empty when the entry is not attached.
std::vector<std::uint8_t> orvUsbDoSomething(UsbTransport& transport, std::int64_t deviceId,
                                            const OrvUsbCmd& command,
                                            std::span<const std::uint8_t> data);

}  // namespace ixa
