#pragma once
// A USB device added or removed, as the hot-plug notifier reports it.
#include <cstdint>
#include <string>

namespace ixa {

enum class UsbHotplugKind { Added, Removed };

struct UsbHotplugEvent {
  UsbHotplugKind kind = UsbHotplugKind::Added;
  int number = 0;  // the device's bus address, as the operating system passes it
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;

  // "added" or "removed": the name that the log lines show.
  std::string kindName() const { return kind == UsbHotplugKind::Added ? "added" : "removed"; }
  bool operator==(const UsbHotplugEvent&) const = default;
};

}  // namespace ixa
