// READ and WRITE as the program runs them (the USB flows, the transfers on the worker thread,
// the results posted back to a Qt event loop) next to a bare libusb loop doing the same bulk
// transfers on one thread, all against the same simulated programmer. Reports, per operation,
// the median wall time of each and their ratio, and the longest stall of the program's event
// loop (the largest gap between two ticks of a 1 ms timer while the operation runs).
// Repetitions alternate between the two paths, so a change of the machine's load weighs on both.
// WRITE is measured as a script may run it (--no-verify: read, write) and as the program runs it
// by default (read, write, read back and compare): the difference is what verifying costs.
// Runs itself under umockdev-wrapper.  Usage: bench_usb_transfer [REPETITIONS]
#include <libusb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/usb_device_flows.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "platform/qt_poster.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/usb_command_runner.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "usb/usb_utils.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace {

constexpr std::int64_t kModel = 4410;
constexpr int kPacket = 64;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The bare loop: the packets of one command, each transfer waited for on this thread.
class BareLoop {
 public:
  bool read() {
    return withDevice([](libusb_device_handle* h) {
      unsigned char packet[kPacket] = {0x40, 100};
      int n = 0;
      int received = 0;
      libusb_bulk_transfer(h, 0x01, packet, kPacket, &n, 1000);
      for (int i = 0; i < 10; ++i) {
        if (libusb_bulk_transfer(h, 0x81, packet, kPacket, &n, 1000) != 0) return false;
        received += n;
        libusb_bulk_transfer(h, 0x01, packet, n, &n, 1000);
      }
      libusb_bulk_transfer(h, 0x81, packet, kPacket, &n, 1000);
      return received == 640;
    });
  }
  bool write(const std::vector<std::uint8_t>& image) {
    std::vector<unsigned char> buffer(640, 0);
    std::copy(image.begin(), image.end(), buffer.begin());
    return withDevice([&](libusb_device_handle* h) {
      unsigned char packet[kPacket] = {0x40, 101};
      int n = 0;
      libusb_bulk_transfer(h, 0x01, packet, kPacket, &n, 1000);
      if (libusb_bulk_transfer(h, 0x81, packet, kPacket, &n, 1000) != 0) return false;
      for (int i = 0; i < 10; ++i) {
        libusb_bulk_transfer(h, 0x01, buffer.data() + i * kPacket, kPacket, &n, 1000);
        libusb_bulk_transfer(h, 0x81, packet, kPacket, &n, 1000);
      }
      return libusb_bulk_transfer(h, 0x81, packet, kPacket, &n, 1000) == 0;
    });
  }

 private:
  template <typename F>
  bool withDevice(F exchange) {
    libusb_device_handle* h = libusb_open_device_with_vid_pid(nullptr, 0x04D8, kModel);
    if (h == nullptr) return false;
    bool ok = false;
    if (libusb_claim_interface(h, 0) == 0) {
      ok = exchange(h);
      libusb_release_interface(h, 0);
    }
    libusb_close(h);
    return ok;
  }
};

// The longest gap between ticks of a 1 ms timer on the Qt loop: how long the loop was held.
class StallWatch {
 public:
  StallWatch() {
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(1);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      worst_ = std::max(worst_, msSince(last_));
      last_ = Clock::now();
    });
  }
  void start() {
    last_ = Clock::now();
    tick_.start();
  }
  // Counts the gap still open, too.
  double worstMs() const { return std::max(worst_, msSince(last_)); }

 private:
  QTimer tick_;
  Clock::time_point last_ = Clock::now();
  double worst_ = 0;
};

struct Sample {
  double wallMs = 0;
  double stallMs = 0;
  bool ok = false;
};

// The program's path: one flow on the Qt loop, with a 1 ms timer measuring the loop's gaps.
class ProgramPath {
 public:
  ProgramPath() {
    model = ixa::OrvDevice::getFromJsonAsset(
        "assets/configs/devs/" + std::to_string(kModel) + ".json", ixa::IxaUsbDefaults());
    target = {kModel, model,
              std::make_shared<const ixa::CFG_versions>(ixa::CFG_versions::getFromJsonAsset()),
              std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset())};
    ixa::UsbFlowCallbacks callbacks;
    callbacks.askPassword = [](ixa::PasswordPrompt, const std::string&,
                               const ixa::UsbFlowCallbacks::PasswordAnswer& answer) {
      answer(std::nullopt);
    };
    callbacks.toast = [](const ixa::UsbFlowToast&) {};
    callbacks.busy = [](const std::optional<std::string>&) {};
    callbacks.loadDeviceUSB = [](ixa::LoadDeviceUSB) {};
    callbacks.finished = [this](const ixa::UsbFlowResult& result) {
      finishedOk = result.outcome == ixa::UsbFlowOutcome::Finished;
      if (loop) loop->quit();
    };
    flows = std::make_unique<ixa::UsbDeviceFlows>(
        ixa::usbCommandFn(runner, ixa::qtPoster(&context)), callbacks);
  }

  std::vector<std::uint8_t> image() const {
    ixa::OrvDeviceDsp copy = *model;
    return copy.encodeImage(target.cfgVersions->getVersionFromName(copy.cfgversion),
                            target.channelPlans->getPlan(copy.extras.plans.value));
  }

  Sample run(bool write, bool verify = true) {
    flows->setVerifyWrites(verify);
    QEventLoop events;
    loop = &events;
    StallWatch watch;
    finishedOk = false;
    const Clock::time_point start = Clock::now();
    watch.start();
    write ? flows->_FAB_write_usb(target) : flows->_FAB_read_usb(target);
    if (flows->running()) events.exec();
    Sample sample;
    sample.wallMs = msSince(start);
    sample.stallMs = watch.worstMs();
    sample.ok = finishedOk;
    loop = nullptr;
    return sample;
  }

 private:
  QObject context;
  ixa::UsbCommandRunner runner;
  std::shared_ptr<ixa::OrvDeviceDsp> model;
  ixa::UsbFlowTarget target;
  std::unique_ptr<ixa::UsbDeviceFlows> flows;
  QEventLoop* loop = nullptr;
  bool finishedOk = false;
};

