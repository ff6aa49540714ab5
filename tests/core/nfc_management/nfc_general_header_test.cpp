/*
 * Checks the 16-byte header that opens each frame: its encoding, its setters, the password read
 * from a received frame and the parsing of a received header. Bytes 0-7 hold the fields, byte 8 a
 * value, bytes 9-12 an address, and bytes 14-15 the CRC of the 14 before them. Each setter has to
 * bring that CRC up to date, so headerBytes() can be sent at any moment. Parsing takes only the
 * first eight bytes from the input and gives the rest its initial values.
 */
#include "nfc_management/nfc_general_header.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/nfc_management/log_capture.h"
#include "utils/crc16.h"

namespace ixa {
namespace {

using Bytes = std::array<std::uint8_t, 16>;
constexpr std::string_view kTag = "nfc_map_memory_v1";

// A fresh readcfgHeader of the IXA USB flavour (customer 1).
NfcGeneralHeader freshRead() { return NfcGeneralHeader(1, 255, 1, 100, 1, 2, 0); }

TEST(NfcGeneralHeader, FreshHeaderEncodesFieldsFreshTailAndCrcLowByteFirst) {
  const NfcGeneralHeader h = freshRead();
  const Bytes expected{0x01, 0xFF, 0x01, 0x64, 0x01, 0x02, 0x00, 0x00,
                       0xD2, 0x00, 0xE0, 0x07, 0x00, 0x00, 0x9E, 0x1B};
  EXPECT_EQ(h.headerBytes(), expected);
  // 0x1B9E is stored as 9E 1B, and the address 0x0007E000 as 00 E0 07 00 in bytes 9 to 12.
  EXPECT_EQ(Crc16Helper::compute(std::span(expected).first(14)), 0x1B9E);
  EXPECT_EQ(h.value(), 0xD2);
  EXPECT_EQ(h.dsqStartAddress(), 0x0007E000u);
}

TEST(NfcGeneralHeader, EachChangeRewritesItsBytesAndTheCrc) {
  struct Case {
    const char* what;
    std::function<void(NfcGeneralHeader&)> change;
    Bytes expected;
  };
  // The expected bytes differ from the fresh header in the changed field and the CRC only. For
  // example, 576 + 3 = 579 is 0x0243 and lands in bytes 6 and 7 as 43 02.
  const Case cases[] = {
      {"SetCFGsize(576) gives 579",
       [](auto& h) { h.SetCFGsize(576); },
       {0x01, 0xFF, 0x01, 0x64, 0x01, 0x02, 0x43, 0x02, 0xD2, 0x00, 0xE0, 0x07, 0x00, 0x00, 0xF9,
        0xFE}},
      {"SetValue(300) keeps 0x2C",
       [](auto& h) { h.SetValue(300); },
       {0x01, 0xFF, 0x01, 0x64, 0x01, 0x02, 0x00, 0x00, 0x2C, 0x00, 0xE0, 0x07, 0x00, 0x00, 0x8B,
        0xC5}},
      {"SetDSQstartAddress(0x380F0)",
       [](auto& h) { h.SetDSQstartAddress(0x000380F0); },
       {0x01, 0xFF, 0x01, 0x64, 0x01, 0x02, 0x00, 0x00, 0xD2, 0xF0, 0x80, 0x03, 0x00, 0x00, 0x81,
        0xCF}},
      {"setDeviceID(252)",
       [](auto& h) { h.setDeviceID(252); },
       {0x01, 0xFC, 0x01, 0x64, 0x01, 0x02, 0x00, 0x00, 0xD2, 0x00, 0xE0, 0x07, 0x00, 0x00, 0x9B,
        0xD8}},
      {"setCustomerID(0)",
       [](auto& h) { h.setCustomerID(0); },
       {0x01, 0xFF, 0x00, 0x64, 0x01, 0x02, 0x00, 0x00, 0xD2, 0x00, 0xE0, 0x07, 0x00, 0x00, 0x63,
        0xD8}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh header, so the changes do not add up.
    NfcGeneralHeader h = freshRead();
    c.change(h);
    EXPECT_EQ(h.headerBytes(), c.expected) << c.what;
  }
}

TEST(NfcGeneralHeader, FieldsFollowTheirSetters) {
  NfcGeneralHeader h = freshRead();
  h.setDeviceID(42);
  h.setCustomerID(0);
  h.SetCFGsize(576);
  // SetValue keeps the low byte instead of refusing, so -1 reads back as 0xFF.
  h.SetValue(-1);
  h.SetDSQstartAddress(0xDEADBEEF);
  EXPECT_EQ(h.deviceId(), 42);
  EXPECT_EQ(h.customerId(), 0);
  EXPECT_EQ(h.payloadLenght(), 579);
  EXPECT_EQ(h.value(), 0xFF);
  EXPECT_EQ(h.dsqStartAddress(), 0xDEADBEEFu);
  EXPECT_EQ(h.commandCode(), 100);
  const Bytes& b = h.headerBytes();
  // After five changes the stored CRC must match the bytes as they now stand.
  EXPECT_EQ(b[14] | (b[15] << 8), Crc16Helper::compute(std::span(b).first(14)));
}

TEST(NfcGeneralHeader, SettersLogTheirLines) {
  NfcGeneralHeader h = freshRead();
  testing::LogCapture log;
  h.SetCFGsize(576);
  h.SetValue(300);
  h.SetDSQstartAddress(0x7E000);
  EXPECT_TRUE(log.has(LogLevel::Info, "new payload lenght is 576+2+1", kTag));
  // The line shows the 300 that was passed in, although byte 8 keeps only 0x2C.
  EXPECT_TRUE(log.has(LogLevel::Info, "buff[8] =  300", kTag));
  EXPECT_TRUE(log.has(LogLevel::Info, "dsq start address will be 516096", kTag));
}

TEST(NfcGeneralHeader, ValuesThatDoNotFitTheirBytesAreRefusedAndLeaveTheHeaderUnchanged) {
  struct Case {
    const char* field;
    std::function<void(NfcGeneralHeader&)> change;
  };
  // The two lengths sit just outside 16 bits once 3 is added: 0xFFFF - 2 gives 65536 and -4 gives
  // -1. The ids have a single byte, so 256 and -1 miss its range by one on either side.
  const Case cases[] = {
      {"deviceId", [](auto& h) { h.setDeviceID(256); }},
      {"deviceId", [](auto& h) { h.setDeviceID(-1); }},
      {"customerId", [](auto& h) { h.setCustomerID(300); }},
      {"SetCFGsize", [](auto& h) { h.SetCFGsize(0xFFFF - 2); }},
      {"SetCFGsize", [](auto& h) { h.SetCFGsize(-4); }},
  };
  for (const auto& c : cases) {
    NfcGeneralHeader h = freshRead();
    // A plain EXPECT_THROW would not see the message, which has to name the refused field.
    try {
      c.change(h);
      ADD_FAILURE() << c.field << " accepted a value that does not fit";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
    // The check must come before any byte is written, or a refused value would leave a
    // half-changed header behind.
    EXPECT_EQ(h, freshRead()) << c.field;
  }
  // The constructor takes the payload length as it is, without adding 3, so its limit is 0xFFFF
  // itself.
  EXPECT_THROW(NfcGeneralHeader(1, 255, 1, 100, 1, 2, 0x10000), std::out_of_range);
  EXPECT_NO_THROW(NfcGeneralHeader(1, 255, 1, 100, 1, 2, 0xFFFF));
}

TEST(NfcGeneralHeader, GetPswReadsBytes38And39WithoutLogging) {
  // Forty bytes is the shortest frame that holds bytes 38 and 39. Both count from the start of the
  // frame, which makes them image bytes 22 and 23; E7 03 reads as 0x03E7, or 999.
  std::vector<std::uint8_t> frame(40, 0);
  frame[38] = 0xE7;
  frame[39] = 0x03;
  testing::LogCapture log;
  EXPECT_EQ(NfcGeneralHeader::getPSW(frame), 999);
  // Reading a password must leave no trace in the log.
  EXPECT_TRUE(log.lines.empty());
}

TEST(NfcGeneralHeader, GetPswOnAShortFrameNamesTheFieldInsteadOfReadingPastTheEnd) {
  // 38 bytes lack both password bytes and 39 lack only the second, so the length check has to
  // cover the last byte too.
  for (const std::size_t size : {0u, 16u, 38u, 39u}) {
    const std::vector<std::uint8_t> frame(size, 0x55);
    try {
      NfcGeneralHeader::getPSW(frame);
      ADD_FAILURE() << size << " bytes gave a password";
    } catch (const std::out_of_range& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("user password (bytes 38-39)"), std::string::npos) << what;
      EXPECT_NE(what.find(std::to_string(size) + " bytes"), std::string::npos) << what;
    }
  }
}

TEST(NfcGeneralHeaderParse, FewerThan16BytesIsAbsentAndLogged) {
  // One byte short of a header. The result is an empty optional, not an exception.
  const std::vector<std::uint8_t> frame(15, 1);
  testing::LogCapture log;
  EXPECT_FALSE(NfcGeneralHeader::generateFromBuffer(frame).has_value());
  EXPECT_TRUE(log.has(LogLevel::Error, "Buffer Lenght is not ok", kTag));
  EXPECT_FALSE(NfcGeneralHeader::generateFromBuffer({}).has_value());
}

TEST(NfcGeneralHeaderParse, TakesBytes0To7AndAFreshTailWhateverFollows) {
  // An answer from device 7: accepted (0xAA), payload 579, odd bytes 8-15 and a long payload.
  std::vector<std::uint8_t> frame{0x01, 0x07, 0x00, 0x65, 0x01, 0xAA, 0x43, 0x02,
                                  0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  // The header announces 579 payload bytes, yet it is also accepted with none or one, so a caller
  // must check the payload size itself.
  for (const std::size_t extra : {0u, 1u, 579u}) {
    std::vector<std::uint8_t> received = frame;
    received.resize(16 + extra, 0x5A);
    testing::LogCapture log;
    const auto h = NfcGeneralHeader::generateFromBuffer(received);
    ASSERT_TRUE(h.has_value()) << extra;
    EXPECT_EQ(*h, NfcGeneralHeader(1, 7, 0, 101, 1, 0xAA, 579));
    // Byte 8 was 0x11 in the input, and 0xD2 here shows that it was not taken over.
    EXPECT_EQ(h->value(), 0xD2);
    EXPECT_EQ(h->dsqStartAddress(), 0x0007E000u);
    // Stored 0x8877 is logged next to the computed CRC, but not enforced.
    EXPECT_TRUE(log.anyContains("stored 0x8877"));
  }
}

}  // namespace
}  // namespace ixa
