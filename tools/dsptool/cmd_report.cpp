// dsptool report ID [IMAGE] -o FILE.pdf [--site T] [--installer T] [--customer T] [--notes T]
// [--flavour F] [--locale L]: the installation report of model ID as a PDF file, made by the same
// code as the device screen's "Export report…". With IMAGE (a raw configuration image, as saved by
// SAVE) the model is first loaded from it, as LOAD loads a file; without it the description's
// own values are reported. Empty fields are left out of the report.
#include <ctime>
#include <iostream>
#include <memory>

#include "command_registry.h"
#include "models/orv_device_dsp.h"
#include "platform/files/qt_pdf_report_writer.h"
#include "report/installation_report.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

// Last: Qt's keyword macros (emit, slots) would clash with the core's names above.
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

int runReport(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const auto out = args.option("-o");
  if (!out) throw dsptool::ToolError("missing -o FILE.pdf");
  if (!dsptool::endsWithIgnoringCase(*out, ".pdf")) {
    throw dsptool::ToolError("FILE must end in .pdf: " + *out);
  }
  dsptool::checkOutputPath(*out);
  dsptool::selectFlavourOption(args);
  dsptool::selectLocaleOption(args);

  const auto [device, plans] = dsptool::loadShownConfiguration(args, id);
  const ixa::ReportFields fields{args.option("--site", ""), args.option("--installer", ""),
                                 args.option("--customer", ""), args.option("--notes", "")};
  const ixa::InstallationReport report = ixa::buildInstallationReport(
      *device, plans, fields, ixa::reportStampAt(std::time(nullptr), ixa::FlavorDefaults().title));

  // Fonts need a GUI application; the tool never shows a window, so it runs on the offscreen
  // platform unless told otherwise.
  std::unique_ptr<QGuiApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char program[] = "dsptool";
    static char* argv[] = {program, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  const ixa::FileWriteResult written = ixa::QtPdfReportWriter().writeReport(*out, report);
  if (!written) throw dsptool::ToolError(written.error);
  std::cout << *out << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("report",
                {.usage = "ID [IMAGE] -o FILE.pdf [--site T] [--installer T] [--customer T] "
                          "[--notes T] [--flavour ixausb|dummy] [--locale en|fr|it]",
                 .valueOptions = {"-o", "--site", "--installer", "--customer", "--notes",
                                  "--flavour", "--locale"},
                 .run = runReport});
