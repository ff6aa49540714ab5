/*
 * Carries one USB conversation through a single libusb handle. open() looks for the device by its
 * ids and sets handle_; the configuration, claim, release and bulk calls then work on it until
 * close() resets it to null. Without an open device, configuration() and bulkIn() throw, while the
 * calls that answer an int return LIBUSB_ERROR_NO_DEVICE.
 */
#include "platform/usb/libusb_transport.h"

#include <libusb.h>

#include "platform/usb/libusb_enumerator.h"
#include "usb/usb_error.h"

namespace ixa {
namespace {

// libusb reads a timeout of 0 as no limit, so zero and negative values become 1 ms: 0 gives 1, 250
// stays 250.
unsigned int timeoutMs(std::chrono::milliseconds timeout) {
  return timeout.count() <= 0 ? 1u : static_cast<unsigned int>(timeout.count());
}

// A device that vanishes between listing and opening counts as not found, the same as one that was
// never listed.
UsbOpenOutcome outcomeOf(int code) {
  switch (code) {
    case LIBUSB_SUCCESS:
      return UsbOpenOutcome::Opened;
    case LIBUSB_ERROR_ACCESS:
      return UsbOpenOutcome::NoPermission;
    case LIBUSB_ERROR_NO_DEVICE:
    case LIBUSB_ERROR_NOT_FOUND:
      return UsbOpenOutcome::NotFound;
    default:
      return UsbOpenOutcome::Failed;
  }
}

}  // namespace

// The result is dropped because a constructor has no way to return it; open() asks again and
// reports Failed.
LibusbTransport::LibusbTransport() { (void)libusbInitDefaultContext(); }

LibusbTransport::~LibusbTransport() { close(); }

UsbOpenOutcome LibusbTransport::open(std::uint16_t vendorId, std::uint16_t productId) {
  // Reopening must release the earlier handle first, or the assignment below would leak it.
  close();
  if (libusbInitDefaultContext() != LIBUSB_SUCCESS) return UsbOpenOutcome::Failed;
  libusb_device** devices = nullptr;
  const ssize_t count = libusb_get_device_list(nullptr, &devices);
  if (count < 0) return UsbOpenOutcome::Failed;
  // This stands when no listed device matches, and outcomeOf turns it into NotFound.
  int result = LIBUSB_ERROR_NOT_FOUND;
  for (libusb_device** device = devices; *device != nullptr; ++device) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(*device, &descriptor) != LIBUSB_SUCCESS) continue;
    if (descriptor.idVendor != vendorId || descriptor.idProduct != productId) continue;
    result = libusb_open(*device, &handle_);
    // Only the first match is tried, even when opening it fails; a second device with the same ids
    // is not reached.
    break;
  }
  // An opened handle keeps its own reference to the device, so the list can go with its
  // references.
  libusb_free_device_list(devices, 1);
  if (result != LIBUSB_SUCCESS) handle_ = nullptr;
  return outcomeOf(result);
}

std::vector<UsbInterfaceSetting> LibusbTransport::configuration() {
  if (handle_ == nullptr) throw UsbError("no USB device is open");
  libusb_config_descriptor* config = nullptr;
  // Index 0 asks for the device's first configuration, whichever one is active.
  const int result = libusb_get_config_descriptor(libusb_get_device(handle_), 0, &config);
  if (result != LIBUSB_SUCCESS) {
    throw UsbError(std::string("reading the configuration descriptor failed: ") +
                   libusb_error_name(result));
  }
  std::vector<UsbInterfaceSetting> interfaces;
  for (int i = 0; i < config->bNumInterfaces; ++i) {
    const libusb_interface& interface = config->interface[i];
    // Each alternate setting becomes its own entry, so an interface with two of them appears twice
    // under the same interfaceNumber.
    for (int a = 0; a < interface.num_altsetting; ++a) {
      const libusb_interface_descriptor& alt = interface.altsetting[a];
      UsbInterfaceSetting setting;
      setting.interfaceNumber = alt.bInterfaceNumber;
      setting.alternateSetting = alt.bAlternateSetting;
      for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const std::uint8_t address = alt.endpoint[e].bEndpointAddress;
        setting.endpoints.push_back(
            {static_cast<std::uint8_t>(address & 0x07), static_cast<std::uint8_t>(address & 0x80)});
      }
      interfaces.push_back(std::move(setting));
    }
  }
  libusb_free_config_descriptor(config);
  return interfaces;
}

int LibusbTransport::claimInterface(int interfaceNumber) {
  if (handle_ == nullptr) return LIBUSB_ERROR_NO_DEVICE;
  return libusb_claim_interface(handle_, interfaceNumber);
}

int LibusbTransport::releaseInterface(int interfaceNumber) {
  if (handle_ == nullptr) return LIBUSB_ERROR_NO_DEVICE;
  return libusb_release_interface(handle_, interfaceNumber);
}

// Calling it again does nothing, which lets open() and the destructor call it unconditionally.
void LibusbTransport::close() {
  if (handle_ == nullptr) return;
  libusb_close(handle_);
  handle_ = nullptr;
}

int LibusbTransport::bulkOut(std::uint8_t endpointAddress, std::span<const std::uint8_t> bytes,
                             std::chrono::milliseconds timeout) {
  if (handle_ == nullptr) return LIBUSB_ERROR_NO_DEVICE;
  // libusb takes a mutable buffer even for writes; hand it a copy rather than cast const away.
  std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
  int transferred = 0;
  const int result =
      libusb_bulk_transfer(handle_, endpointAddress, buffer.data(), static_cast<int>(buffer.size()),
                           &transferred, timeoutMs(timeout));
  // A negative answer is a libusb code, any other the number of bytes sent, which may be smaller
  // than the number given.
  return result < 0 ? result : transferred;
}

std::vector<std::uint8_t> LibusbTransport::bulkIn(std::uint8_t endpointAddress, std::size_t length,
                                                  std::chrono::milliseconds timeout) {
  if (handle_ == nullptr) throw UsbTransferError(libusb_error_name(LIBUSB_ERROR_NO_DEVICE));
  std::vector<std::uint8_t> buffer(length);
  int transferred = 0;
  const int result =
      libusb_bulk_transfer(handle_, endpointAddress, buffer.data(), static_cast<int>(buffer.size()),
                           &transferred, timeoutMs(timeout));
  if (result < 0) throw UsbTransferError(libusb_error_name(result));
  // A device may send less than asked: with length 64 and 10 bytes received, the caller gets 10,
  // without the zero padding.
  buffer.resize(static_cast<std::size_t>(transferred));
  return buffer;
}

std::string LibusbTransport::errorName(int code) const { return libusb_error_name(code); }

}  // namespace ixa
