/*
 * Reads numbers out of a configuration image and builds new images from numbers, both driven by
 * the offset lists of a layout. Positions are first moved by a record start with checked
 * additions, then tested against the image size just before the access. Reads and writes outside
 * the image end in a CodecError, while a value too large for its field only gives a warning and is
 * still written.
 */
#include "codec/image_access.h"

#include <string>

#include "codec/codec_error.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "orv_device_dsp";

// Shared by recordOffset, movedOffset and the run accesses. The error carries a, the offset before
// the move, since no valid sum exists to report.
std::int64_t add(std::string_view field, std::optional<std::int64_t> record, std::int64_t a,
                 std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    throw CodecError(std::string(field), record, a,
                     "offset " + std::to_string(a) + " + " + std::to_string(b) +
                         " does not fit a 64-bit offset");
  }
  return sum;
}

// Bits 8j to 8j+7 of value; beyond the 64 bits a number has, the sign fills.
std::int64_t byteOf(std::int64_t value, std::size_t j) {
  // Shifting a 64-bit number by 64 or more is undefined, so these bytes are answered without a
  // shift: 0xFF for -1, 0 for 5.
  if (j >= 8) return value < 0 ? 0xFF : 0;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(value) >> (8 * j)) & 0xFF);
}

// True when `value` is held whole by `bytes` bytes, read as unsigned or as signed.
bool fitsBytes(std::int64_t value, std::size_t bytes) {
  if (bytes >= 8) return true;
  if (bytes == 0) return value == 0;
  // One byte gives a limit of 256, so -128 to 255 fit while -129 and 256 do not.
  const std::int64_t limit = std::int64_t{1} << (8 * bytes);  // at most 2^56
  return value >= -(limit / 2) && value < limit;
}

std::string where(std::string_view field, std::optional<std::int64_t> record) {
  std::string text(field);
  if (record) text += " (record " + std::to_string(*record) + ")";
  return text;
}

}  // namespace

std::int64_t recordOffset(std::string_view field, std::int64_t offset, std::int64_t record,
                          std::int64_t nbytes) {
  std::int64_t start = 0;
  // The product is checked on its own before add checks the sum, as either step can overflow.
  if (__builtin_mul_overflow(record, nbytes, &start)) {
    throw CodecError(std::string(field), record, offset,
                     "record start " + std::to_string(record) + " x " + std::to_string(nbytes) +
                         " bytes does not fit a 64-bit offset");
  }
  return add(field, record, offset, start);
}

std::int64_t movedOffset(std::string_view field, std::int64_t offset, std::int64_t base,
                         std::optional<std::int64_t> record) {
  return add(field, record, offset, base);
}

// ---- ImageReader ----

std::uint8_t ImageReader::byte(std::string_view field, std::int64_t offset,
                               std::optional<std::int64_t> record) const {
  if (offset < 0 || static_cast<std::uint64_t>(offset) >= image_.size()) {
    throw CodecError(std::string(field), record, offset,
                     "outside the image of " + std::to_string(image_.size()) + " bytes");
  }
  return image_[static_cast<std::size_t>(offset)];
}

