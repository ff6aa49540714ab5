/*
 * Pins the two configuration commands byte for byte, and the arithmetic that cuts a transfer into
 * 64-byte packets.
 */
#include "usb/orv_usb_cmd.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ixa {
namespace {

TEST(OrvUsbCmd, CommandRecordsAreByteExact) {
  // Braces zero the packet, so the comparison also requires zeros after the two bytes set here.
  UsbPacket read{};
  read[0] = 0x40;
  read[1] = 0x64;
  UsbPacket write{};
  write[0] = 0x40;
  write[1] = 0x65;

  EXPECT_EQ(usbCmdReadCfg().name, "USB_CMD_READCFG");
  EXPECT_EQ(usbCmdReadCfg().packet, read);
  EXPECT_EQ(usbCmdReadCfg().size, 577);
  EXPECT_EQ(cmdUsbGetCfgBuffer(), read);
  EXPECT_EQ(usbCmdWriteCfg().name, "USB_CMD_WRITECFG");
  EXPECT_EQ(usbCmdWriteCfg().packet, write);
  EXPECT_EQ(usbCmdWriteCfg().size, 577);
  EXPECT_EQ(cmdUsbSetCfgBuffer(), write);
}

TEST(OrvUsbCmd, PacketPlanCutsTheSizeInto64BytePackets) {
  struct Case {
    std::int64_t size;
    UsbPacketPlan plan;
  };
  // 577 is 9 * 64 + 1: nine full packets, one byte over, so a tenth packet with 63 bytes of
  // padding, 640 in all. 640 divides evenly and gets no padding packet.
  const Case cases[] = {
      {577, {9, 1, 10, 63, 640}}, {640, {10, 0, 10, 0, 640}}, {64, {1, 0, 1, 0, 64}},
      {1, {0, 1, 1, 63, 64}},     {0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const UsbPacketPlan plan = usbPacketPlan(c.size);
    EXPECT_EQ(plan.fullPackets, c.plan.fullPackets);
    EXPECT_EQ(plan.remainder, c.plan.remainder);
    EXPECT_EQ(plan.packetCount, c.plan.packetCount);
    EXPECT_EQ(plan.padding, c.plan.padding);
    EXPECT_EQ(plan.paddedLength, c.plan.paddedLength);
  }
  EXPECT_THROW(usbPacketPlan(-1), std::invalid_argument);
}

}  // namespace
}  // namespace ixa
