/*
 * Loads device models, decodes images read over NFC or USB into them, and writes or reads report
 * and configuration files. mapEventToState hands an event to its handler, and a failure ends in
 * onEventFailed. Loads finish within that call. Handlers that ask for a file capture the scope and
 * finish in the chooser's answer, through continueEvent. Outcomes reach the screen as states or,
 * for listeners, as notices. The assets and model descriptions are cached and shared between
 * events.
 */
#include "device_manager/bloc_device_manager.h"

#include <numeric>
#include <stdexcept>
#include <utility>

#include "codec/codec_error.h"
#include "codec/image_check.h"
#include "codec/layout_records.h"
#include "i18n/strings.h"
#include "nfc_management/nfc_memory_map.h"
#include "services/configuration_loader.h"
#include "services/file_name_suggestion.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "bloc_device_manager";
constexpr std::string_view kSaveTitle = "Please select an output file:";
// A configuration file stands behind filler bytes in place of the NFC header it lacks.
constexpr std::size_t kHeaderSize = 16;

// Merges several lambdas into one visitor, so std::visit picks the one for the held event type. An
// event type without a lambda fails to compile.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};

std::string descriptionPath(std::int64_t number) {
  return "assets/configs/devs/" + std::to_string(number) + ".json";
}

// Catalogue entries of a device's second generation carry the first generation's number times
// ten; a load asked for the short number then wants the entry's own description.
std::int64_t descriptionNumber(const LoadDevice& event) {
  const auto catalogue = catalogueDeviceOf(event.args);
  // A request for 12 with catalogue entry 120 loads description 120, since 120 / 10 is 12. A
  // request for 120 itself fails the comparison and keeps its own number, as does an event without
  // a catalogue entry.
  if (catalogue && catalogue->deviceId % 10 == 0 && catalogue->deviceId / 10 == event.deviceId) {
    return catalogue->deviceId;
  }
  return event.deviceId;
}

// The layout for decoding a device's memory: the look-up rule, which falls back to the first.
const cfg_version& versionOf(const CFG_versions& versions, const OrvDeviceDsp& device) {
  return versions.getVersionFromName(device.cfgversion);
}

const Plan& planOf(const Channel_Plans& plans, const OrvDeviceDsp& device) {
  return plans.getPlan(device.extras.plans.value);
}

std::string pathList(const std::optional<std::string>& path) {
  return path ? "[" + *path + "]" : "[]";
}

}  // namespace

DeviceManagerBloc::DeviceManagerBloc(PostFn post, DeviceManagerServices services)
    : ClosableBloc(DeviceManagerStateIdle{}, std::move(post), "DeviceManagerBloc"),
      services_(std::move(services)) {
  // Checked once here, so the handlers use these four services without testing them.
  if (!services_.saveChooser || !services_.openChooser || !services_.files ||
      !services_.pdfWriter) {
    throw std::invalid_argument(
        "DeviceManagerBloc needs a save chooser, an open chooser, a file store and a PDF writer");
  }
  if (!services_.today) services_.today = localToday;
}

// Ids only count up and are not reused, so a late unlistenNotices with an old id cannot remove a
// newer listener.
int DeviceManagerBloc::listenNotices(NoticeListener listener) {
  const int id = nextNoticeListenerId_++;
  noticeListeners_.emplace(id, std::move(listener));
  return id;
}

void DeviceManagerBloc::unlistenNotices(int id) { noticeListeners_.erase(id); }

// Delivers nothing once the bloc is closed. Because delivery runs over a copy, a listener removed
// by another one during the round still gets this notice, and one added meanwhile waits for the
// next.
void DeviceManagerBloc::notify(DeviceManagerNotice notice) {
  if (isClosed()) return;
  const auto snapshot = noticeListeners_;  // a listener may unlisten while we deliver
  for (const auto& [id, listener] : snapshot) listener(notice);
}

void DeviceManagerBloc::mapEventToState(const DeviceManagerEvent& event, EventScope scope) {
  scope.emit(DeviceManagerStateIdle{});
  logSuccess("DeviceManagerBloc <mapEventToState> event is \x1B[31m" + event.toString() + "\x1B[0m",
             kTag);
  try {
    // Loaded inside the try block, so an asset that cannot be read ends the event like any other
    // failure. The local copy shares ownership of the plans and versions.
    const Assets assets = this->assets();
    std::visit(Overloaded{
                   [&](const LoadDevice& e) { onLoadDevice(e, assets, scope); },
                   [&](const LoadDeviceUSB& e) { onLoadDeviceUSB(e, assets, scope); },
                   [&](const MakeDevicePdfConfig& e) { onMakeDevicePdfConfig(e, scope); },
                   [&](const MakeDeviceFileConfig& e) { onMakeDeviceFileConfig(e, assets, scope); },
                   [&](const LoadDeviceFileConfig& e) { onLoadDeviceFileConfig(e, assets, scope); },
               },
               event.value());
  } catch (const std::exception& e) {
    onEventFailed(event, e.what(), scope);
  }
}

