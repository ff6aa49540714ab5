#pragma once
// One USB device as the enumeration found it.
#include <cstdint>
#include <string>

namespace ixa {

struct UsbDeviceRecord {
  std::string address;  // decimal bus address
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint8_t configurationCount =
      0;  // all three numbers are 0 when the descriptor was unreadable

  // "address=2 vid=1240 pid=291 configs=1", the form of the log lines.
  std::string toString() const;
  bool operator==(const UsbDeviceRecord&) const = default;
};

}  // namespace ixa
