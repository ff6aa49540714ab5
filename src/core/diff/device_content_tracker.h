#pragma once
// What the device holds, as far as its screen knows, and the preview of a write against it.
//
// The device screen keeps one tracker while it is open: after a READ that was decoded, and after
// a WRITE the device acknowledged, it remembers that image; nothing else (LOAD, an edit, a
// password change) touches it. WRITE first asks for the preview of the image it is about to send.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diff/config_diff.h"

namespace ixa {

class Channel_Plans;
struct cfg_version;
struct OrvDeviceDsp;

// The content of the write-preview dialog: what a write changes on the device, or why that is
// not known. Both buttons are always offered: the write may go on in every case.
struct WritePreview {
  enum class Status {
    Unknown,  // the device was neither read nor written since its screen opened
    Same,     // the device already holds this configuration
    Changes   // `changes` lists what the write changes
  };

  Status status = Status::Unknown;
  std::vector<ConfigDifference> changes;

  // Texts in the current language.
  static std::string title();       // "Write to the device"
  static std::string writeText();   // "Write"
  static std::string cancelText();  // "Cancel"
  // The lines of the dialog: the difference lines, or the one sentence of Unknown or Same.
  std::vector<std::string> lines() const;

  bool operator==(const WritePreview&) const = default;
};

// The preview of writing `toWrite` to a device that holds `onDevice` (nothing: not known), both
// configurations of one model read with `plans`.
WritePreview writePreview(const std::optional<OrvDeviceDsp>& onDevice, const OrvDeviceDsp& toWrite,
                          std::shared_ptr<const Channel_Plans> plans);

class DeviceContentTracker {
 public:
  // `image` is what the device now holds: it was just read from it, or the device acknowledged
  // its write.
  void remember(std::span<const std::uint8_t> image);
  bool known() const { return image_.has_value(); }
  // The image last read from or written to the device, if any.
  const std::optional<std::vector<std::uint8_t>>& content() const { return image_; }

  // The preview of writing `toWrite`. The remembered image and `toWrite` are both decoded into
  // copies of `description` (the model's description as loaded from its file) with `version`
  // and each image's own channel plan from `plans`, so that both sides are read alike. An
  // image that cannot be decoded leaves the content unknown (logged); never throws.
  WritePreview preview(const OrvDeviceDsp& description, std::span<const std::uint8_t> toWrite,
                       const cfg_version& version,
                       std::shared_ptr<const Channel_Plans> plans) const;

 private:
  std::optional<std::vector<std::uint8_t>> image_;
};

}  // namespace ixa