// Ends a failed event in the form its screen waits for: an error state for the two loads, a notice
// for the file operations. The error is logged even when the scope has already finished, but then
// nothing is emitted.
void DeviceManagerBloc::onEventFailed(const DeviceManagerEvent& event, const std::string& error,
                                      EventScope scope) {
  logError("DeviceManagerBloc: " + event.toString() + " failed: " + error, kTag);
  if (scope.finished()) return;
  std::visit(Overloaded{
                 [&](const LoadDevice&) {
                   // The screen waits for the end of a load: Loading (if not shown yet), then
                   // Error.
                   scope.emit(DeviceManagerStateLoading{});
                   scope.emit(DeviceManagerStateError{-1, error});
                 },
                 [&](const LoadDeviceUSB&) {
                   scope.emit(DeviceManagerStateLoading{});
                   scope.emit(DeviceManagerStateError{-1, error});
                 },
                 [&](const MakeDevicePdfConfig&) {
                   // The path stays empty in these notices because the failure may have come
                   // before a file was chosen.
                   notify({DeviceManagerNotice::Kind::PdfNotCreated, {}, error});
                 },
                 [&](const MakeDeviceFileConfig&) {
                   notify({DeviceManagerNotice::Kind::ConfigNotSaved, {}, error});
                 },
                 [&](const LoadDeviceFileConfig&) {
                   notify({DeviceManagerNotice::Kind::ConfigNotLoaded, {}, error});
                 },
             },
             event.value());
  scope.done();
}

// Runs the part of an event that follows the chooser's answer. That can happen after
// mapEventToState has returned, when its try block no longer guards anything, so exceptions are
// caught again here.
void DeviceManagerBloc::continueEvent(const DeviceManagerEvent& event, EventScope scope,
                                      const std::function<void()>& work) {
  if (scope.finished()) return;
  try {
    work();
  } catch (const std::exception& e) {
    // onEventFailed has already called done, hence the return. On success done is called below, so
    // the work itself must not call it.
    onEventFailed(event, e.what(), scope);
    return;
  }
  scope.done();
}

// Reads both assets on first use and keeps them. If either read throws, assets_ stays empty and
// the next event tries again.
DeviceManagerBloc::Assets DeviceManagerBloc::assets() {
  if (!assets_) {
    assets_ = Assets{std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset()),
                     std::make_shared<const CFG_versions>(CFG_versions::getFromJsonAsset())};
  }
  return *assets_;
}

DescriptionLoad DeviceManagerBloc::loadDescription(std::int64_t number,
                                                   const CFG_versions& versions) {
  // Hands out a fresh copy, because the caller decodes an image into the device and must not
  // change the cached description.
  if (const auto read = descriptions_.find(number); read != descriptions_.end())
    return {std::make_shared<OrvDeviceDsp>(read->second), {}};
  DescriptionLoad load = OrvDevice::loadFromJsonAsset(
      descriptionPath(number), services_.flavor ? *services_.flavor : FlavorDefaults());
  // A failed load is returned with its error and not cached, so a later request reads the
  // description again.
  if (!load.device) return load;
  // A description the codec would read only in part is no model to show or to write.
  if (auto problem = descriptionRecordProblem(*load.device, versionOf(versions, *load.device))) {
    logError(*problem, kTag);
    return {nullptr, *problem};
  }
  // Copied into the cache before the caller gets load.device, which it will overwrite with a
  // device's values.
  descriptions_.emplace(number, *load.device);
  return load;
}

