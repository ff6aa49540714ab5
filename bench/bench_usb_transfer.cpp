// One full "USB_CMD_READCFG" through orvUsbDoSomething against the same 22 bulk transfers issued
// by a bare libusb loop, both with the same simulated programmer, in one run; prints the ratio.
// Runs itself under umockdev-wrapper when started directly.
#include <benchmark/benchmark.h>
#include <libusb.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/libusb_transport.h"
#include "platform/usb/usb_command_runner.h"
#include "simulated_programmer.h"
#include "simulated_usb_bus.h"
#include "usb/usb_command.h"
#include "usb/usb_utils.h"
#include "utils/debug_console.h"
#include "utils/event_loop.h"

namespace {

constexpr std::uint16_t kPid = 0x0123;

// The command's traffic without the program around it: open, claim, command packet, ten packets
// each acknowledged with its copy, the final acknowledgement, release, close.
void BM_BareLibusbLoop(benchmark::State& state) {
  unsigned char command[64] = {0x40, 100};
  unsigned char packet[64];
  int transferred = 0;
  for (auto _ : state) {
    libusb_device_handle* handle = libusb_open_device_with_vid_pid(nullptr, 0x04D8, kPid);
    if (handle == nullptr || libusb_claim_interface(handle, 0) != 0) {
      state.SkipWithError("cannot open the simulated programmer");
      break;
    }
    std::size_t received = 0;
    libusb_bulk_transfer(handle, 0x01, command, 64, &transferred, 1000);
    for (int i = 0; i < 10; ++i) {
      if (libusb_bulk_transfer(handle, 0x81, packet, 64, &transferred, 1000) != 0) break;
      received += static_cast<std::size_t>(transferred);
      libusb_bulk_transfer(handle, 0x01, packet, transferred, &transferred, 1000);
    }
    libusb_bulk_transfer(handle, 0x81, packet, 64, &transferred, 1000);
    libusb_release_interface(handle, 0);
    libusb_close(handle);
    if (received != 640) state.SkipWithError("short read");
  }
}

// The core protocol on the calling thread, over the libusb transport.
void BM_UsbRunCommand(benchmark::State& state) {
  for (auto _ : state) {
    ixa::LibusbTransport transport;
    const auto bytes = ixa::orvUsbDoSomething(transport, kPid, ixa::usbCmdReadCfg(), {});
    if (bytes.size() != 640) state.SkipWithError("short read");
  }
}

// What the program does: resolve on the caller's thread, transfer on the worker, result posted
// back to the caller's loop.
void BM_OrvUsbDoSomething(benchmark::State& state) {
  ixa::UsbCommandRunner runner;
  ixa::EventLoop loop;
  for (auto _ : state) {
    std::optional<ixa::UsbCommandResult> result;
    runner.orvUsbDoSomething(kPid, ixa::usbCmdReadCfg(), {0}, loop.poster(),
                             [&](ixa::UsbCommandResult r) { result = std::move(r); });
    loop.runUntil([&] { return result.has_value(); }, std::chrono::seconds(30));
    if (!result || result->failed() || result->bytes.size() != 640)
      state.SkipWithError("short read");
  }
}

// Console output plus the median real time of each benchmark (over its repetitions), for the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration) {
        singles[name] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> times() const {
    std::map<std::string, double> all = singles;
    for (const auto& [name, time] : medians) all[name] = time;
    return all;
  }

 private:
  std::map<std::string, double> medians;
  std::map<std::string, double> singles;
};

}  // namespace

int main(int argc, char** argv) {
  ixa::sim::reexecUnderUmockdev(argc, argv);
  ixa::sim::SimulatedUsbBus::instance();                      // before anything starts libusb
  ixa::setLogSink([](ixa::LogLevel, const std::string&) {});  // lines are built, not printed

  ixa::sim::SimulatedProgrammer programmer({.productId = kPid});
  programmer.setMemory(ixa::sim::patternMemory(1));
  ixa::OrvUsbInitialize();
  ixa::orvDeviceUsbList().push_back({"DSP USB", ixa::kOrvUsbVendorId, kPid, true});

  const auto setUp = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true)->UseRealTime();
  };
  setUp(benchmark::RegisterBenchmark("BareLibusbLoop", BM_BareLibusbLoop));
  setUp(benchmark::RegisterBenchmark("UsbRunCommand/sync", BM_UsbRunCommand));
  setUp(benchmark::RegisterBenchmark("OrvUsbDoSomething/worker", BM_OrvUsbDoSomething));
  // Repetitions of the three run interleaved, so that a change of the machine's load during the
  // run weighs on all of them alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const std::map<std::string, double> times = reporter.times();
  const auto bare = times.find("BareLibusbLoop");
  if (bare == times.end() || bare->second <= 0) return 0;
  for (const auto& [name, time] : times) {
    if (name == bare->first) continue;
    std::printf("ratio %s / BareLibusbLoop (median real time): %.2f\n", name.c_str(),
                time / bare->second);
  }
  return 0;
}
