/*
 * Compares a configuration about to be written with the image last remembered for the device and
 * words the result for the dialog. remember() keeps raw bytes; preview() decodes both images and
 * passes them to writePreview(), which picks the status that lines() turns into text. Until
 * remember() has run, preview() answers Unknown.
 */
#include "diff/device_content_tracker.h"

#include <exception>

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {
constexpr std::string_view kTag = "device_content";
}

std::string WritePreview::title() { return t().preview_title(); }

std::string WritePreview::writeText() { return t().preview_write(); }

std::string WritePreview::cancelText() { return t().preview_cancel(); }

std::vector<std::string> WritePreview::lines() const {
  switch (status) {
    case Status::Unknown:
      return {t().preview_unknown()};
    case Status::Same:
      return {t().preview_same()};
    case Status::Changes:
      break;
  }
  return differenceLines(changes);
}

WritePreview writePreview(const std::optional<OrvDeviceDsp>& onDevice, const OrvDeviceDsp& toWrite,
                          std::shared_ptr<const Channel_Plans> plans) {
  WritePreview preview;
  // A fresh preview already has status Unknown, so it is returned as it stands.
  if (!onDevice) return preview;
  preview.changes = configDifferences(*onDevice, toWrite, std::move(plans));
  preview.status =
      preview.changes.empty() ? WritePreview::Status::Same : WritePreview::Status::Changes;
  return preview;
}

void DeviceContentTracker::remember(std::span<const std::uint8_t> image) {
  image_.emplace(image.begin(), image.end());
}

WritePreview DeviceContentTracker::preview(const OrvDeviceDsp& description,
                                           std::span<const std::uint8_t> toWrite,
                                           const cfg_version& version,
                                           std::shared_ptr<const Channel_Plans> plans) const {
  if (!image_) return {};
  try {
    // Each image is decoded into a copy of its own, because `description` also serves as the start
    // for the other side.
    OrvDeviceDsp onDevice = description;
    onDevice.fromBufferToDevice(std::span<const std::uint8_t>(*image_), version, plans);
    OrvDeviceDsp written = description;
    written.fromBufferToDevice(toWrite, version, plans);
    // `plans` is moved only here, at its last use; both decodes still needed it.
    return writePreview(onDevice, written, std::move(plans));
  } catch (const std::exception& e) {
    logError(std::string("the device's content cannot be compared: ") + e.what(), kTag);
    // The remembered image is kept, so known() stays true and a later preview tries it again.
    return {};
  }
}

}  // namespace ixa
