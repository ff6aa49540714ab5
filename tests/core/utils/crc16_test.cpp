/*
 * Holds a table-driven CRC-16/ARC against known values and a slow bitwise reference, then looks at
 * what its wrappers log. calcCrc16 and calcCrc16Secret return the same number as compute and
 * differ in how much of the data they show. The later tests pass a configuration frame and its
 * payload length to checkCrc16 and compare the stored and computed CRCs in its log lines.
 */
#include "utils/crc16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/nfc_management/log_capture.h"

namespace ixa {
namespace {

// Bit-at-a-time CRC-16/ARC, the textbook form, to hold the nibble table against.
std::uint16_t bitwiseCrc16Arc(const std::vector<std::uint8_t>& bytes) {
  // Starts from 0 and works from the lowest bit up, so bytes enter at the low end, the register
  // shifts right and the polynomial 0x8005 appears bit-reversed as 0xA001.
  std::uint16_t crc = 0;
  for (const std::uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

std::vector<std::uint8_t> ascii(std::string_view text) { return {text.begin(), text.end()}; }

// A nibble is four bits, so four shift steps give its entry. For n = 1 the register goes 0xA001,
// 0xF001, 0xD801, 0xCC01, and the last is the table value.
TEST(Crc16, NibbleTableIsTheCrcOfEachNibble) {
  for (unsigned n = 0; n < 16; ++n) {
    std::uint16_t crc = static_cast<std::uint16_t>(n);
    for (int i = 0; i < 4; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    EXPECT_EQ(crc16Table[n], crc) << "nibble " << n;
  }
}

TEST(Crc16, KnownCrc16ArcValues) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint16_t crc;
  };
  const Case cases[] = {
      {ascii("123456789"), 0xBB3D},  // the published check value
      {{}, 0x0000},
      {ascii("A"), 0x30C0},
      {{0x01}, 0xC0C1},
      {{0x34, 0x12, 0xE7, 0x03}, 0xC4A5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc16Helper::compute(c.bytes), c.crc);
    EXPECT_EQ(Crc16Helper::calcCrc16(c.bytes), c.crc);
    EXPECT_EQ(Crc16Helper::calcCrc16Secret(c.bytes), c.crc);
  }
  // Evaluated while compiling, so compute must remain constexpr and accept an empty span.
  static_assert(Crc16Helper::compute(std::span<const std::uint8_t>{}) == 0);
}

TEST(Crc16, MatchesBitwiseReferenceOnEveryByteValueAndLength) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t seed = 12345;
  // Checks before it appends, so lengths 0 to 699 are covered. The first 256 bytes bring in each
  // byte value once, and the rest come from a generator with a fixed seed, which makes a failure
  // repeatable.
  for (int n = 0; n < 700; ++n) {
    EXPECT_EQ(Crc16Helper::compute(bytes), bitwiseCrc16Arc(bytes)) << "length " << bytes.size();
    seed = seed * 1103515245u + 12345u;
    // Takes bits from 16 up, since the low bits of this kind of generator repeat after a short
    // period.
    bytes.push_back(n < 256 ? static_cast<std::uint8_t>(n) : static_cast<std::uint8_t>(seed >> 16));
  }
}

TEST(Crc16, CalcLogsFirstAndLastByteCountAndResult) {
  testing::LogCapture log;
  Crc16Helper::calcCrc16(ascii("123456789"));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0],
            formatLogLine(LogLevel::Warning, "CRC16 first byte 0x31 last byte 0x39", "crc16"));
  EXPECT_EQ(log.lines[1],
            formatLogLine(LogLevel::Warning, "CRC16 of 9 elements = 47933 (0xBB3D)", "crc16"));
}

// The first and last byte of a two-byte password are the whole password, and a CRC over so few
// bytes could be searched back. The single line therefore has neither the bytes nor the result.
TEST(Crc16, SecretDataIsLoggedByLengthOnly) {
  testing::LogCapture log;
  const std::vector<std::uint8_t> password{0xE7, 0x03};  // 999
  Crc16Helper::calcCrc16Secret(password);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0],
            formatLogLine(LogLevel::Warning, "CRC16 of 2 elements (protected data)", "crc16"));
}

