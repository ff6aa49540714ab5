#pragma once
// The commands of the USB programmer protocol and the packet arithmetic of a transfer.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ixa {

inline constexpr std::size_t kUsbPacketLength = 64;
inline constexpr std::chrono::milliseconds kUsbTransferTimeout{1000};

using UsbPacket = std::array<std::uint8_t, kUsbPacketLength>;

// One command: its name selects the exchange, its packet is sent first.
struct OrvUsbCmd {
  std::string name;
  UsbPacket packet{};
  std::int64_t size = 0;  // transfer size in bytes
};

// 0x40, 100 (read the configuration), then zeros.
const UsbPacket& cmdUsbGetCfgBuffer();
// 0x40, 101 (write the configuration), then zeros.
const UsbPacket& cmdUsbSetCfgBuffer();

// "USB_CMD_READCFG", size 577.
const OrvUsbCmd& usbCmdReadCfg();
// "USB_CMD_WRITECFG", size 577.
const OrvUsbCmd& usbCmdWriteCfg();

// How a transfer of `size` bytes is cut into packets (577 -> 9 full, 1 left, 10 packets,
// 63 bytes of padding, 640 bytes in all).
struct UsbPacketPlan {
  std::size_t fullPackets = 0;
  std::size_t remainder = 0;
  std::size_t packetCount = 0;
  std::size_t padding = 0;
  std::size_t paddedLength = 0;
};
// Throws std::invalid_argument for a negative size.
UsbPacketPlan usbPacketPlan(std::int64_t size);

}  // namespace ixa