// Takes the description as the base, decodes the memory image over it when there is one, then
// checks the firmware against the model's library limits. An empty buffer skips both the decoding
// and the check.
void DeviceManagerBloc::onLoadDevice(const LoadDevice& event, const Assets& assets,
                                     EventScope scope) {
  scope.emit(DeviceManagerStateLoading{});
  const DescriptionLoad load = loadDescription(descriptionNumber(event), *assets.versions);
  const std::shared_ptr<OrvDeviceDsp>& device = load.device;
  if (!device) {
    scope.emit(DeviceManagerStateError{-1, load.error});
    scope.done();
    return;
  }
  std::vector<ImageFieldProblem> outOfRange;
  // Up to 16 bytes hold no image: the description's own values are shown.
  if (!event.buffer.empty()) {
    if (const auto map = NfcMemoryMap::generateFromBuffer(event.buffer)) {
      // A view into map, not a copy, so it must not be used beyond this block.
      const std::span<const std::uint8_t> image(map->parameters.payload);
      const cfg_version& version = versionOf(*assets.versions, *device);
      // Looked at before decoding: the description's limits, not the image's values.
      outOfRange = fieldsOutOfRange(image, version, *device, *assets.plans);
      // The image's own plan number says which plan its slot frequencies belong to.
      device->fromBufferToDevice(image, version, assets.plans);
      const std::int64_t fw = device->info.fw;
      const Newlib& lib = device->newLib;
      // Without library support the limit is an upper one: with fwmin 20, firmware 20 passes and
      // 21 ends in WrongDevice.
      if (!lib.support) {
        if (fw > lib.fwmin) {
          scope.emit(DeviceManagerStateWrongDevice{lib.fwmin, fw, t().newlibsupported()});
          scope.done();
          return;
        }
      } else {
        logNewLib(
            "NewLib: fw_min=" + std::to_string(lib.fwmin) + " fw_read_device=" + std::to_string(fw),
            kTag);
        // With library support the limit is a lower one: with fwmin 20, firmware 19 is refused and
        // 20 passes. Zero is let through because configBufferFromFile clears the releases of an
        // image that comes from a file.
        if (fw != 0 && fw < lib.fwmin) {
          scope.emit(DeviceManagerStateWrongDevice{lib.fwmin, fw, t().newlibnotsupported()});
          scope.done();
          return;
        }
      }
    }
  }
  emitLoaded(DeviceManagerStateLoaded{device, assets.plans, assets.versions, outOfRange}, scope);
}

// Works like onLoadDevice, except that the buffer is the image itself, with no NFC memory map to
// unpack, and the event's device number is used as given.
void DeviceManagerBloc::onLoadDeviceUSB(const LoadDeviceUSB& event, const Assets& assets,
                                        EventScope scope) {
  scope.emit(DeviceManagerStateLoading{});
  const DescriptionLoad load = loadDescription(event.deviceId, *assets.versions);
  const std::shared_ptr<OrvDeviceDsp>& device = load.device;
  if (!device) {
    scope.emit(DeviceManagerStateError{-1, load.error});
    scope.done();
    return;
  }
  // Here an empty buffer is an error, whereas onLoadDevice would show the description's own
  // values.
  if (event.buffer.empty()) {
    const std::string why = "no configuration image read over USB";
    logError("DeviceManagerBloc: " + why, kTag);
    scope.emit(DeviceManagerStateError{-1, why});
    scope.done();
    return;
  }
  const std::span<const std::uint8_t> image(event.buffer);
  const cfg_version& version = versionOf(*assets.versions, *device);
  // Has to run before fromBufferToDevice, while the device still holds the description's limits.
  std::vector<ImageFieldProblem> outOfRange =
      fieldsOutOfRange(image, version, *device, *assets.plans);
  device->fromBufferToDevice(image, version, assets.plans);
  emitLoaded(DeviceManagerStateLoaded{device, assets.plans, assets.versions, std::move(outOfRange)},
             scope);
}

// Lists the image values outside the description's limits, as a warning only: the load goes on
// whatever it finds.
std::vector<ImageFieldProblem> DeviceManagerBloc::fieldsOutOfRange(
    std::span<const std::uint8_t> image, const cfg_version& version, const OrvDeviceDsp& limits,
    const Channel_Plans& plans) {
  // The fields are read where the decoder reads them; an image too short for that is the
  // decoder's to report.
  if (version.end < 0 || image.size() < static_cast<std::uint64_t>(version.end) + 1) return {};
  try {
    // Bytes after the layout's end are cut off before the check.
    return checkImageFields(image.first(static_cast<std::size_t>(version.end) + 1), version, limits,
                            plans);
  } catch (const CodecError& e) {
    logError(std::string("DeviceManagerBloc: the image's fields cannot be checked: ") + e.what(),
             kTag);
    // An empty list lets the decoding proceed without a warning; the reason is only in the log.
    return {};
  }
}

