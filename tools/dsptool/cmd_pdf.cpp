// dsptool pdf ID OUT.pdf [--flavour ixausb|dummy]: writes the installation report of model ID
// (its description's own values) through the device manager logic, as the screen's PDF button
// does. `dsptool report` takes a configuration image and the report's fields.
#include <charconv>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>

#include "command_registry.h"
#include "device_manager/bloc_device_manager.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "platform/files/qt_pdf_report_writer.h"
#include "report/installation_report.h"
#include "services/scripted_file_chooser.h"
#include "services/std_file_store.h"
#include "utils/channel_plans.h"
#include "utils/event_loop.h"
#include "utils/global_var.h"

// Last: Qt's keyword macros (emit, slots) would clash with the core's names above.
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

int runPdf(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const std::string& out = args.at(1, "OUT.pdf");
  dsptool::checkOutputPath(out);
  dsptool::selectFlavourOption(args);
  const auto model = dsptool::loadDescription(id);

  // The PDF writer lays out text with Qt's fonts, which need a GUI application; the tool never
  // shows a window, so it runs on the offscreen platform unless told otherwise.
  std::unique_ptr<QGuiApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char program[] = "dsptool";
    static char* argv[] = {program, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }

  ixa::EventLoop loop;
  auto chooser = std::make_shared<ixa::ScriptedFileChooser>(out, loop.poster());
  ixa::DeviceManagerBloc bloc(loop.poster(),
                              ixa::DeviceManagerServices{chooser,
                                                         chooser,
                                                         std::make_shared<ixa::StdFileStore>(),
                                                         std::make_shared<ixa::QtPdfReportWriter>(),
                                                         {},
                                                         {}});
  std::optional<ixa::DeviceManagerNotice> failure;
  bloc.listenNotices([&](const ixa::DeviceManagerNotice& notice) { failure = notice; });
  const auto plans =
      std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset());
  bloc.add(ixa::MakeDevicePdfConfig{ixa::buildInstallationReport(
      *model, plans, {}, ixa::reportStampAt(std::time(nullptr), ixa::FlavorDefaults().title))});
  loop.runUntilIdle();
  if (failure) throw dsptool::ToolError(failure->error);
  if (!bloc.state().is<ixa::DeviceManagerStatePdfCreated>())
    throw dsptool::ToolError("no report was written");
  std::cout << out << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("pdf", {.usage = "ID OUT.pdf [--flavour ixausb|dummy]",
                        .valueOptions = {"--flavour"},
                        .run = runPdf});
