// Start-up of ixa-usb against a minimal Qt Widgets window built the same way: the time from
// process start until the first complete paint of the first page (--screenshot, offscreen; both
// programs take the picture their window shows after the paint pass that follows the page's
// settling, no timer), and the child's
// peak resident memory. Pages: the catalogue; the device screen of model 4410; the same with a
// configuration of 30 filters loaded (--load). Goals: each under 1.5x the minimal window's time,
// under 100 MB.  Run by hand on an idle machine: build/bin/bench_startup
//
// The first complete paint is the moment the picture's file is created: the page has been
// painted, its picture copied from the window, and the PNG is about to be encoded. Encoding a busy
// page takes several times what the minimal window's near-empty picture takes, and that is the
// picture, not the start-up: it is left out, as is the process's teardown (both are in the counter
// "exit_ms"). BM_StartsInTurn runs the four in turn, round after round, and gives each ratio as the
// median of the rounds' own: the figures to compare, the machine's drift between blocks left out.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
  double firstPaintSeconds = 0;  // start until the picture's file appears
  double exitSeconds = 0;        // start until the process has ended
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `program` with `args` offscreen, the picture going to `shot`, and waits for it; reports
// its exit, peak RSS and the two times.
ChildRun runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& shot) {
  std::filesystem::remove(shot);
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || inotify_add_watch(watch, shot.parent_path().c_str(), IN_CREATE) < 0) return {};
  const Clock::time_point start = Clock::now();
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
  ChildRun run;
  // Events name the files created in the folder; the picture's name ends the wait.
  alignas(inotify_event) char buffer[4096];
  pollfd ready{watch, POLLIN, 0};
  while (pid > 0 && run.firstPaintSeconds == 0 && poll(&ready, 1, 30000) > 0) {
    const ssize_t length = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && shot.filename() == event->name)
        run.firstPaintSeconds = secondsSince(start);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {};
  run.exitSeconds = secondsSince(start);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstPaintSeconds > 0;
  run.peakMegabytes = usage.ru_maxrss / 1024.0;
  return run;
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
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    ixa::resetLogSink();
    return file;
  }();
  return path;
}

void startup(benchmark::State& state, const char* program, std::vector<std::string> extra) {
  const std::filesystem::path exe = binDir() / program;
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "bench_startup.png";
  std::vector<std::string> args = std::move(extra);
  args.push_back("--screenshot");
  args.push_back(shot.string());
  double peak = 0;
  double exitTotal = 0;
  for (auto _ : state) {
    const ChildRun run = runChild(exe, args, shot);
    if (!run.ok) {
      state.SkipWithError((exe.string() + " failed").c_str());
      return;
    }
    state.SetIterationTime(run.firstPaintSeconds);
    peak = std::max(peak, run.peakMegabytes);
    exitTotal += run.exitSeconds;
  }
  state.counters["peak_MB"] = peak;
  state.counters["exit_ms"] = 1000 * exitTotal / static_cast<double>(state.iterations());
}

void BM_MinimalWindow(benchmark::State& state) { startup(state, "startup_minimal_window", {}); }
void BM_IxaUsbCatalogue(benchmark::State& state) { startup(state, "ixa-usb", {}); }
void BM_IxaUsbDevice4410(benchmark::State& state) {
  startup(state, "ixa-usb", {"--device", "4410"});
}
void BM_IxaUsbDevice4410With30Filters(benchmark::State& state) {
  startup(state, "ixa-usb", {"--device", "4410", "--load", thirtyFilterFile()});
}

double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The four starts in turn, round after round. The machine drifts between the blocks of starts
// above, which moves their ratios; here each ratio is taken within its round. Counters: each
// program's median time to its first paint (_ms) and its median ratio to the minimal window (_x).
void BM_StartsInTurn(benchmark::State& state) {
  struct Program {
    std::string name;
    std::filesystem::path exe;
    std::vector<std::string> args;
  };
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "bench_startup.png";
  std::vector<Program> programs{
      {"minimal", binDir() / "startup_minimal_window", {}},
      {"catalogue", binDir() / "ixa-usb", {}},
      {"device", binDir() / "ixa-usb", {"--device", "4410"}},
      {"filters30", binDir() / "ixa-usb", {"--device", "4410", "--load", thirtyFilterFile()}}};
  for (Program& program : programs) {
    program.args.push_back("--screenshot");
    program.args.push_back(shot.string());
  }
  std::vector<std::vector<double>> times(programs.size());
  std::vector<std::vector<double>> ratios(programs.size());
  for (auto _ : state) {
    std::vector<double> round;
    for (const Program& program : programs) {
      const ChildRun run = runChild(program.exe, program.args, shot);
      if (!run.ok) {
        state.SkipWithError((program.exe.string() + " failed").c_str());
        return;
      }
      round.push_back(1000 * run.firstPaintSeconds);
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
      times[i].push_back(round[i]);
      ratios[i].push_back(round[i] / round.front());
    }
  }
  for (std::size_t i = 0; i < programs.size(); ++i) {
    state.counters[programs[i].name + "_ms"] = median(times[i]);
    if (i > 0) state.counters[programs[i].name + "_x"] = median(ratios[i]);
  }
}

}  // namespace

BENCHMARK(BM_MinimalWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_IxaUsbCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_IxaUsbDevice4410)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_IxaUsbDevice4410With30Filters)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();
BENCHMARK(BM_StartsInTurn)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
