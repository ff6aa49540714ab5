// Start-up of ixa-usb against a minimal Qt Widgets window built the same way: the time from
// process start until the first complete paint of the first page, saved as a PNG (--screenshot,
// offscreen; both programs grab on the paint event that follows the page's settling, no timer),
// and the child's peak resident memory. Pages: the catalogue; the device screen of model 4410;
// the same with a configuration of 30 filters loaded (--load). Goals: each under 1.5x the
// minimal window's time, under 100 MB.  Run by hand on an idle machine: build/bin/bench_startup
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace {

std::filesystem::path binDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

struct ChildRun {
  bool ok = false;
  double peakMegabytes = 0;
};

// Runs `program` with `args` offscreen and waits for it; reports its exit and peak RSS.
ChildRun runChild(const std::filesystem::path& program, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    std::vector<std::string> copy = args;
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The program's log lines would swamp the benchmark's table.
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(name.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {};
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss / 1024.0};
}

// A saved configuration of model 4410 with all 30 filters in use, on successive UHF channels.
const std::string& thirtyFilterFile() {
  static const std::string path = [] {
    ixa::setLogSink([](ixa::LogLevel, const std::string&) {});
    const auto root = ixa::findAssetRoot(binDir());
    if (root) ixa::setAssetRoot(*root);
    auto device =
        ixa::OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", ixa::IxaUsbDefaults());
    const ixa::Channel_Plans plans = ixa::Channel_Plans::getFromJsonAsset();
    const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
    const ixa::Plan& plan = plans.getPlan(device->extras.plans.value);
    for (std::size_t i = 0; i < device->slots.size(); ++i) {
      device->slots[i].enable = true;
      device->slots[i].inNum = static_cast<std::int64_t>(i % 4);
      device->slots[i].inIndex = device->slots[i].outIndex =
          plan.uhf.lower + static_cast<std::int64_t>(i);
    }
    const std::vector<std::uint8_t> image =
        device->encodeImage(versions.getVersionFromName(device->cfgversion), plan);
    const std::string file =
        (std::filesystem::temp_directory_path() / "bench_startup_30_filters.cfg").string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    ixa::resetLogSink();
    return file;
  }();
  return path;
}

void startup(benchmark::State& state, const char* program, std::vector<std::string> extra) {
  const std::filesystem::path exe = binDir() / program;
  const std::string shot = (std::filesystem::temp_directory_path() / "bench_startup.png").string();
  std::vector<std::string> args = std::move(extra);
  args.push_back("--screenshot");
  args.push_back(shot);
  double peak = 0;
  for (auto _ : state) {
    const ChildRun run = runChild(exe, args);
    if (!run.ok) {
      state.SkipWithError((exe.string() + " failed").c_str());
      return;
    }
    peak = std::max(peak, run.peakMegabytes);
  }
  state.counters["peak_MB"] = peak;
}

void BM_MinimalWindow(benchmark::State& state) { startup(state, "startup_minimal_window", {}); }
void BM_IxaUsbCatalogue(benchmark::State& state) { startup(state, "ixa-usb", {}); }
void BM_IxaUsbDevice4410(benchmark::State& state) {
  startup(state, "ixa-usb", {"--device", "4410"});
}
void BM_IxaUsbDevice4410With30Filters(benchmark::State& state) {
  startup(state, "ixa-usb", {"--device", "4410", "--load", thirtyFilterFile()});
}

}  // namespace

BENCHMARK(BM_MinimalWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_IxaUsbCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_IxaUsbDevice4410)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_IxaUsbDevice4410With30Filters)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();
BENCHMARK_MAIN();
