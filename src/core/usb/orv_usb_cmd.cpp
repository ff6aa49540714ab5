/*
 * Builds each fixed command once, on first use, as a function-local static that later calls share
 * by reference, and works out how a transfer is cut into 64-byte packets.
 */
#include "usb/orv_usb_cmd.h"

#include <stdexcept>

namespace ixa {
namespace {

UsbPacket commandPacket(std::uint8_t code) {
  UsbPacket packet{};
  packet[0] = 0x40;
  packet[1] = code;
  return packet;
}

}  // namespace

const UsbPacket& cmdUsbGetCfgBuffer() {
  static const UsbPacket packet = commandPacket(100);
  return packet;
}

const UsbPacket& cmdUsbSetCfgBuffer() {
  static const UsbPacket packet = commandPacket(101);
  return packet;
}

const OrvUsbCmd& usbCmdReadCfg() {
  static const OrvUsbCmd command{"USB_CMD_READCFG", cmdUsbGetCfgBuffer(), 577};
  return command;
}

const OrvUsbCmd& usbCmdWriteCfg() {
  static const OrvUsbCmd command{"USB_CMD_WRITECFG", cmdUsbSetCfgBuffer(), 577};
  return command;
}

UsbPacketPlan usbPacketPlan(std::int64_t size) {
  // Tested before the cast, which would turn -1 into a huge unsigned count.
  if (size < 0) throw std::invalid_argument("USB transfer size " + std::to_string(size) + " < 0");
  UsbPacketPlan plan;
  const auto bytes = static_cast<std::size_t>(size);
  plan.fullPackets = bytes / kUsbPacketLength;
  plan.remainder = bytes - plan.fullPackets * kUsbPacketLength;
  // A multiple of 64 needs no extra packet: 640 gives 10 packets without padding, and 0 gives
  // none.
  plan.packetCount = plan.fullPackets + (plan.remainder > 0 ? 1 : 0);
  plan.padding = plan.remainder > 0 ? kUsbPacketLength - plan.remainder : 0;
  plan.paddedLength = bytes + plan.padding;
  return plan;
}

}  // namespace ixa
