// Memory over a long session on the device screen, as an installer uses it: READ and WRITE
// against the demo's simulated programmer (user password 123, typed on the pad whenever it asks),
// then detail screens opened and closed with CONFIRM (filters, inputs, outputs, extras in turn).
// Reports the resident memory, the allocator's bytes in use and the live widgets after the first
// 50 cycles of each run and at its end (goal: the end within 5 MB of the first figure), each
// taken once the toasts of the last cycle are gone.
// Usage: bench_soak [CYCLES [usb|detail]]   (500, both runs; offscreen; the USB run re-executes
// itself under umockdev-wrapper, the detail run alone does not, so a heap profiler can follow it)
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "platform/files/qt_file_store.h"
#include "platform/files/qt_pdf_report_writer.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/usb_hotplug_notifier.h"
#include "platform/usb_sim/demo_configuration.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "services/scripted_file_chooser.h"
#include "ui/app/app.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/device_manager/usb_device_flows_binding.h"
#include "usb/usb_utils.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace {

using namespace ixa;
using namespace ixa::ui;

constexpr int kFirstCycles = 50;

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

bool processUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qWait(1);
  }
  return true;
}

// Lets the toasts of the last cycle hide and deferred deletions run.
void settle() {
  QTest::qWait(3000);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // What the allocator keeps for reuse is not what the program holds: with BENCH_SOAK_TRIM the
  // free pages go back to the system before the figure is taken.
  if (qEnvironmentVariableIsSet("BENCH_SOAK_TRIM")) malloc_trim(0);
}

[[noreturn]] void stop(const char* why) {
  std::fprintf(stderr, "bench_soak: %s\n", why);
  std::exit(1);
}

class Session {
 public:
  Session() {
    AppContext context;
    context.flavor = IxaUsbDefaults();
    auto chooser = std::make_shared<ScriptedFileChooser>(std::nullopt);
    context.saveChooser = chooser;
    context.openChooser = chooser;
    context.files = std::make_shared<QtFileStore>();
    context.pdfWriter = std::make_shared<QtPdfReportWriter>();
    context.version = [] { return std::string("1.0.0"); };
    context.hotplug = &UsbHotplugNotifier::instance();
    context.enumerator = &libusbEnumerator();
    context.makeDeviceFlows = makeUsbDeviceFlows;
    context.makeDeviceBody = deviceEditorBody();
    app_ = std::make_unique<App>(std::move(context));
    app_->resize(1024, 768);
    app_->show();
    const OrvDevice device{"DSP 44 USB DAB", sim::kDemoModel, OrvDeviceType::DSPUSB};
    app_->start(std::string(kRouteDeviceManager),
                {{kArgDevice, device}, {kArgCustomValues, IxaUsbDefaults()}});
    screen_ = qobject_cast<DeviceManagerScreen*>(app_->navigator().top());
    if (screen_ == nullptr) {
      std::fprintf(stderr, "bench_soak: %s\n",
                   app_->navigator().top()->failure().toLocal8Bit().constData());
      stop("the device screen did not open");
    }
    if (!processUntil([this] { return frame() != nullptr; })) stop("the device did not load");
    flows_ = screen_->findChild<UsbDeviceFlowsBinding*>("usbDeviceFlows");
    if (flows_ == nullptr) stop("no USB flows on the device screen");
  }

  DeviceDspManager* frame() const { return qobject_cast<DeviceDspManager*>(screen_->body()); }

