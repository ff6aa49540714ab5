#pragma once
// One USB device kind of the catalogue and whether its programmer was found attached.
#include <cstdint>
#include <string>

namespace ixa {

// The maker's vendor id: a device with any other vendor id is never one of ours.
inline constexpr std::int64_t kOrvUsbVendorId = 0x04D8;

struct OrvDeviceUsb {
  std::string name;
  std::int64_t vid = kOrvUsbVendorId;
  std::int64_t pid = 0;   // the catalogue deviceId
  bool attached = false;  // answer of the last attach test

  bool operator==(const OrvDeviceUsb&) const = default;
};

}  // namespace ixa
