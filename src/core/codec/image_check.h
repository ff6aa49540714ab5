#pragma once
// Whether a configuration image can be the one of a model: the check made before an image from
// outside (a file, a command line) is shown or sent to a device.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ixa {

struct cfg_version;

struct ImageRefusal {
  enum class Kind {
    TooShort,     // fewer bytes than the layout's image
    OtherModel,   // the model byte names another model
    NoEndMarker,  // the layout's last byte is not the end marker
  };
  Kind kind;
  std::string reason;  // one clause, starting with `what` ("the file holds 300 bytes, ...")
};

// Why `image` cannot be a configuration of model `deviceId` in `version`, or nothing. The image
// must hold at least the layout's image (`version.end` + 1 bytes), carry the low byte of
// `deviceId` at the layout's model offset (when it has one) and the end marker 0x79 at
// `version.end`: random bytes, a blank memory or another model's image would otherwise show as
// valid settings, and a write would overwrite the device's passwords with them. `what` names
// the image in the reason ("the file", "the image"). Nothing of the image's content other than
// those two bytes reaches the reason.
std::optional<ImageRefusal> checkConfigurationImage(std::span<const std::uint8_t> image,
                                                    const cfg_version& version,
                                                    std::int64_t deviceId,
                                                    const std::string& what = "the image");

}  // namespace ixa
