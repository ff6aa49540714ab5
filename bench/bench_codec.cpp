// The configuration codec on a full version-5 image (577 bytes, 30 slots in use) of the
// shipped model 4410, and the load of what a device load reads from disk: its description,
// the channel plans and the layout versions. Log lines go to a sink that drops them, so the
// figures are the codec's and not the console's.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace {

constexpr const char* kDescription = "assets/configs/devs/4410.json";

struct Loaded {
  std::shared_ptr<ixa::OrvDeviceDsp> device;
  std::shared_ptr<const ixa::Channel_Plans> plans;
  ixa::CFG_versions versions;
};

Loaded load() {
  Loaded l{ixa::OrvDevice::getFromJsonAsset(kDescription, ixa::IxaUsbDefaults()),
           std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset()),
           ixa::CFG_versions::getFromJsonAsset()};
  return l;
}

// Every slot in use, on successive UHF channels, so each slot record is really decoded.
struct Fixture {
  Fixture()
      : loaded(load()), version(loaded.versions.getVersionFromName(loaded.device->cfgversion)) {
    ixa::OrvDeviceDsp& d = *loaded.device;
    const ixa::Plan& plan = loaded.plans->getPlan(d.extras.plans.value);
    for (std::size_t i = 0; i < d.slots.size(); ++i) {
      d.slots[i].enable = true;
      d.slots[i].inNum = static_cast<std::int64_t>(i % 4);
      d.slots[i].inIndex = d.slots[i].outIndex = plan.uhf.lower + static_cast<std::int64_t>(i);
    }
    image = d.encodeImage(version, plan);
  }
  const ixa::Plan& plan() const { return loaded.plans->getPlan(loaded.device->extras.plans.value); }

  Loaded loaded;
  ixa::cfg_version version;
  std::vector<std::uint8_t> image;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_DecodeImage577(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.image.size() != 577)
    state.SkipWithError("the shipped layout of 4410 is no longer 577 bytes");
  ixa::OrvDeviceDsp device = *f.loaded.device;
  for (auto _ : state) {
    device.fromBufferToDevice(std::span<const std::uint8_t>(f.image), f.version, f.loaded.plans);
    benchmark::DoNotOptimize(device.slots.back().inIndex);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(f.image.size()));
}

void BM_EncodeImage577(benchmark::State& state) {
  Fixture& f = fixture();
  ixa::OrvDeviceDsp device = *f.loaded.device;
  for (auto _ : state) {
    auto image = device.encodeImage(f.version, f.plan());
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(f.image.size()));
}

void BM_LoadDescriptionPlansVersions(benchmark::State& state) {
  for (auto _ : state) {
    Loaded l = load();
    benchmark::DoNotOptimize(l.device);
  }
}

BENCHMARK(BM_DecodeImage577)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeImage577)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDescriptionPlansVersions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ixa::setLogSink([](ixa::LogLevel, const std::string&) {});
  std::error_code ec;
  const auto exeDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  const auto root = ixa::findAssetRoot(exeDir);
  if (!root) {
    std::fprintf(stderr, "bench_codec: no assets/configs beside the program; set IXA_ASSET_ROOT\n");
    return 1;
  }
  ixa::setAssetRoot(*root);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
