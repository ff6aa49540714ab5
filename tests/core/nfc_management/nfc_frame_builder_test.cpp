/*
 * Checks the bytes sent to a device, from the data of single commands up to whole frames. A frame
 * is the 16-byte header, the data and the CRC16 of that data, low byte first. The header is
 * prepared beforehand with setDeviceID and SetCFGsize, and the builder does not correct its length
 * field. A special command is sent even when that length disagrees with its data, while a
 * configuration image that disagrees is refused.
 */
#include "nfc_management/nfc_frame_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/nfc_management/log_capture.h"
#include "nfc_management/nfc_command_headers.h"
#include "nfc_management/nfc_special_command_data.h"
#include "utils/crc16.h"

namespace ixa {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NfcSpecialCommandData, EachCommandsDataByteForByte) {
  struct Case {
    const char* command;
    Bytes data;
    Bytes expected;
  };
  // Numbers go low byte first, so 999 (0x03E7) becomes E7 03, and what does not fit is cut: 300
  // (0x12C) leaves 2C and 257 leaves 01. Barcodes keep their UTF-8 bytes and gain a closing zero,
  // even when empty. The selector bytes of command 110 do not follow the input numbers: IN1 to IN4
  // give 0, 3, 2 and 1.
  const Case cases[] = {
      {"102 serial 0x1234, global 999",
       NfcSpecialCommandData::setSerial(0x1234, 999),
       {0x34, 0x12, 0xE7, 0x03}},
      {"103 value 300", NfcSpecialCommandData::setPreatten(300), {0x2C}},
      {"104 ASCII", NfcSpecialCommandData::setBarcode("AB1"), {0x41, 0x42, 0x31, 0x00}},
      {"104 UTF-8", NfcSpecialCommandData::setBarcode("\xC3\xA9"), {0xC3, 0xA9, 0x00}},
      {"104 empty", NfcSpecialCommandData::setBarcode(""), {0x00}},
      {"105 999", NfcSpecialCommandData::setPsw(999), {0xE7, 0x03}},
      {"107", NfcSpecialCommandData::getTemp(), {0x00}},
      {"109 interstage 1020",
       NfcSpecialCommandData::setPwm(PwmSelector::interstage, 1020),
       {0x02, 0xFC, 0x03}},
      {"109 bi 5", NfcSpecialCommandData::setPwm(PwmSelector::bi, 5), {0x04, 0x05, 0x00}},
      {"110 IN1", NfcSpecialCommandData::setLegacy(LegacyInput::IN1, 1), {0x00, 0x01}},
      {"110 IN2", NfcSpecialCommandData::setLegacy(LegacyInput::IN2, 1), {0x03, 0x01}},
      {"110 IN3", NfcSpecialCommandData::setLegacy(LegacyInput::IN3, 0), {0x02, 0x00}},
      {"110 IN4 value 257", NfcSpecialCommandData::setLegacy(LegacyInput::IN4, 257), {0x01, 0x01}},
      {"111", NfcSpecialCommandData::enableCOLLAUDO(), {0x00}},
      {"113 0x01020304", NfcSpecialCommandData::setUbMaxAGC(0x01020304), {0x04, 0x03, 0x02, 0x01}},
      {"113 keeps 4 bytes",
       NfcSpecialCommandData::setUbMaxAGC(0x1FFFFFFFFLL),
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"114",
       NfcSpecialCommandData::setSerialAndBarcode(1, 999, "X1"),
       {0x01, 0x00, 0xE7, 0x03, 0x58, 0x31, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.data, c.expected) << c.command;
}

TEST(NfcSpecialCommandData, UpgradeStepCarriesAddressCountFlagAndCountingBytes) {
  // The address 0x38000 + 240 is 0x380F0, sent as F0 80 03 00. With the count of 240 and the flag
  // 01 the head takes 9 bytes, and 240 bytes counting up from 0 bring the data to 249.
  const Bytes data = NfcSpecialCommandData::enableUPGRADE(0x38000 + 240);
  ASSERT_EQ(data.size(), 249u);
  const Bytes head{0xF0, 0x80, 0x03, 0x00, 0xF0, 0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 9), head);
  for (std::size_t i = 0; i < 240; ++i) ASSERT_EQ(data[9 + i], i) << i;
}

TEST(NfcFrameBuilder, PasswordFrameIsByteExactAndItsValueNeverLogged) {
  NfcCommandHeaders headers(1);
  headers.setPswHeader.setDeviceID(252);
  // Capturing starts after the header has been set up, so the single expected line comes from
  // building the frame.
  testing::LogCapture log;
  const Bytes frame = NfcFrameBuilder::specialCommandFrame(headers.setPswHeader,
                                                           NfcSpecialCommandData::setPsw(999));
  // Byte 6 says 4, which is two bytes of password and two of CRC. The password 999 appears as E7
  // 03 right after the header.
  const Bytes expected{0x01, 0xFC, 0x01, 0x69, 0x01, 0x02, 0x04, 0x00, 0xD2, 0x00,
                       0xE0, 0x07, 0x00, 0x00, 0xA1, 0x87, 0xE7, 0x03, 0x0B, 0xF1};
  EXPECT_EQ(frame, expected);
  ASSERT_EQ(log.lines.size(), 1u);
  // The log line gives the number of bytes only, so the password cannot be read from the log.
  EXPECT_EQ(log.lines[0],
            formatLogLine(LogLevel::Warning, "CRC16 of 2 elements (protected data)", "crc16"));
}

TEST(NfcFrameBuilder, OnlyCommandsCarryingAPasswordAreLoggedByLength) {
  for (int code = 100; code <= 114; ++code) {
    // Commands 102 and 114 count as well as 105, because their data holds the password next to the
    // serial.
    EXPECT_EQ(NfcFrameBuilder::carriesPassword(code), code == 102 || code == 105 || code == 114)
        << code;
  }
}

TEST(NfcFrameBuilder, SpecialFramesKeepTheTableLengthNotTheDataLength) {
  NfcCommandHeaders headers(1);
  headers.getTempHeader.setDeviceID(252);
  const Bytes temp =
      NfcFrameBuilder::specialCommandFrame(headers.getTempHeader, NfcSpecialCommandData::getTemp());
  // The data is a single zero byte and its CRC is also zero, so three zero bytes follow a header
  // that announces two.
  const Bytes expected{0x01, 0xFC, 0x01, 0x6B, 0x01, 0x02, 0x02, 0x00, 0xD2, 0x00,
                       0xE0, 0x07, 0x00, 0x00, 0x2A, 0x15, 0x00, 0x00, 0x00};
  EXPECT_EQ(temp, expected);  // says 2, carries 3

  headers.enableUPGRADEHeader.setDeviceID(252);
  // SetCFGsize adds 3 to its argument, giving 252, while 249 bytes of data and two of CRC make
  // 251.
  headers.enableUPGRADEHeader.SetCFGsize(249);
  const Bytes upgrade = NfcFrameBuilder::specialCommandFrame(
      headers.enableUPGRADEHeader, NfcSpecialCommandData::enableUPGRADE(0x38000));
  EXPECT_EQ(upgrade[6] | (upgrade[7] << 8), 252);  // says 252, carries 251
  EXPECT_EQ(upgrade.size(), 16u + 251u);
  // The data fills bytes 16 to 264, which puts the CRC at 265 and 266.
  const std::uint16_t crc = Crc16Helper::compute(std::span(upgrade).subspan(16, 249));
  EXPECT_EQ(upgrade[265] | (upgrade[266] << 8), crc);
}

TEST(NfcFrameBuilder, ConfigurationFrameIsHeaderImageAndImageCrc) {
  NfcGeneralHeader header(1, 7, 1, 101, 1, 2, 0);
  // The argument is the index of the last image byte, not the image size: 3 stands for four bytes,
  // and with the CRC the header says 6.
  header.SetCFGsize(3);
  const Bytes frame = NfcFrameBuilder::configurationFrame(header, Bytes{0xAA, 0x01, 0x02, 0x79});
  const Bytes expected{0x01, 0x07, 0x01, 0x65, 0x01, 0x02, 0x06, 0x00, 0xD2, 0x00, 0xE0,
                       0x07, 0x00, 0x00, 0x45, 0x74, 0xAA, 0x01, 0x02, 0x79, 0xB0, 0x9A};
  EXPECT_EQ(frame, expected);
}

TEST(NfcFrameBuilder, ConfigurationFrameOf576EndIs595Bytes) {
  NfcCommandHeaders headers(1);
  headers.writecfgHeader.SetCFGsize(576);
  const Bytes image(577, 0x33);
  const Bytes frame = NfcFrameBuilder::configurationFrame(headers.writecfgHeader, image);
  // 16 of header, 577 of image and 2 of CRC make 595. The length 579 is 0x0243, stored as 43 02.
  ASSERT_EQ(frame.size(), 595u);
  EXPECT_EQ(frame.size(), 16u + static_cast<std::size_t>(headers.writecfgHeader.payloadLenght()));
  EXPECT_EQ(frame[6], 0x43);
  EXPECT_EQ(frame[7], 0x02);
  EXPECT_EQ(frame[593] | (frame[594] << 8), Crc16Helper::compute(image));
}

TEST(NfcFrameBuilder, ConfigurationFrameRefusesAnImageThatDoesNotMatchTheHeaderLength) {
  NfcGeneralHeader header(1, 7, 1, 101, 1, 2, 0);
  header.SetCFGsize(576);
  // An end of 576 calls for exactly 577 bytes, so one fewer and one more are both refused.
  EXPECT_THROW(NfcFrameBuilder::configurationFrame(header, Bytes(576, 0)), std::invalid_argument);
  EXPECT_THROW(NfcFrameBuilder::configurationFrame(header, Bytes(578, 0)), std::invalid_argument);
  EXPECT_NO_THROW(NfcFrameBuilder::configurationFrame(header, Bytes(577, 0)));
}

}  // namespace
}  // namespace ixa