  // READ then WRITE, the password pad answered whenever it asks.
  void readAndWrite() {
    for (const BottomBarAction action : {BottomBarAction::Read, BottomBarAction::Write}) {
      QSignalSpy finished(flows_, &UsbDeviceFlowsBinding::flowFinished);
      screen_->action(action)->trigger();
      bool answered = false;
      bool previewed = false;
      const bool ended = processUntil([&] {
        if (!finished.isEmpty()) return true;
        // WRITE first shows what it will change; the installer goes on with it.
        if (OverlayDialog* preview = visiblePreview(); preview != nullptr && !previewed) {
          QTest::mouseClick(preview->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
          previewed = true;
        }
        if (PasswordReqWidget* pad = visiblePad(); pad != nullptr && !answered) {
          QTest::keyClicks(pad->field(), QStringLiteral("123"));
          answered = true;
        }
        return false;
      });
      if (!ended) stop("a transfer did not end");
      if (finished.takeFirst().at(0).value<UsbFlowOutcome>() != UsbFlowOutcome::Finished)
        stop("a transfer failed");
      if (!processUntil([this] { return frame() != nullptr; })) stop("the screen did not redraw");
    }
  }

  // One detail screen opened and closed with CONFIRM; `turn` picks which.
  void openAndConfirm(int turn) {
    static const EditorTarget targets[] = {{EditorTarget::Kind::Slot, 1},
                                           {EditorTarget::Kind::Input, 2},
                                           {EditorTarget::Kind::Slot, 3},
                                           {EditorTarget::Kind::Output, 1},
                                           {EditorTarget::Kind::Extras, 0}};
    const EditorTarget& target = targets[turn % std::size(targets)];
    if (!frame()->open(target)) stop("a detail screen did not open");
    auto* confirm = app_->navigator().top()->findChild<QPushButton*>("confirmButton");
    if (confirm == nullptr) stop("no CONFIRM on the detail screen");
    QTest::mouseClick(confirm, Qt::LeftButton);
    if (!processUntil([this] { return app_->navigator().top() == screen_; }))
      stop("the detail screen did not close");
  }

 private:
  OverlayDialog* visiblePreview() const {
    for (auto* dialog : app_->findChildren<OverlayDialog*>("differencesAlert"))
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }

  PasswordReqWidget* visiblePad() const {
    for (auto* pad : app_->findChildren<PasswordReqWidget*>())
      if (pad->isVisible()) return pad;
    return nullptr;
  }

  std::unique_ptr<App> app_;
  DeviceManagerScreen* screen_ = nullptr;
  UsbDeviceFlowsBinding* flows_ = nullptr;
};

// What the process holds: resident memory, the allocator's bytes in use, live widgets.
struct Figures {
  double residentMb = 0;
  double heapMb = 0;
  long long widgets = 0;
};

Figures measure() {
  settle();
  return {residentMegabytes(), static_cast<double>(mallinfo2().uordblks) / 1048576.0,
          static_cast<long long>(QApplication::allWidgets().size())};
}

void run(const char* name, int cycles, const std::function<void(int)>& cycle) {
  QElapsedTimer clock;
  clock.start();
  Figures first;
  for (int i = 0; i < cycles; ++i) {
    cycle(i);
    // The bench drives the loop by hand; a running event loop deletes what was left for later
    // between two user actions and empties its queue of posted events, so the bench does the
    // same. Delivering the deletions alone leaves their spent entries in the queue, which then
    // grows by some 18 KB a cycle: that was the bench's own growth, not the program's.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::sendPostedEvents();
    if (qEnvironmentVariableIsSet("BENCH_SOAK_TRACE") && (i + 1) % 25 == 0)
      std::fprintf(stderr, "  %d: %.1f MB\n", i + 1, residentMegabytes());
    if (i + 1 == std::min(kFirstCycles, cycles)) first = measure();
  }
  const Figures last = measure();
  std::printf(
      "%-24s %4d cycles %6.1f s | after %d: RSS %6.1f MB, heap %5.2f MB, %lld widgets | "
      "at the end: RSS %6.1f MB, heap %5.2f MB, %lld widgets | RSS growth %+5.1f MB\n",
      name, cycles, static_cast<double>(clock.elapsed()) / 1000.0, kFirstCycles, first.residentMb,
      first.heapMb, first.widgets, last.residentMb, last.heapMb, last.widgets,
      last.residentMb - first.residentMb);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The detail half needs no programmer, so it can run under a heap profiler without the
  // simulated bus's re-execution.
  const bool withUsb = argc <= 2 || std::string(argv[2]) != "detail";
  if (withUsb) {
    sim::reexecUnderUmockdev(argc, argv);
    sim::SimulatedUsbBus::instance();
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int cycles = argc > 1 ? std::max(kFirstCycles, std::atoi(argv[1])) : 500;
  const std::string only = argc > 2 ? argv[2] : "";
  const auto root = findAssetRoot(std::filesystem::read_symlink("/proc/self/exe").parent_path());
  if (!root) stop("no asset folder next to the benchmark");
  setAssetRoot(*root);
  LocaleSettings::setLocale(AppLocale::en);
  // The log lines would swamp the figures; the console's own work still runs.
  if (!qEnvironmentVariableIsSet("BENCH_SOAK_LOG")) setLogSink([](LogLevel, const std::string&) {});

  std::optional<sim::SimulatedProgrammer> programmer;
  if (withUsb) {
    programmer.emplace(
        sim::SimulatedProgrammerOptions{.productId = static_cast<std::uint16_t>(sim::kDemoModel)});
    programmer->setMemory(sim::demoConfiguration());
  }
  OrvUsbInitialize();

  Session session;
  std::printf("resident memory with the device screen open: %.1f MB\n", residentMegabytes());
  if (only != "detail") {
    run("READ + WRITE", cycles, [&](int) {
      session.readAndWrite();
      programmer->clearTraffic();  // the simulator's record of the frames is not the program's
    });
  }
  if (only != "usb")
    run("detail screen + CONFIRM", cycles, [&](int i) { session.openAndConfirm(i); });
  return 0;
}
