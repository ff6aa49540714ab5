#pragma once
// Bounds-checked access to a configuration image.
//
// Guarantees: no read or write ever leaves the image, and no offset arithmetic overflows;
// every refusal is a CodecError naming the layout field, the record (for record arrays) and
// the offset. Nothing here logs image contents, so password bytes never reach the console.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ixa {

// Image position of a field of record `record` in an array of `nbytes`-byte records:
// offset + record * nbytes. Throws CodecError when the arithmetic overflows.
std::int64_t recordOffset(std::string_view field, std::int64_t offset, std::int64_t record,
                          std::int64_t nbytes);
// offset + base (a record's start, or a position inside a run), checked the same way;
// `record` only names the record in the error.
std::int64_t movedOffset(std::string_view field, std::int64_t offset, std::int64_t base,
                         std::optional<std::int64_t> record = std::nullopt);

class ImageReader {
 public:
  explicit ImageReader(std::span<const std::uint8_t> image) noexcept : image_(image) {}

  std::size_t size() const noexcept { return image_.size(); }

  std::uint8_t byte(std::string_view field, std::int64_t offset,
                    std::optional<std::int64_t> record = std::nullopt) const;

  // The signed little-endian number of `width` bytes (2 or 4) at the byte run of `offsets`
  // moved by `base`: the bytes from the first listed offset on. The run from the first to the
  // last listed offset must be at least `width` bytes long.
  std::int64_t signedRun(std::string_view field, const std::vector<std::int64_t>& offsets,
                         std::int64_t base, int width,
                         std::optional<std::int64_t> record = std::nullopt) const;

  // (byte at offsets[1]) * 256 + (byte at offsets[0]), both moved by `base`.
  std::int64_t word16(std::string_view field, const std::vector<std::int64_t>& offsets,
                      std::int64_t base = 0,
                      std::optional<std::int64_t> record = std::nullopt) const;

 private:
  std::span<const std::uint8_t> image_;
};

// Builds an image of end + 1 values, all 0 until written. Values are kept as the model holds
// them; whoever turns the image into bytes keeps the low 8 bits. A value that does not fit its
// field is logged once, as a warning naming the field, when it is written.
class ImageWriter {
 public:
  // Images are small device memories; a layout asking for more than this is broken.
  static constexpr std::int64_t kMaxImageBytes = std::int64_t{1} << 20;

  explicit ImageWriter(std::int64_t end);

  std::int64_t size() const noexcept { return static_cast<std::int64_t>(values_.size()); }

  void byte(std::string_view field, std::int64_t offset, std::int64_t value,
            std::optional<std::int64_t> record = std::nullopt);

  // Entry j of `offsets` (moved by `base`) gets bits 8j to 8j+7 of `value`. A `secret` value
  // (a password) is never shown in the warning.
  void littleEndian(std::string_view field, const std::vector<std::int64_t>& offsets,
                    std::int64_t base, std::int64_t value,
                    std::optional<std::int64_t> record = std::nullopt, bool secret = false);

  const std::vector<std::int64_t>& values() const noexcept { return values_; }
  std::vector<std::int64_t> take() && { return std::move(values_); }

 private:
  std::size_t checkedIndex(std::string_view field, std::int64_t offset,
                           std::optional<std::int64_t> record) const;

  std::vector<std::int64_t> values_;
};

}  // namespace ixa