std::int64_t ImageReader::signedRun(std::string_view field,
                                    const std::vector<std::int64_t>& offsets, std::int64_t base,
                                    int width, std::optional<std::int64_t> record) const {
  if (offsets.empty())
    throw CodecError(std::string(field), record, std::nullopt, "the layout lists no offset");
  const std::int64_t first = add(field, record, offsets.front(), base);
  std::int64_t span = 0;
  // The span is last minus first, not the number of entries: offsets 58 to 61 give 3, just enough
  // for a 4-byte number. Entries in between are not looked at.
  if (__builtin_sub_overflow(offsets.back(), offsets.front(), &span) || span < width - 1) {
    throw CodecError(std::string(field), record, first,
                     "the byte run from offset " + std::to_string(offsets.front()) + " to " +
                         std::to_string(offsets.back()) + " is shorter than the " +
                         std::to_string(width) + "-byte number it holds");
  }
  // The bytes are gathered unsigned, lowest first, so that no shift touches a sign bit.
  std::uint64_t bits = 0;
  for (int b = 0; b < width; ++b) {
    bits |= static_cast<std::uint64_t>(byte(field, add(field, record, first, b), record))
            << (8 * b);
  }
  // Narrowing to the field's own width before widening again spreads the sign: bytes FE FF make
  // 0xFFFE, which returns as -2.
  if (width == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
  if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  return static_cast<std::int64_t>(bits);
}

std::int64_t ImageReader::word16(std::string_view field, const std::vector<std::int64_t>& offsets,
                                 std::int64_t base, std::optional<std::int64_t> record) const {
  if (offsets.size() < 2) {
    throw CodecError(
        std::string(field), record, offsets.empty() ? std::nullopt : std::optional(offsets.front()),
        "the layout lists " + std::to_string(offsets.size()) + " offsets, a 16-bit value needs 2");
  }
  // Both positions come from the list, so unlike in signedRun the two bytes may lie apart. The
  // result is unsigned, 0 to 65535: low 0x34 and high 0x12 give 4660.
  const std::uint8_t low = byte(field, add(field, record, offsets[0], base), record);
  const std::uint8_t high = byte(field, add(field, record, offsets[1], base), record);
  return static_cast<std::int64_t>(high) * 256 + low;
}

// ---- ImageWriter ----

ImageWriter::ImageWriter(std::int64_t end) {
  // Tested before 1 is added and before memory is taken, so an oversized layout fails without a
  // large allocation.
  if (end < 0 || end >= kMaxImageBytes) {
    throw CodecError(
        "end", std::nullopt, end,
        "an image of end + 1 bytes needs 0 <= end < " + std::to_string(kMaxImageBytes));
  }
  values_.assign(static_cast<std::size_t>(end) + 1, 0);
}

std::size_t ImageWriter::checkedIndex(std::string_view field, std::int64_t offset,
                                      std::optional<std::int64_t> record) const {
  if (offset < 0 || static_cast<std::uint64_t>(offset) >= values_.size()) {
    throw CodecError(std::string(field), record, offset,
                     "outside the image of " + std::to_string(values_.size()) + " bytes");
  }
  return static_cast<std::size_t>(offset);
}

void ImageWriter::byte(std::string_view field, std::int64_t offset, std::int64_t value,
                       std::optional<std::int64_t> record) {
  const std::size_t at = checkedIndex(field, offset, record);
  // The value is stored uncut after the warning: 300 stays 300 in values_, and its low 8 bits are
  // 44.
  if (value < 0 || value > 255) {
    logWarning(where(field, record) + ": value " + std::to_string(value) +
                   " does not fit one byte, its low 8 bits are written",
               kTag);
  }
  values_[at] = value;
}

void ImageWriter::littleEndian(std::string_view field, const std::vector<std::int64_t>& offsets,
                               std::int64_t base, std::int64_t value,
                               std::optional<std::int64_t> record, bool secret) {
  // Check every position first, so a refused write leaves no half-written number behind.
  std::vector<std::size_t> at;
  at.reserve(offsets.size());
  for (const std::int64_t offset : offsets)
    at.push_back(checkedIndex(field, add(field, record, offset, base), record));
  // The warning does not stop the write. The signed reading counts as fitting too, so -1 in two
  // bytes passes quietly as FF FF.
  if (!fitsBytes(value, offsets.size())) {
    const std::string shown = secret ? "the value" : "value " + std::to_string(value);
    logWarning(where(field, record) + ": " + shown + " does not fit " +
                   std::to_string(offsets.size()) + " bytes, its low bytes are written",
               kTag);
  }
  // The order of the list decides the place of each byte: 0x1234 with offsets 10 and 11 puts 0x34
  // at 10 and 0x12 at 11. Unlike byte(), this stores values already cut to 8 bits.
  for (std::size_t j = 0; j < at.size(); ++j) values_[at[j]] = byteOf(value, j);
}

}  // namespace ixa