void report(const char* name, const std::vector<double>& bare, const std::vector<Sample>& program) {
  std::vector<double> wall;
  std::vector<double> stall;
  for (const Sample& s : program) {
    wall.push_back(s.wallMs);
    stall.push_back(s.stallMs);
  }
  const double bareMs = median(bare);
  const double programMs = median(wall);
  std::printf(
      "%-7s bare libusb loop %8.2f ms | program %8.2f ms | ratio %.2f | "
      "longest loop stall: median %.2f ms, worst %.2f ms\n",
      name, bareMs, programMs, programMs / bareMs, median(stall),
      *std::max_element(stall.begin(), stall.end()));
}

// The noise floor: the longest gap of the same 1 ms timer over 60 ms with nothing else to do.
double idleLoopStall() {
  QEventLoop events;
  StallWatch watch;
  QTimer::singleShot(60, &events, &QEventLoop::quit);
  watch.start();
  events.exec();
  return watch.worstMs();
}

}  // namespace

int main(int argc, char** argv) {
  ixa::sim::reexecUnderUmockdev(argc, argv);
  ixa::sim::SimulatedUsbBus::instance();  // before anything starts libusb
  QCoreApplication app(argc, argv);
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;

  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto root = ixa::findAssetRoot(ec ? std::filesystem::current_path() : self.parent_path());
  if (!root) {
    std::fprintf(stderr, "bench_usb_transfer: no asset folder next to the program\n");
    return 1;
  }
  ixa::setAssetRoot(*root);
  ixa::setLogSink([](ixa::LogLevel, const std::string&) {});  // lines are built, not printed

  ixa::sim::SimulatedProgrammer programmer({.productId = kModel});
  ixa::OrvUsbInitialize();
  ixa::orvDeviceUsbList().push_back({"DSP 44 USB DAB", ixa::kOrvUsbVendorId, kModel, true});

  ProgramPath program;
  BareLoop bare;
  const std::vector<std::uint8_t> image = program.image();
  programmer.setMemory(image);  // unprotected, so no password is asked

  std::vector<double> bareRead, bareWrite, bareVerified;
  std::vector<Sample> programRead, programWrite, programVerified;
  std::vector<double> idleStall;
  for (int i = 0; i < repetitions; ++i) {
    // Which path goes first alternates, so neither always finds the device warmed up.
    const auto bareTurn = [&] {
      // The flow's WRITE reads the device first (its password check); the bare loop does too.
      Clock::time_point start = Clock::now();
      if (!bare.read()) return false;
      bareRead.push_back(msSince(start));
      start = Clock::now();
      if (!bare.read() || !bare.write(image)) return false;
      bareWrite.push_back(msSince(start));
      start = Clock::now();
      if (!bare.read() || !bare.write(image) || !bare.read()) return false;
      bareVerified.push_back(msSince(start));
      return true;
    };
    const auto programTurn = [&] {
      programRead.push_back(program.run(false));
      programWrite.push_back(program.run(true, false));
      programVerified.push_back(program.run(true, true));
      return programRead.back().ok && programWrite.back().ok && programVerified.back().ok;
    };
    const bool ok = i % 2 == 0 ? bareTurn() && programTurn() : programTurn() && bareTurn();
    if (!ok) {
      std::fprintf(stderr, "a transfer failed\n");
      return 1;
    }
    idleStall.push_back(idleLoopStall());
  }
  std::printf("%d alternating repetitions, medians:\n", repetitions);
  std::printf(
      "idle   the same loop with no transfer: longest stall median %.2f ms, worst %.2f ms\n",
      median(idleStall), *std::max_element(idleStall.begin(), idleStall.end()));
  report("READ", bareRead, programRead);
  report("WRITE", bareWrite, programWrite);
  report("WRITE+V", bareVerified, programVerified);
  std::vector<double> alone, verified;
  for (const Sample& s : programWrite) alone.push_back(s.wallMs);
  for (const Sample& s : programVerified) verified.push_back(s.wallMs);
  std::printf("verify: write alone %.2f ms, write + verify %.2f ms: the read-back costs %.2f ms (+%.0f%%)\n",
              median(alone), median(verified), median(verified) - median(alone),
              100.0 * (median(verified) - median(alone)) / median(alone));
  return 0;
}
