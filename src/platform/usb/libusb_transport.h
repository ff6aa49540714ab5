#pragma once
// The USB transport over libusb 1.0, on the default context. Owns at most one open device and
// closes it when destroyed.
#include "usb/usb_transport.h"

struct libusb_device_handle;

namespace ixa {

class LibusbTransport final : public UsbTransport {
 public:
  LibusbTransport();
  ~LibusbTransport() override;
  LibusbTransport(const LibusbTransport&) = delete;
  LibusbTransport& operator=(const LibusbTransport&) = delete;

  // Like libusb_open_device_with_vid_pid, but tells a refused permission from a missing device.
  UsbOpenOutcome open(std::uint16_t vendorId, std::uint16_t productId) override;
  std::vector<UsbInterfaceSetting> configuration() override;
  int claimInterface(int interfaceNumber) override;
  int releaseInterface(int interfaceNumber) override;
  void close() override;
  int bulkOut(std::uint8_t endpointAddress, std::span<const std::uint8_t> bytes,
              std::chrono::milliseconds timeout) override;
  std::vector<std::uint8_t> bulkIn(std::uint8_t endpointAddress, std::size_t length,
                                   std::chrono::milliseconds timeout) override;
  std::string errorName(int code) const override;

 private:
  libusb_device_handle* handle_ = nullptr;
};

}  // namespace ixa
