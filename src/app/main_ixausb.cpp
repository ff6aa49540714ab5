// Entry point of the program.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "devices_browser/catalogue_pages.h"
#include "devices_browser/orv_device_list.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "platform/fonts/font_copies.h"
#include "platform/nfc/nfc_demo.h"
#include "platform/usb/demo_launcher.h"
#include "platform/usb/libusb_enumerator.h"
#include "ui/app/app.h"
#include "ui/app/app_settings.h"
#include "ui/app/console_log.h"
#include "ui/app/guarded_application.h"
#include "ui/app/language_menu.h"
#include "ui/app/program_options.h"
#include "ui/app/screenshot.h"
#include "ui/screens/device_editor/open_editor.h"
#include "ui/screens/nfc_test/nfc_demo_entries.h"
#include "ui/theme/app_style.h"
#include "usb/usb_utils.h"
#include "utils/app_version.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"
#include "utils/printable_text.h"

namespace {

constexpr const char* kTag = "main IXA USB";
// How long --screenshot, --load and --open wait for the page at most: a script never hangs.
constexpr std::chrono::seconds kStartupTimeout(15);

int fail(int code, const std::string& message) {
  // Words of the command line may hold terminal escape sequences: shown, never obeyed.
  std::fprintf(stderr, "ixa-usb: %s\n", ixa::printableText(message).c_str());
  return code;
}

QString fromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The title of a screen opened with --route.
std::string routeStartTitle(const std::string& route) {
  if (route == ixa::kRouteDspCollaudo) return "COLLAUDO DSP";
  if (route == ixa::kRouteDspCollaudoExtraValues) return "EXTRA VALUES";
  if (route == ixa::kRouteCollaudoGraphics) return "GRAPHICS";
  return ixa::routeTitle(ixa::homeRouteArgs(ixa::FlavorDefaults()));
}

// --help and --version need no display: they are answered with a QCoreApplication.
int printHelpOrVersion(int argc, char** argv) {
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName("ixa-usb");
  QCoreApplication::setApplicationVersion(fromView(ixa::kAppVersion));
  const ixa::ui::ParsedOptions parsed = ixa::ui::parseProgramOptions(QCoreApplication::arguments());
  if (parsed.exitCode != 0) return fail(parsed.exitCode, parsed.message + " (see --help)");
  std::fputs(parsed.message.c_str(), stdout);
  std::fputs("\n", stdout);
  return 0;
}

// --screenshot: the picture of what the window shows once the top page settled and was painted;
// exits 0, or 1 when the picture or what it shows is a failure.
void takeScreenshotAndExit(ixa::ui::App& window, const std::string& path, int exitCode) {
  ixa::ui::saveScreenshotWhenSettled(window, QString::fromStdString(path), kStartupTimeout,
                                     [exitCode](bool ok, const QString& message) {
                                       if (!ok) fail(1, "screenshot: " + message.toStdString());
                                       QApplication::exit(ok ? exitCode : 1);
                                     });
}

}  // namespace

