// dsptool file-load ID FILE [--flavour ixausb|dummy]: loads a saved configuration file into
// model ID headless, the way the device manager screen does (the description, then the file
// behind its filler header, then the decoding), and prints the decoded model's JSON with its
// passwords masked; or the reason it could not. Standard output carries only the JSON (so that
// it parses); the buffer length is a log line on standard error.
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

#include "command_registry.h"
#include "device_manager/bloc_device_manager.h"
#include "i18n/strings.h"
#include "services/pdf_report_writer.h"
#include "services/scripted_file_chooser.h"
#include "services/std_file_store.h"
#include "utils/debug_console.h"
#include "utils/event_loop.h"

namespace {

// This command writes no report.
struct NoPdfWriter final : ixa::PdfReportWriter {
  ixa::FileWriteResult writeReport(const std::string& path, const std::string&) override {
    return ixa::FileWriteResult::failure("Cannot create the PDF report " + path +
                                         ": not available here");
  }
};

int runFileLoad(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const std::string& file = args.at(1, "FILE");
  dsptool::selectFlavourOption(args);

  ixa::EventLoop loop;
  auto chooser = std::make_shared<ixa::ScriptedFileChooser>(file, loop.poster());
  ixa::DeviceManagerBloc bloc(loop.poster(),
                              ixa::DeviceManagerServices{chooser,
                                                         chooser,
                                                         std::make_shared<ixa::StdFileStore>(),
                                                         std::make_shared<NoPdfWriter>(),
                                                         {},
                                                         {}});
  std::optional<ixa::DeviceManagerNotice> failure;
  bloc.listenNotices([&](const ixa::DeviceManagerNotice& notice) { failure = notice; });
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
    throw dsptool::ToolError(
        "no description for model " + std::to_string(id) +
        (error != nullptr && !error->reason.empty() ? ": " + error->reason : ""));
  }
  const ixa::OrvDeviceDsp shown = *described->device;
  const ixa::RouteArgs routeArgs{{"device", ixa::OrvDevice{shown.name, id, shown.type}}};

  const ixa::DeviceManagerState read = step(ixa::LoadDeviceFileConfig{shown});
  const auto* config = read.as<ixa::DeviceManagerStateConfigLoaded>();
  if (config == nullptr) {
    if (failure) {
      const std::string text =
          ixa::t().lookup(failure->textKey()).value_or(std::string(failure->textKey()));
      throw dsptool::ToolError(text + ": " + failure->error);
    }
    throw dsptool::ToolError("nothing loaded from " + file);
  }
  const std::size_t length = config->buffer.size();

  const ixa::DeviceManagerState decoded =
      step(ixa::LoadDevice{shown.deviceId, config->buffer, routeArgs});
  if (const auto* wrong = decoded.as<ixa::DeviceManagerStateWrongDevice>())
    throw dsptool::ToolError(wrong->message);
  const auto* loaded = decoded.as<ixa::DeviceManagerStateLoaded>();
  if (loaded == nullptr) {
    const auto* error = decoded.as<ixa::DeviceManagerStateError>();
    throw dsptool::ToolError(
        "the file does not decode as model " + std::to_string(id) +
        (error != nullptr && !error->reason.empty() ? ": " + error->reason : ""));
  }

  ixa::Json json = loaded->device->toJson();
  for (const char* key : {"psw_usr", "psw_gbl"}) json["info"][key] = "***";
  ixa::logInfo("buffer length: " + std::to_string(length), "dsptool");
  std::cout << json.dump(2) << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("file-load", {.usage = "ID FILE [--flavour ixausb|dummy]",
                              .valueOptions = {"--flavour"},
                              .run = runFileLoad});
