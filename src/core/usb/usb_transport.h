#pragma once
// What a USB command needs from the USB library: one device, opened by vendor and product id.
// The libusb implementation lives in platform/usb; tests may use stand-ins.
//
// An implementation is used by one thread at a time and owns at most one open device.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ixa {

struct UsbEndpoint {
  std::uint8_t number = 0;     // bEndpointAddress AND 0x07
  std::uint8_t direction = 0;  // bEndpointAddress AND 0x80: 0 is OUT, 0x80 is IN
  bool operator==(const UsbEndpoint&) const = default;
};

// One alternate setting of one interface, with its endpoints in descriptor order.
struct UsbInterfaceSetting {
  int interfaceNumber = 0;
  int alternateSetting = 0;
  std::vector<UsbEndpoint> endpoints;
  bool operator==(const UsbInterfaceSetting&) const = default;
};

enum class UsbOpenOutcome { Opened, NotFound, NoPermission, Failed };

class UsbTransport {
 public:
  virtual ~UsbTransport() = default;

  // Opens the first device with this vendor and product id.
  virtual UsbOpenOutcome open(std::uint16_t vendorId, std::uint16_t productId) = 0;
  // The interfaces of configuration 0 of the open device, one entry per alternate setting, in
  // descriptor order. Throws UsbError when the descriptor cannot be read.
  virtual std::vector<UsbInterfaceSetting> configuration() = 0;
  // 0, or a negative library error code (see errorName).
  virtual int claimInterface(int interfaceNumber) = 0;
  virtual int releaseInterface(int interfaceNumber) = 0;
  // Closes the open device; nothing happens when none is open.
  virtual void close() = 0;

  // Bytes written, or a negative library error code.
  virtual int bulkOut(std::uint8_t endpointAddress, std::span<const std::uint8_t> bytes,
                      std::chrono::milliseconds timeout) = 0;
  // Exactly the bytes transferred (at most `length`). Throws UsbTransferError with the library's
  // error name when the read fails.
  virtual std::vector<std::uint8_t> bulkIn(std::uint8_t endpointAddress, std::size_t length,
                                           std::chrono::milliseconds timeout) = 0;

  // The library's name of an error code ("LIBUSB_ERROR_TIMEOUT").
  virtual std::string errorName(int code) const = 0;
};

}  // namespace ixa
