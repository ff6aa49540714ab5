#include "codec/image_check.h"

#include "utils/cfg_versions.h"

namespace ixa {
namespace {

constexpr std::uint8_t kEndMarker = 0x79;

std::string hex2(std::int64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(value >> 4) & 0xF] + kDigits[value & 0xF];
}

}  // namespace

std::optional<ImageRefusal> checkConfigurationImage(std::span<const std::uint8_t> image,
                                                    const cfg_version& version,
                                                    std::int64_t deviceId,
                                                    const std::string& what) {
  const std::int64_t length = version.end + 1;
  if (version.end < 0 || static_cast<std::int64_t>(image.size()) < length) {
    return ImageRefusal{ImageRefusal::Kind::TooShort,
                        what + " holds " + std::to_string(image.size()) + " bytes, the layout " +
                            version.name + " needs " + std::to_string(length)};
  }
  if (version.model && *version.model >= 0 && *version.model < length) {
    const std::uint8_t number = image[static_cast<std::size_t>(*version.model)];
    if (number != (deviceId & 0xFF)) {
      return ImageRefusal{ImageRefusal::Kind::OtherModel,
                          what + " belongs to another model: its model byte at offset " +
                              std::to_string(*version.model) + " is " + hex2(number) + ", model " +
                              std::to_string(deviceId) + " has " + hex2(deviceId & 0xFF)};
    }
  }
  if (image[static_cast<std::size_t>(version.end)] != kEndMarker) {
    return ImageRefusal{ImageRefusal::Kind::NoEndMarker,
                        what + " has no end marker (" + hex2(kEndMarker) + ") at offset " +
                            std::to_string(version.end) +
                            ": it is not a configuration of the layout " + version.name};
  }
  return std::nullopt;
}

}  // namespace ixa
