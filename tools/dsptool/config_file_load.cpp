/*
 * Loads a configuration file by driving an ixa::DeviceManagerBloc without a window: three events
 * go in, in a fixed order, and the state is read after each. The first event yields the model's
 * description, the second uses that description to turn the file into a byte buffer, and the third
 * decodes the buffer for the same model. When a step does not reach the state it needs, the load
 * ends with a ToolError.
 */
#include "config_file_load.h"

#include <memory>
#include <optional>

#include "command_registry.h"
#include "device_manager/bloc_device_manager.h"
#include "i18n/strings.h"
#include "services/pdf_report_writer.h"
#include "services/scripted_file_chooser.h"
#include "services/std_file_store.h"
#include "utils/event_loop.h"

namespace dsptool {
namespace {

// Loading writes no report.
struct NoPdfWriter final : ixa::PdfReportWriter {
  ixa::FileWriteResult writeReport(const std::string& path,
                                   const ixa::InstallationReport&) override {
    return ixa::FileWriteResult::failure("Cannot create the PDF report " + path +
                                         ": not available here");
  }
};

}  // namespace

LoadedConfig loadConfigFile(std::int64_t id, const std::string& file) {
  ixa::EventLoop loop;
  // One chooser fills two service slots. It takes its poster from the same loop as the bloc, so
  // runUntilIdle drains what both of them post.
  auto chooser = std::make_shared<ixa::ScriptedFileChooser>(file, loop.poster());
  ixa::DeviceManagerBloc bloc(loop.poster(),
                              ixa::DeviceManagerServices{chooser,
                                                         chooser,
                                                         std::make_shared<ixa::StdFileStore>(),
                                                         std::make_shared<NoPdfWriter>(),
                                                         {},
                                                         {}});
  std::optional<ixa::DeviceManagerNotice> failure;
  bloc.listenNotices([&](const ixa::DeviceManagerNotice& notice) {
    // Values out of range do not fail the load; they reach the caller through outOfRange. Of
    // several other notices the last one is kept.
    if (notice.kind != ixa::DeviceManagerNotice::Kind::ValuesOutOfRange) failure = notice;
  });
  // Runs the loop until idle before reading the state, so that work posted by the event has been
  // done. The state is returned by value, so an earlier one stays usable after later steps.
  const auto step = [&](ixa::DeviceManagerEvent event) {
    bloc.add(std::move(event));
    loop.runUntilIdle();
    return bloc.state();
  };

  // The screen first shows the description of the catalogue entry.
  const ixa::DeviceManagerState opened = step(ixa::LoadDevice{id, {}, {}});
  const auto* described = opened.as<ixa::DeviceManagerStateLoaded>();
  if (described == nullptr) {
    const auto* error = opened.as<ixa::DeviceManagerStateError>();
    throw ToolError("no description for model " + std::to_string(id) +
                    (error != nullptr && !error->reason.empty() ? ": " + error->reason : ""));
  }
  const ixa::OrvDeviceDsp shown = *described->device;
  const ixa::RouteArgs routeArgs{{"device", ixa::OrvDevice{shown.name, id, shown.type}}};

  const ixa::DeviceManagerState read = step(ixa::LoadDeviceFileConfig{shown});
  const auto* config = read.as<ixa::DeviceManagerStateConfigLoaded>();
  if (config == nullptr) {
    // The reason comes from the notice caught during the step; its text key stands in when the
    // lookup finds no text.
    if (failure) {
      const std::string text =
          ixa::t().lookup(failure->textKey()).value_or(std::string(failure->textKey()));
      throw ToolError(text + ": " + failure->error);
    }
    throw ToolError("nothing loaded from " + file);
  }
  const std::size_t length = config->buffer.size();

  const ixa::DeviceManagerState decoded =
      step(ixa::LoadDevice{shown.deviceId, config->buffer, routeArgs});
  if (const auto* wrong = decoded.as<ixa::DeviceManagerStateWrongDevice>())
    throw ToolError(wrong->message);
  const auto* loaded = decoded.as<ixa::DeviceManagerStateLoaded>();
  if (loaded == nullptr) {
    const auto* error = decoded.as<ixa::DeviceManagerStateError>();
    throw ToolError("the file does not decode as model " + std::to_string(id) +
                    (error != nullptr && !error->reason.empty() ? ": " + error->reason : ""));
  }
  return {*loaded->device, length, loaded->outOfRange};
}

}  // namespace dsptool