int main(int argc, char** argv) {
  if (ixa::ui::asksForHelpOrVersion(argc, argv)) return printHelpOrVersion(argc, argv);
  // --demo hands this process over to the demo host before anything starts libusb.
  try {
    ixa::demo::restartAsDemoIfAsked(argc, argv);
  } catch (const std::exception& e) {
    return fail(1, std::string("cannot start the demo: ") + e.what());
  }
  // 1. The toolkit first, so platform services are usable before the first frame (its fonts
  // without the duplicate copies some fonts are installed in).
  ixa::leaveOutDuplicateFontCopies();
  ixa::ui::GuardedApplication app(argc, argv);
  QApplication::setStyle(new ixa::ui::AppStyle);  // the application owns it
  QApplication::setApplicationName("ixa-usb");
  QApplication::setApplicationVersion(fromView(ixa::kAppVersion));
  QGuiApplication::setDesktopFileName(fromView(ixa::kAppId));

  const ixa::ui::ParsedOptions parsed = ixa::ui::parseProgramOptions(QApplication::arguments());
  if (!parsed.options) {
    if (parsed.exitCode != 0) return fail(parsed.exitCode, parsed.message + " (see --help)");
    std::fputs(parsed.message.c_str(), stdout);
    std::fputs("\n", stdout);
    return 0;
  }
  const ixa::ui::ProgramOptions& options = *parsed.options;
  ixa::ui::startConsoleLog();
  // Read before anything asks the settings: a pipe in their place would hang the start.
  if (const auto problem = ixa::ui::settingsFilesProblem()) return fail(2, *problem);

  // An IXA_ASSET_ROOT that holds no assets is the user's mistake: said, never passed over.
  const ixa::AssetRootSearch assets =
      ixa::locateAssetRoot(QApplication::applicationDirPath().toStdString());
  if (!assets.root) {
    if (std::getenv("IXA_ASSET_ROOT") != nullptr) return fail(2, assets.problem);
    ixa::logError(assets.problem, kTag);
    if (options.screenshot) return fail(1, assets.problem);
    QMessageBox::critical(nullptr, QStringLiteral("IXA USB"),
                          QString::fromStdString(assets.problem));
    return 1;
  }
  ixa::setAssetRoot(*assets.root);

  // 2. Language: --locale, else the one chosen in View > Language, else the operating system's;
  // also for Qt's own texts.
  ixa::ui::LanguageSwitch::instance().start(options.locale);
  // 3. The flavour of this run.
  ixa::selectFlavor(*options.flavor);
  const ixa::CustomDefaults& flavor = ixa::FlavorDefaults();
  // 4. Greeting.
  ixa::logSuccess(ixa::t().hello("main IXA USB"), kTag);
  // 5. USB start-up: logs its own failures and never stops the program.
  ixa::OrvUsbInitialize();

  // --device: the catalogue entry to open instead of the catalogue.
  std::string route(ixa::kRouteDevicesBrowser);
  ixa::RouteArgs args = ixa::homeRouteArgs(flavor);
  if (options.deviceId) {
    std::optional<ixa::OrvDevice> device;
    try {
      device = ixa::findCatalogueDevice(
          ixa::OrvDeviceCategoryList::getFromJsonAsset(flavor.assetDevicesList), *options.deviceId);
    } catch (const std::exception& e) {
      return fail(2, std::string("cannot read the catalogue: ") + e.what());
    }
    if (!device) {
      return fail(2, "no device " + std::to_string(*options.deviceId) + " in the catalogue " +
                         flavor.assetDevicesList);
    }
    route = ixa::kRouteDeviceManager;
    args = {{ixa::kArgDevice, *device}, {ixa::kArgCustomValues, flavor}};
  }

  // --route: a named screen instead of the catalogue (a factory operator starts on the bench).
  if (options.route) {
    route = *options.route;
    args = {{ixa::kArgTitle, routeStartTitle(route)}, {ixa::kArgCustomValues, flavor}};
  }

  // An NFC flavour's demo: the simulated reader (the launcher left such a demo to the program).
  if (options.demo && flavor.nfcMode) ixa::nfc_demo::start();

  // 6. The root view.
  ixa::ui::AppContext context = ixa::ui::AppContext::desktop(flavor);
  ixa::ui::App window(std::move(context));
  app.setAlertHost(&window);
  ixa::ui::installNfcDemoShortcut(window);
  window.start(route, args);
  if (const auto& why = ixa::usbUnavailableReason()) {
    window.showNotice(QString::fromStdString(ixa::t().usb_unavailable() + ": " + *why));
  }
  // Screenshots keep the default size, so that they look the same on every machine.
  if (!options.screenshot) window.restoreWindowSettings();

  // --load and --open: the configuration and the detail screen first, then the screenshot. A
  // refused configuration is pictured with its error shown, and the program exits 1.
  if (options.file) {
    // FILE: its device with the file loaded; a refused file is pictured with its message, and
    // the question of which device (several share its model) is pictured as it stands.
    const auto opening = window.openConfigurationFile(
        QString::fromStdString(*options.file),
        [&window, &options](bool ok, const QString& message) {
          if (!ok) fail(1, message.toStdString());
          if (options.screenshot) takeScreenshotAndExit(window, *options.screenshot, ok ? 0 : 1);
        });
    if (opening == ixa::ui::App::FileOpening::Choosing && options.screenshot)
      takeScreenshotAndExit(window, *options.screenshot, 0);
  } else if (options.open || options.load) {
    ixa::ui::prepareEditorWhenSettled(window, options.load, options.open, kStartupTimeout,
                                      [&window, &options](bool ok, const QString& message) {
                                        if (!ok) fail(1, message.toStdString());
                                        if (options.screenshot)
                                          takeScreenshotAndExit(window, *options.screenshot,
                                                                ok ? 0 : 1);
                                      });
  } else if (options.screenshot) {
    takeScreenshotAndExit(window, *options.screenshot, 0);
  }
  // Shown once the first page (and a file given at start) is drawn.
  window.showWhenDrawn();
  return QApplication::exec();
}
