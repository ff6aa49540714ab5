/*
 * Decides, for each arriving model, whether it is drawn or held back while a first file loads over
 * it. Calls such as fileRead and expectStep leave a step and file name behind, which the next
 * drawn model consumes. drawOf is the one place that records a model as shown, and a failure or a
 * load without a model clears what was pending.
 */
#include "flows/device_load_sequence.h"

#include <filesystem>
#include <utility>

#include "i18n/strings.h"

namespace ixa {

// A second call while still Opening replaces the path queued before.
bool DeviceLoadSequence::queueFirstFile(std::string path) {
  if (phase_ != Phase::Opening) return false;
  firstFile_ = std::move(path);
  return true;
}

std::variant<DeviceLoadSequence::Draw, DeviceLoadSequence::LoadFirstFile>
DeviceLoadSequence::modelArrived(const DeviceManagerStateLoaded& loaded) {
  if (phase_ == Phase::Opening && firstFile_) {
    // Drawing the description's values only for the file's to replace them would double the
    // screen's start: they wait, undrawn, for the file.
    phase_ = Phase::Holding;
    held_ = loaded;
    // With the phase now Holding, the file's own model takes the drawing path below when it
    // arrives. The exchange empties firstFile_ as it hands the path over.
    return LoadFirstFile{loaded.device, *std::exchange(firstFile_, std::nullopt)};
  }
  // The description's values, held undrawn, are what the file's replace.
  std::shared_ptr<OrvDeviceDsp> replaced =
      held_ ? std::exchange(held_, std::nullopt)->device : shown_.device;
  // The announced step is used up here, so it cannot name a later model. A model nobody announced
  // counts as a clean read.
  const Step step = std::exchange(expected_, std::nullopt).value_or(Step{t().read(), true});
  return drawOf(loaded, std::move(replaced), step, std::exchange(loadingFile_, {}));
}

std::optional<DeviceLoadSequence::Draw> DeviceLoadSequence::releaseHeld() {
  if (!held_) return std::nullopt;
  // Emptied before drawing, so a second call returns nothing.
  const DeviceManagerStateLoaded held = *std::exchange(held_, std::nullopt);
  // The description's own values: no step, and from no file.
  expected_.reset();
  // fileRead may already have announced the file that was then turned down. Its name must not
  // stick to the held model or to the next one.
  loadingFile_.clear();
  return drawOf(held, nullptr, Step{t().read(), true}, {});
}

DeviceLoadSequence::Draw DeviceLoadSequence::drawOf(const DeviceManagerStateLoaded& loaded,
                                                    std::shared_ptr<OrvDeviceDsp> replaced,
                                                    Step step, std::string file) {
  phase_ = Phase::Showing;
  shown_ = loaded;
  // Copied here because the return below moves `file` away.
  shownFile_ = file;
  failure_.clear();
  return Draw{loaded, std::move(replaced), std::move(step.name), step.clean, std::move(file)};
}

void DeviceLoadSequence::loadFailed(std::string reason) {
  phase_ = Phase::Failed;
  failure_ = std::move(reason);
  // shown_ is left alone, so a model drawn earlier remains available to modelForFile and as the
  // one the next draw replaces.
  firstFile_.reset();  // no model to load it over
  held_.reset();
  loadEndedWithoutModel();
}

void DeviceLoadSequence::loadEndedWithoutModel() {
  loadingFile_.clear();
  expected_.reset();
}

void DeviceLoadSequence::fileRead(const std::string& path) {
  loadingFile_ = path;
  // The step shows only the last path component, while loadingFile_ keeps the full path for
  // shownFile_.
  expected_ = Step{t().load() + " " + std::filesystem::path(path).filename().string(), true};
}

bool DeviceLoadSequence::fileSaved(const std::string& path) {
  // The exchange stores the new path and yields the old one, so saving to the same path again
  // returns false.
  return std::exchange(shownFile_, path) != path;
}

void DeviceLoadSequence::expectStep(std::string stepName, bool clean) {
  expected_ = Step{std::move(stepName), clean};
}

const OrvDeviceDsp* DeviceLoadSequence::modelForFile() const noexcept {
  if (shown_.device) return shown_.device.get();
  return held_ ? held_->device.get() : nullptr;
}

}  // namespace ixa
