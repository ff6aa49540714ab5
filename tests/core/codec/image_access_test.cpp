/*
 * Tests the reading and writing of single fields in a configuration image, where each access names
 * its field so that an error can be traced. ImageReader takes bytes, while ImageWriter collects
 * 64-bit values that may still be too large for a byte. A multi-byte field is given as a list of
 * offsets plus the start of its record, and is little-endian in both directions. Access outside
 * the image throws a CodecError; a value that is too large is only warned about in the log.
 */
#include "codec/image_access.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "codec/codec_error.h"
#include "codec_fixtures.h"

namespace ixa {
namespace {

using codec_test::LogLines;
using ::testing::HasSubstr;

TEST(ImageReader, ReadOutsideTheImageNamesFieldRecordAndOffset) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  const ImageReader reader(bytes);
  EXPECT_EQ(reader.byte("monitor", 2), 3);
  try {
    // Offset 3 is the first one past three bytes. The record number serves the message only and
    // does not move the offset.
    reader.byte("inputs.lte", 3, 1);
    FAIL() << "no error";
  } catch (const CodecError& e) {
    EXPECT_STREQ(e.what(), "inputs.lte (record 1, offset 3): outside the image of 3 bytes");
    EXPECT_EQ(e.field(), "inputs.lte");
    EXPECT_EQ(e.record(), 1);
    EXPECT_EQ(e.offset(), 3);
  }
  EXPECT_THROW(reader.byte("monitor", -1), CodecError);
}

TEST(ImageReader, SignedRunsReadLittleEndianFromTheFirstOffsetAndSignExtend) {
  // The bytes 90 3B 07 00 make 0x00073B90 = 474000, and 18 FC make 0xFC18, which is -1000 as a
  // signed 16-bit number. The leading 0xFF would spoil the first result if the run began one byte
  // early.
  const std::vector<std::uint8_t> bytes{0xFF, 0x90, 0x3B, 0x07, 0x00, 0x18, 0xFC};
  const ImageReader reader(bytes);
  EXPECT_EQ(reader.signedRun("css.inputFreq", {1, 2, 3, 4}, 0, 4), 474000);
  // Only the first and last offsets matter: the run is contiguous from the first.
  EXPECT_EQ(reader.signedRun("css.inputFreq", {1, 4}, 0, 4), 474000);
  EXPECT_EQ(reader.signedRun("css.bandwidth", {5, 6}, 0, 2), -1000);
  EXPECT_EQ(reader.signedRun("css.bandwidth", {0, 1}, 5, 2), -1000);  // moved to the record's start
}

TEST(ImageReader, ShortOrEmptyRunsAreRefused) {
  const std::vector<std::uint8_t> bytes(16, 0);
  const ImageReader reader(bytes);
  EXPECT_THAT(
      [&] {
        // The reported offset is the listed 4 moved by the record start 16, which makes 20.
        reader.signedRun("css.bandwidth", {4, 5}, 16, 4, 1);
      },
      ::testing::ThrowsMessage<CodecError>(HasSubstr("css.bandwidth (record 1, offset 20)")));
  EXPECT_THROW(reader.signedRun("css.bandwidth", {}, 0, 4), CodecError);
  // A run whose last byte lies outside the image.
  EXPECT_THAT(
      [&] {
        // The run covers 14 to 17, and the error names 16, the first byte that is missing, not the
        // start of the run.
        reader.signedRun("css.outputFreq", {12, 13, 14, 15}, 2, 4);
      },
      ::testing::ThrowsMessage<CodecError>(HasSubstr("offset 16): outside the image of 16 bytes")));
}

TEST(ImageReader, Word16NeedsTwoOffsets) {
  const std::vector<std::uint8_t> bytes{0x34, 0x12};
  const ImageReader reader(bytes);
  EXPECT_EQ(reader.word16("pswUser", {0, 1}), 0x1234);
  EXPECT_THAT([&] { reader.word16("pswUser", {0}); },
              ::testing::ThrowsMessage<CodecError>(HasSubstr("pswUser")));
}

TEST(RecordOffset, OverflowIsAnErrorNotAWrap) {
  EXPECT_EQ(recordOffset("css.enabled", 96, 3, 16), 144);
  const auto big = std::numeric_limits<std::int64_t>::max();
  // Here the product of record number and record length overflows; in the next call the product
  // fits and the addition overflows.
  EXPECT_THROW(recordOffset("css.enabled", 96, big, 16), CodecError);
  EXPECT_THROW(recordOffset("css.enabled", big, 1, 1), CodecError);
}

TEST(ImageWriter, StartsAsEndPlusOneZerosAndRefusesOutsideWrites) {
  // The argument is the offset of the end marker, so the image has one byte more than its number:
  // 4 gives offsets 0 to 4.
  ImageWriter writer(4);
  EXPECT_EQ(writer.values(), (std::vector<std::int64_t>{0, 0, 0, 0, 0}));
  writer.byte("end", 4, 121);
  EXPECT_EQ(writer.values().back(), 121);
  EXPECT_THAT([&] { writer.byte("output.slope", 5, 1, 0); },
              ::testing::ThrowsMessage<CodecError>(HasSubstr("output.slope (record 0, offset 5)")));
  EXPECT_THROW(ImageWriter(-1), CodecError);
  // With the end marker at this offset the image would be one byte over the limit.
  EXPECT_THROW(ImageWriter(ImageWriter::kMaxImageBytes), CodecError);
}

TEST(ImageWriter, AValueTooLargeForItsByteIsKeptAndWarnedOnceByField) {
  // The log must be captured before the write, as it holds only lines written during its lifetime.
  const LogLines log;
  ImageWriter writer(2);
  writer.byte("inputs.atten", 1, 300, 2);
  EXPECT_EQ(writer.values()[1], 300);
  EXPECT_TRUE(log.has(
      LogLevel::Warning,
      "inputs.atten (record 2): value 300 does not fit one byte, its low 8 bits are written"));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ImageWriter, LittleEndianSpreadsTheValueOverTheListedOffsets) {
  ImageWriter writer(8);
  writer.littleEndian("css.inputFreq", {1, 2, 3, 4}, 0, 474000);
  writer.littleEndian("css.bandwidth", {0, 1}, 5, -1000);
  EXPECT_EQ(writer.values(),
            (std::vector<std::int64_t>{0, 0x90, 0x3B, 0x07, 0x00, 0x18, 0xFC, 0, 0}));
}

TEST(ImageWriter, ARefusedMultiByteWriteLeavesNoHalfNumber) {
  ImageWriter writer(3);
  // Offsets 2 and 3 exist but 4 and 5 do not, so the whole range has to be checked before the
  // first byte is stored.
  EXPECT_THROW(writer.littleEndian("css.inputFreq", {2, 3, 4, 5}, 0, 474000), CodecError);
  EXPECT_EQ(writer.values(), (std::vector<std::int64_t>{0, 0, 0, 0}));
}

TEST(ImageWriter, ASecretThatDoesNotFitIsWarnedWithoutItsValue) {
  const LogLines log;
  ImageWriter writer(2);
  // Two bytes hold at most 65535. The last argument marks the field as secret, which keeps the
  // number out of the warning.
  writer.littleEndian("pswUser", {0, 1}, 0, 70000, std::nullopt, true);
  // An assertion that stops the test, because the next line reads the first log entry.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0].second, HasSubstr("pswUser: the value does not fit 2 bytes"));
  EXPECT_FALSE(log.anyContains("70000"));
}

}  // namespace
}  // namespace ixa