void DeviceManagerBloc::emitLoaded(DeviceManagerStateLoaded loaded, EventScope scope) {
  // Copied first, because the state is moved away by the emit and the list is still needed for the
  // notice.
  const std::vector<ImageFieldProblem> outOfRange = loaded.outOfRange;
  scope.emit(std::move(loaded));
  // After the state: the screen shows the model first, then the warning over it.
  if (!outOfRange.empty()) {
    const std::string fields = imageFieldProblemsText(outOfRange);
    logWarning("DeviceManagerBloc: values out of range: " + fields, kTag);
    notify({DeviceManagerNotice::Kind::ValuesOutOfRange, {}, fields});
  }
  // Closes the event for both kinds of load, so their handlers must not call done after
  // emitLoaded.
  scope.done();
}

void DeviceManagerBloc::onMakeDevicePdfConfig(const MakeDevicePdfConfig& event, EventScope scope) {
  const std::string suggested =
      suggestedFileName(event.report.deviceName, services_.today(), kPdfReportExtension);
  // The lambda takes the event and the scope by value, because the answer may come after this
  // handler has returned.
  services_.saveChooser->chooseSaveFile(
      std::string(kSaveTitle), suggested, [this, scope, event](std::optional<std::string> path) {
        if (scope.finished()) return;  // the object may be gone
        continueEvent(event, scope, [&] {
          // A cancelled chooser ends the event without a state or a notice; continueEvent still
          // calls done.
          if (!path) return;
          logSuccess("Selected " + *path, kTag);
          const FileWriteResult written = _createPDF(*path, event.report);
          if (written) {
            scope.emit(DeviceManagerStatePdfCreated{});
          } else {
            notify({DeviceManagerNotice::Kind::PdfNotCreated, *path, written.error});
          }
        });
      });
}

void DeviceManagerBloc::onMakeDeviceFileConfig(const MakeDeviceFileConfig& event,
                                               const Assets& assets, EventScope scope) {
  // Caught in mapEventToState and reported as ConfigNotSaved, before a chooser opens.
  if (!event.device) throw std::invalid_argument("there is no model to save");
  // A reference to the event's shared model, not a copy, so clearing the releases below also shows
  // in the caller's model.
  OrvDeviceDsp& model = *event.device;
  const std::string suggested =
      event.suggestion.empty()
          ? suggestedFileName(model.name, services_.today(), kConfigFileExtension)
          : event.suggestion;
  // A saved file must fit any device of the model, so it carries no releases; the shown model
  // keeps the zeros, as the file does.
  model.info.fw = 0;
  model.info.hw = 0;
  // A file is made only with the model's own layout, and with the plan its extras select.
  std::vector<std::uint8_t> image = model.encodeImage(
      assets.versions->requireVersion(model.cfgversion), planOf(*assets.plans, model));
  // The image is already encoded and travels inside the lambda, so edits made to the model while
  // the chooser is open do not reach the file, and an encoding error appears before the operator
  // picks a name.
  services_.saveChooser->chooseSaveFile(
      std::string(kSaveTitle), suggested,
      [this, scope, event, image = std::move(image)](std::optional<std::string> path) {
        if (scope.finished()) return;  // the object may be gone
        continueEvent(event, scope, [&] {
          if (!path) {
            // Unlike the PDF report, a cancelled save is announced to the listeners.
            notify({DeviceManagerNotice::Kind::ConfigSaveCancelled, {}, {}});
            return;
          }
          logSuccess("Selected " + *path, kTag);
          const FileWriteResult written = _saveFile(*path, image);
          notify(written ? DeviceManagerNotice{DeviceManagerNotice::Kind::ConfigSaved, *path, {}}
                         : DeviceManagerNotice{DeviceManagerNotice::Kind::ConfigNotSaved, *path,
                                               written.error});
        });
      });
}

void DeviceManagerBloc::onLoadDeviceFileConfig(const LoadDeviceFileConfig& event,
                                               const Assets& assets, EventScope scope) {
  // Copied, and captured by value below, since the answer may arrive long after this call.
  const cfg_version version = assets.versions->requireVersion(event.device.cfgversion);
  // One continuation serves a path given in the event, the chooser's answer and a chooser that
  // fails, so they share the same checks and the same ending.
  auto answer = [this, scope, event, version, assets](std::optional<std::string> path) {
    if (scope.finished()) return;  // the object may be gone
    continueEvent(event, scope, [&] {
      logSuccess("You choose: " + pathList(path), kTag);
      if (!path) return;
      logInfo("DeviceManagerBloc: CONFIG load from: " + *path, kTag);
      if (auto buffer = configBufferFromFile(*path, version, event.device, *assets.plans)) {
        notify({DeviceManagerNotice::Kind::ConfigLoaded, *path, {}});
        scope.emit(DeviceManagerStateConfigLoaded{std::move(*buffer)});
      }
    });
  };
  // A path already in the event skips the chooser.
  if (event.path) {
    answer(*event.path);
    return;
  }
  try {
    services_.openChooser->chooseOpenFile({}, answer);
  } catch (const std::exception& e) {
    // A chooser that cannot be shown is a cancel.
    logError("DeviceManagerBloc: the file chooser failed: " + std::string(e.what()), kTag);
    // Ends the event, which would otherwise stay open. If the chooser had already answered before
    // throwing, the finished scope turns this call into a no-op.
    answer(std::nullopt);
  }
}

