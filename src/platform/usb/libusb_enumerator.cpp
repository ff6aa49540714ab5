/*
 * Starts libusb's default context and turns its device list into plain records. The start-up and
 * enumerate() both go through libusbInitDefaultContext, so whichever comes first does the start
 * and the other reuses its result. initialize() throws on a failed start, while enumerate()
 * answers an empty list.
 */
#include "platform/usb/libusb_enumerator.h"

#include <libusb.h>

#include <mutex>
#include <string>

#include "usb/usb_error.h"
#include "usb/usb_utils.h"

namespace ixa {

int libusbInitDefaultContext() {
  static std::once_flag once;
  static int result = 0;
  // Concurrent first callers wait here until the start has finished. A failed start is not
  // retried: later calls return the same stored code.
  std::call_once(once, [] { result = libusb_init(nullptr); });
  return result;
}

std::string libusbStartFailure(int code) {
  return std::string(libusb_strerror(code)) + " (" + libusb_error_name(code) + ")";
}

void LibusbEnumerator::initialize() {
  if (const int code = libusbInitDefaultContext(); code != LIBUSB_SUCCESS) {
    throw UsbError(libusbStartFailure(code));
  }
}

std::vector<UsbDeviceRecord> LibusbEnumerator::enumerate() {
  // Without a started default context every libusb call would dereference a null one.
  if (libusbInitDefaultContext() != LIBUSB_SUCCESS) return {};
  libusb_device** devices = nullptr;
  const ssize_t count = libusb_get_device_list(nullptr, &devices);
  if (count < 0) return {};
  std::vector<UsbDeviceRecord> records;
  records.reserve(static_cast<std::size_t>(count));
  // The list ends with a null entry.
  for (libusb_device** device = devices; *device != nullptr; ++device) {
    UsbDeviceRecord record;
    record.address = std::to_string(libusb_get_device_address(*device));
    libusb_device_descriptor descriptor{};
    // A device whose descriptor cannot be read is still listed, with its address alone.
    if (libusb_get_device_descriptor(*device, &descriptor) == LIBUSB_SUCCESS) {
      record.vendorId = descriptor.idVendor;
      record.productId = descriptor.idProduct;
      record.configurationCount = descriptor.bNumConfigurations;
    }
    records.push_back(std::move(record));
  }
  // The 1 also drops the list's reference on each device; the records hold copies, so they stay
  // valid.
  libusb_free_device_list(devices, 1);
  return records;
}

UsbEnumerator& libusbEnumerator() {
  static LibusbEnumerator enumerator;
  return enumerator;
}

void OrvUsbInitialize() { OrvUsbInitialize(libusbEnumerator()); }

}  // namespace ixa
