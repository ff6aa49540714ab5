/*
 * Feeds byte frames of chosen sizes to the parameter parser and to the whole-map parser to pin
 * down the boundary at the 16-byte header. A frame needs at least 17 bytes: fewer give no result,
 * and whatever follows the header becomes the payload unchanged. The map tests also read the
 * captured log to tell how far parsing got before it stopped.
 */
#include "nfc_management/nfc_memory_map.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/nfc_management/log_capture.h"
#include "nfc_management/nfc_parameters.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "nfc_map_memory_v1";

// A frame of `size` bytes: a plausible header followed by bytes counting up from 16.
std::vector<std::uint8_t> frameOf(std::size_t size) {
  std::vector<std::uint8_t> frame(size);
  // The counter is one byte and wraps after 255, so in a 595-byte frame the last byte, at index
  // 594, is 82.
  std::iota(frame.begin(), frame.end(), std::uint8_t{0});
  const std::uint8_t header[] = {0x01, 0x07, 0x01, 0x65, 0x01, 0xAA, 0x43, 0x02};
  // The bound keeps frames shorter than eight bytes, the empty one included, from being written
  // past their end.
  for (std::size_t i = 0; i < std::min<std::size_t>(size, 8); ++i) frame[i] = header[i];
  return frame;
}

TEST(NfcParameters, PayloadIsEverythingAfterTheHeader) {
  EXPECT_FALSE(NfcParameters::generateFromBuffer(frameOf(0)).has_value());
  EXPECT_FALSE(NfcParameters::generateFromBuffer(frameOf(15)).has_value());
  EXPECT_FALSE(NfcParameters::generateFromBuffer(frameOf(16)).has_value());
  EXPECT_EQ(NfcParameters::generateFromBuffer(frameOf(17))->payload, std::vector<std::uint8_t>{16});
  const auto frame = frameOf(595);
  EXPECT_EQ(NfcParameters::generateFromBuffer(frame)->payload,
            std::vector<std::uint8_t>(frame.begin() + 16, frame.end()));
}

TEST(NfcMemoryMap, ShortFramesGiveNoMap) {
  struct Case {
    std::size_t size;
    bool paramsStepReached;
  };
  // Sizes 0 and 15 stop at the length error; 16 passes that check and reaches the parameter step,
  // which gives nothing because no payload byte is left.
  for (const Case c : {Case{0, false}, Case{15, false}, Case{16, true}}) {
    testing::LogCapture log;
    EXPECT_FALSE(NfcMemoryMap::generateFromBuffer(frameOf(c.size)).has_value()) << c.size;
    EXPECT_TRUE(log.has(LogLevel::Info, "NfcMemoryMap.generateFromBuffer GENERAL header", kTag));
    EXPECT_EQ(log.has(LogLevel::Error, "Buffer Lenght is not ok", kTag), !c.paramsStepReached);
    EXPECT_EQ(log.has(LogLevel::Info, "NfcMemoryMap.generateFromBuffer PARAMS header", kTag),
              c.paramsStepReached);
    EXPECT_FALSE(log.has(LogLevel::Info, "NfcMemoryMap.generateFromBuffer full NFC MAP", kTag));
  }
}

TEST(NfcMemoryMap, SeventeenBytesGiveAOneBytePayload) {
  testing::LogCapture log;
  const auto map = NfcMemoryMap::generateFromBuffer(frameOf(17));
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->parameters.payload, std::vector<std::uint8_t>{16});
  EXPECT_TRUE(log.has(LogLevel::Info, "NfcMemoryMap.generateFromBuffer full NFC MAP", kTag));
}

TEST(NfcMemoryMap, FullConfigurationFrameGivesImageAndCrcAsPayload) {
  const auto frame = frameOf(595);
  const auto map = NfcMemoryMap::generateFromBuffer(frame);
  ASSERT_TRUE(map.has_value());
  // 595 bytes less the 16-byte header leave 579.
  ASSERT_EQ(map->parameters.payload.size(), 579u);
  EXPECT_EQ(map->parameters.payload.front(), 16);
  EXPECT_EQ(map->parameters.payload.back(), frame.back());
}

}  // namespace
}  // namespace ixa
