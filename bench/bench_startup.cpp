// Start-up of ixa-usb against a minimal Qt Widgets window built the same way: the time from
// process start until the first page is drawn and saved (--screenshot, offscreen), and the
// child's peak resident memory. Goals: under 1.5x the minimal window's time, under 100 MB.
// Run by hand on an idle machine: build/bin/bench_startup
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace

BENCHMARK(BM_MinimalWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_IxaUsbCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_IxaUsbDevice4410)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_MAIN();
