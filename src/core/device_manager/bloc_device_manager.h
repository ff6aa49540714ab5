#pragma once
// DeviceManagerBloc: the logic behind the device manager screen. It loads a device's
// description, decodes a device's memory into it (read over NFC or USB, or from a configuration
// file), saves the shown model as a configuration file, reads one back, and writes the PDF
// report.
//
// Guarantees:
// - every event starts with DeviceManagerStateIdle, so its result is always emitted; the state
//   sequences are LoadDevice: Idle, Loading, then Loaded, Error or WrongDevice; LoadDeviceUSB:
//   Idle, Loading, then Loaded or Error; MakeDevicePdfConfig: Idle, then PdfCreated only when the
//   report is on disk; MakeDeviceFileConfig: Idle only; LoadDeviceFileConfig: Idle, then
//   ConfigLoaded when a usable file was read;
// - every configuration file goes through the one loader (services/configuration_loader.h);
// - an image whose fields break the description's limits is shown all the same (the installer
//   must see a device's memory to repair it), and the ValuesOutOfRange notice names the fields;
// - a load that fails in any way (missing description, corrupt image) ends in
//   DeviceManagerStateError, never leaving the screen at Loading;
// - "Saved" is logged and reported only once the file is complete on disk (atomic replace);
//   every save and every failed report or file load is reported through the notice listeners;
// - the layout versions and channel plans are read afresh for each event;
// - no image or password byte reaches the log.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device_manager/device_manager_event.h"
#include "device_manager/device_manager_notice.h"
#include "device_manager/device_manager_state.h"
#include "models/orv_device.h"
#include "services/file_result.h"
#include "services/file_store.h"
#include "services/open_file_chooser.h"
#include "services/pdf_report_writer.h"
#include "services/save_file_chooser.h"
#include "utils/closable_bloc.h"
#include "utils/global_var.h"

namespace ixa {

// What the logic reaches outside itself. The four services must be set.
struct DeviceManagerServices {
  std::shared_ptr<SaveFileChooser> saveChooser;
  std::shared_ptr<OpenFileChooser> openChooser;
  std::shared_ptr<FileStore> files;
  std::shared_ptr<PdfReportWriter> pdfWriter;
  // Today's date for the suggested file names; absent: the computer's local date.
  std::function<std::chrono::year_month_day()> today;
  // Flavour whose descriptions folder holds the descriptions; absent: the selected flavour,
  // read when a description is loaded.
  std::optional<CustomDefaults> flavor;
};

class DeviceManagerBloc final : public ClosableBloc<DeviceManagerState, DeviceManagerEvent> {
 public:
  using NoticeListener = std::function<void(const DeviceManagerNotice&)>;

  // Starts at DeviceManagerStateIdle. Throws std::invalid_argument when a service is missing.
  DeviceManagerBloc(PostFn post, DeviceManagerServices services);

  // Notices are delivered once, to the listeners present at that moment, and not after close().
  int listenNotices(NoticeListener listener);
  void unlistenNotices(int id);

  // Writes the PDF report of `device` to `path`. Logs a failure and returns it; never throws.
  FileWriteResult _createPDF(const std::string& path, const InstallationReport& report);
  // Writes `bytes` to `path`, replacing the file atomically, and logs the outcome; never throws.
  FileWriteResult _saveFile(const std::string& path, std::span<const std::uint8_t> bytes);

 protected:
  void mapEventToState(const DeviceManagerEvent& event, EventScope scope) override;

 private:
  // The channel plans and layout versions.
  struct Assets {
    std::shared_ptr<const Channel_Plans> plans;
    std::shared_ptr<const CFG_versions> versions;
  };

  void onLoadDevice(const LoadDevice& event, const Assets& assets, EventScope scope);
  void onLoadDeviceUSB(const LoadDeviceUSB& event, const Assets& assets, EventScope scope);
  void onMakeDevicePdfConfig(const MakeDevicePdfConfig& event, EventScope scope);
  void onMakeDeviceFileConfig(const MakeDeviceFileConfig& event, const Assets& assets,
                              EventScope scope);
  void onLoadDeviceFileConfig(const LoadDeviceFileConfig& event, const Assets& assets,
                              EventScope scope);
  // An event whose work failed before it could finish normally.
  void onEventFailed(const DeviceManagerEvent& event, const std::string& error, EventScope scope);
  // Runs the rest of an event once a chooser answered, then ends the event; a failure ends it
  // through onEventFailed. Does nothing when the object is gone or the event has ended.
  void continueEvent(const DeviceManagerEvent& event, EventScope scope,
                     const std::function<void()>& work);

  // The shipped plans and versions, read at the first event that needs them (they do not change
  // while the program runs; a read that fails is tried again at the next event).
  Assets assets();
  // A model of description `number` ("assets/configs/devs/" + number + ".json") of its own, or
  // why not; each description is read once. A description whose records do not pair with its
  // layout's in `versions` is refused, naming it and both counts.
  DescriptionLoad loadDescription(std::int64_t number, const CFG_versions& versions);
  // The LoadDeviceFileConfig buffer for the file at `path`, or nothing (reported) when the one
  // loader refuses it for the model `limits` describes: unreadable, shorter than the layout's
  // image, without its end marker, or of another model.
  std::optional<std::vector<std::uint8_t>> configBufferFromFile(const std::string& path,
                                                                const cfg_version& version,
                                                                const OrvDeviceDsp& limits,
                                                                const Channel_Plans& plans);
  // The image's fields outside the limits of `limits`' description; nothing when the image is
  // too short to hold them (its decoding fails then) or the layout cannot be checked (logged).
  static std::vector<ImageFieldProblem> fieldsOutOfRange(std::span<const std::uint8_t> image,
                                                         const cfg_version& version,
                                                         const OrvDeviceDsp& limits,
                                                         const Channel_Plans& plans);
  // Emits `loaded`, then the ValuesOutOfRange notice when its image broke a limit; ends the event.
  void emitLoaded(DeviceManagerStateLoaded loaded, EventScope scope);
  void notify(DeviceManagerNotice notice);

  DeviceManagerServices services_;
  std::optional<Assets> assets_;
  std::map<std::int64_t, OrvDeviceDsp> descriptions_;  // as read, copied for each load
  std::map<int, NoticeListener> noticeListeners_;
  int nextNoticeListenerId_ = 1;
};

}  // namespace ixa
