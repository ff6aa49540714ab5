#pragma once
// Whether a configuration image can be the one of a model, in two steps: the image as a whole
// (its length, model byte and end marker), which an image from outside must pass to be shown at
// all; then each field against the model's description, which an image must pass to be sent to a
// device or saved, and which is shown as a warning when a device's memory (or a file) breaks it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ixa {

struct cfg_version;
struct OrvDeviceDsp;
class Channel_Plans;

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

// One field of an image outside what the model's description allows.
struct ImageFieldProblem {
  std::string field;        // the layout's name, with its record: "output[1].slope"
  std::int64_t offset = 0;  // where the field (its first byte) lies in the image
  std::int64_t value = 0;   // what the image holds there
  std::string allowed;      // "0..15", "0 or 1", "a channel of plan EUROPE", ...
  // "output[1].slope (offset 123) holds 40, allowed 0..15"
  std::string text() const;
  bool operator==(const ImageFieldProblem&) const = default;
};

// Every field of `image` that the device would take for something the description of its model
// does not allow, in image order: input types, LTE choices, thresholds, attenuations and on/off
// bytes of the inputs the model has; the outputs' attenuations and slopes; the channel plan
// number, the AGC speed, the filter shape and the remote supply voltage; and each slot record in
// use: an input the model has, channels of the plan the image names (indices, or frequencies that
// are a channel's), a width among slotAvailableBands, fine adjustments within theirs. Functions
// the description does not support are not looked at, nor are the passwords, the serial number,
// the barcode and the releases (any value is a device's own). `limits` is the model whose
// description gives the limits (a decoded model keeps them); the image must have passed
// checkConfigurationImage for `version`. Throws CodecError only for a layout that does not fit
// the model, as the decoder would.
std::vector<ImageFieldProblem> checkImageFields(std::span<const std::uint8_t> image,
                                                const cfg_version& version,
                                                const OrvDeviceDsp& limits,
                                                const Channel_Plans& plans);

// The first `shown` problems, "; "-separated, then "and N more" when there are others.
std::string imageFieldProblemsText(const std::vector<ImageFieldProblem>& problems,
                                   std::size_t shown = 3);

}  // namespace ixa