// A configuration frame of P = 6: header, 4-byte image, image CRC.
std::vector<std::uint8_t> configurationFrame() {
  // The header is 16 bytes and ends in its CRC, 0x45 0x74, stored low byte first as 0x7445. The
  // image AA 01 02 79 follows, then its CRC 0xB0 0x9A, read as 0x9AB0. P counts the image and its
  // CRC, so the frame has 16 + 6 = 22 bytes.
  return {0x01, 0x07, 0x01, 0x65, 0x01, 0x02, 0x06, 0x00, 0xD2, 0x00, 0xE0,
          0x07, 0x00, 0x00, 0x45, 0x74, 0xAA, 0x01, 0x02, 0x79, 0xB0, 0x9A};
}

TEST(Crc16Check, LogsStoredNextToComputedCrcs) {
  testing::LogCapture log;
  EXPECT_TRUE(Crc16Helper::checkCrc16(configurationFrame(), 6));
  EXPECT_TRUE(log.has(LogLevel::Info, "HEADER CRC: stored 0x7445 computed 0x7445", "crc16"));
  EXPECT_TRUE(log.has(LogLevel::Info, "CFG CRC: stored 0x9AB0 computed 0x9AB0", "crc16"));
  EXPECT_EQ(log.lines.back(), formatLogLine(LogLevel::Error, "CRC BYPASS!", "crc16"));
}

TEST(Crc16Check, WrongCrcsAreLoggedButTheFrameIsStillAccepted) {
  auto frame = configurationFrame();
  // Only stored CRC bytes are altered, so the computed values stay as they were: 0x45 becomes
  // 0xBA, giving 0x74BA, and 0x9A becomes 0x9B, giving 0x9BB0.
  frame[14] ^= 0xFF;
  frame[21] ^= 0x01;
  testing::LogCapture log;
  EXPECT_TRUE(Crc16Helper::checkCrc16(frame, 6));
  EXPECT_TRUE(log.has(LogLevel::Info, "HEADER CRC: stored 0x74BA computed 0x7445", "crc16"));
  EXPECT_TRUE(log.has(LogLevel::Info, "CFG CRC: stored 0x9BB0 computed 0x9AB0", "crc16"));
  EXPECT_TRUE(log.has(LogLevel::Error, "CRC BYPASS!", "crc16"));
}

TEST(Crc16Check, ShortFramesReportWhichCrcCannotBeReadAndNeverReadPastTheEnd) {
  struct Case {
    std::size_t frameSize;
    std::size_t payloadLenght;
    bool headerReadable;
    bool cfgReadable;
  };
  // The header CRC needs 16 bytes. The image CRC needs 16 + P bytes and a P of at least 2: with P
  // = 7 that is 23, one more than the 22 present.
  const Case cases[] = {
      {0, 6, false, false}, {15, 6, false, false}, {16, 6, true, false},
      {21, 6, true, false}, {22, 6, true, true},   {22, 0, true, false},  // no room for a CRC
      {22, 1, true, false}, {22, 7, true, false},  {400, 579, true, false},
  };
  for (const auto& c : cases) {
    auto frame = configurationFrame();
    // Cuts the frame or pads it with zeros, as in the 400-byte case, which is still shorter than
    // 16 + 579 = 595.
    frame.resize(c.frameSize, 0);
    // Exactly the bytes under test, so a sanitizer build catches any read beyond them.
    const std::vector<std::uint8_t> exact(frame.begin(), frame.end());
    testing::LogCapture log;
    EXPECT_TRUE(Crc16Helper::checkCrc16(exact, c.payloadLenght));
    SCOPED_TRACE(::testing::Message() << c.frameSize << " bytes, P=" << c.payloadLenght);
    EXPECT_EQ(log.has(LogLevel::Error, "HEADER CRC ERROR", "crc16"), !c.headerReadable);
    EXPECT_EQ(log.has(LogLevel::Error, "CFG CRC ERROR", "crc16"), !c.cfgReadable);
    EXPECT_EQ(log.lines.back(), formatLogLine(LogLevel::Error, "CRC BYPASS!", "crc16"));
  }
}

}  // namespace
}  // namespace ixa