// Returns the file's image behind filler bytes, in the arrangement of a buffer read over NFC. An
// empty result means that the refusal has already been logged and announced, so the caller stays
// silent.
std::optional<std::vector<std::uint8_t>> DeviceManagerBloc::configBufferFromFile(
    const std::string& path, const cfg_version& version, const OrvDeviceDsp& limits,
    const Channel_Plans& plans) {
  // The one loader: another model's image, or a cut one, would show garbage as valid settings,
  // which a WRITE would then send. Fields out of range are told when the image is decoded.
  const ConfigurationLoad load =
      loadConfigurationFile(*services_.files, path, {version, limits, plans}, "the file");
  if (!load) {
    logError("DeviceManagerBloc: CONFIG file refused: " + load.reason, kTag);
    const auto kind = [&] {
      switch (*load.refusal) {
        case ConfigurationLoad::Refusal::Unreadable:
          return DeviceManagerNotice::Kind::ConfigNotLoaded;
        case ConfigurationLoad::Refusal::TooShort:
          return DeviceManagerNotice::Kind::ConfigWrongDataSize;
        case ConfigurationLoad::Refusal::OtherModel:
          return DeviceManagerNotice::Kind::ConfigOtherModel;
        case ConfigurationLoad::Refusal::NoEndMarker:
          // Leaves the switch for the return below, which reports ConfigNotConfiguration.
          break;
      }
      return DeviceManagerNotice::Kind::ConfigNotConfiguration;
    }();
    notify({kind, path, load.reason});
    return std::nullopt;
  }
  std::vector<std::uint8_t> buffer(kHeaderSize);
  // Fills the 16 header places with the values 1 to 16.
  std::iota(buffer.begin(), buffer.end(), std::uint8_t{1});
  buffer.insert(buffer.end(), load.file.begin(), load.file.end());

  // The releases of whichever device saved the file are not this device's: cleared, so that the
  // firmware check on the way back in lets the file through.
  for (const auto& [field, offset] :
       {std::pair{"relFW", version.relFW}, std::pair{"relHW", version.relHW}}) {
    // Layout offsets count from the image's start, so each is shifted by 16. A 100-byte file gives
    // a buffer of 116: offset 99 lands on its last byte, and offset 100 throws, which
    // continueEvent turns into a ConfigNotLoaded notice.
    if (offset < 0 || static_cast<std::uint64_t>(offset) + kHeaderSize >= buffer.size()) {
      throw std::out_of_range(std::string(field) + ": offset " + std::to_string(offset) +
                              " is outside the image");
    }
    buffer[static_cast<std::size_t>(offset) + kHeaderSize] = 0;
  }
  return buffer;
}

// Turns a writer's exception into a failed result, so the caller can name the chosen path in its
// notice; onEventFailed would leave the path empty.
FileWriteResult DeviceManagerBloc::_createPDF(const std::string& path,
                                              const InstallationReport& report) {
  logInfo("Entering _createPDF function with path: " + path, kTag);
  FileWriteResult result;
  try {
    result = services_.pdfWriter->writeReport(path, report);
  } catch (const std::exception& e) {
    result = FileWriteResult::failure(e.what());
  }
  if (!result) logError("ERROR on _createPDF function: " + result.error, kTag);
  return result;
}

// Reports a store's exception and a returned failure in the same way, as a result, so the notice
// keeps the path and the log says that nothing was saved.
FileWriteResult DeviceManagerBloc::_saveFile(const std::string& path,
                                             std::span<const std::uint8_t> bytes) {
  logInfo("Trying to write " + path + " to ", kTag);
  logInfo("data: " + std::to_string(bytes.size()), kTag);
  logInfo(std::string("mypath=") + " myfilename=" + path, kTag);
  FileWriteResult result;
  try {
    result = services_.files->writeAll(path, bytes);
  } catch (const std::exception& e) {
    result = FileWriteResult::failure(e.what());
  }
  if (result) {
    logSuccess("result=" + path, kTag);
    logSuccess("Saved " + path, kTag);
  } else {
    logError(result.error, kTag);
    logError("Nothing saved", kTag);
  }
  return result;
}

}  // namespace ixa
