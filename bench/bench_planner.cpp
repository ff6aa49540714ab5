// The filter planner's worst case: every channel of the plan, DAB included, wanted on every input
// that takes filters, for each shipped model of both flavours on each channel plan. The request
// is parsed from its text as the planning page and `dsptool plan` do, then planned. Log lines go
// to a sink that drops them. Goal: under 10 ms per plan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/device_plan.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "planner/channel_request.h"
#include "planner/filter_planner.h"
#include "utils/asset_root.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace {

// The device is held by value, so a benchmark can copy it and change the copy.
struct Model {
  std::string label;
  ixa::OrvDeviceDsp device;
};

// Lists the JSON files in each flavour's folder and loads a device for each file name, all sharing
// one set of channel plans.
std::vector<Model> shippedModels() {
  std::vector<Model> models;
  const auto plans =
      std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset());
  for (const ixa::CustomDefaults* flavour : {&ixa::IxaUsbDefaults(), &ixa::DummyDefaults()}) {
    const auto folder = ixa::assetRoot() / "assets/configs/devs" / flavour->devicesFolder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps a model's index, and so its benchmark's name,
    // the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string id = file.stem().string();
      // The path leaves out the flavour's folder; the flavour itself is passed beside it.
      auto device =
          ixa::OrvDevice::getFromJsonAsset("assets/configs/devs/" + id + ".json", *flavour);
      // A description that yields no device is skipped, so there can be fewer models than files.
      if (!device) continue;
      device->setChannelPlans(plans);
      // The folder in the label tells apart models that have the same id in both flavours.
      models.push_back({flavour->devicesFolder + "/" + id, *device});
    }
  }
  return models;
}

// Loaded once and then kept, so the indices main registers stay valid in the benchmarks. The first
// call must come after the asset root is set.
const std::vector<Model>& models() {
  static const std::vector<Model> all = shippedModels();
  return all;
}

// "INPUT=E05-E69, DAB" for every input a request may name.
std::vector<std::string> everything(const ixa::OrvDeviceDsp& device, const ixa::PlanChannels& c) {
  const ixa::Plan& plan = c.plan();
  // One range runs from the lowest VHF channel to the highest UHF one.
  const std::string all = c.label(plan.vhf.lower) + "-" + c.label(plan.uhf.upper) + ", DAB";
  std::vector<std::string> lines;
  for (const ixa::Input& input : device.inputs) {
    if (!input.support) continue;
    // A BAND input gets a line only if it has a DAB switch and that switch is supported.
    if (input.type == ixa::InputType::BAND && !(input.switchdab && input.switchdab->support))
      continue;
    lines.push_back(input.name + "=" + all);
  }
  return lines;
}

// The first argument is the index into models(), the second the channel plan's number.
void BM_PlanEverything(benchmark::State& state) {
  // This is a copy, so choosing a plan below does not alter the shared list.
  ixa::OrvDeviceDsp device = models().at(static_cast<std::size_t>(state.range(0))).device;
  device.extras.plans.value = state.range(1);
  const ixa::PlanChannels channels(*ixa::currentPlan(device));
  // The text is written once, outside the timing; the loop measures the channel names, the parsing
  // and the planning.
  const std::vector<std::string> lines = everything(device, channels);
  std::size_t filters = 0;
  for (auto _ : state) {
    const ixa::PlanChannels names(*ixa::currentPlan(device));
    const ixa::ChannelRequest request = ixa::parseRequest(lines, device, names);
    const ixa::FilterPlan plan = ixa::planFilters(device, request);
    // Each pass plans the same request, so the last count serves for the label, which is therefore
    // set after the loop.
    filters = plan.filters.size();
    benchmark::DoNotOptimize(plan);
  }
  state.SetLabel(models()[static_cast<std::size_t>(state.range(0))].label + " plan " +
                 std::to_string(state.range(1)) + ", " + std::to_string(filters) + " filters");
}

}  // namespace

int main(int argc, char** argv) {
  ixa::setLogSink([](ixa::LogLevel, const std::string&) {});
  std::error_code ec;
  const auto exeDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  const auto root = ixa::findAssetRoot(exeDir);
  if (!root) {
    std::fprintf(stderr,
                 "bench_planner: no assets/configs beside the program; set IXA_ASSET_ROOT\n");
    return 1;
  }
  ixa::setAssetRoot(*root);
  // Registered at run time, since the number of models is known only once the assets are found.
  // Model 4 on plan 2 becomes BM_PlanEverything/4/2, which reads 4 from range(0) and 2 from
  // range(1).
  for (std::size_t m = 0; m < models().size(); ++m) {
    for (std::int64_t p = 0; p < 3; ++p) {
      benchmark::RegisterBenchmark("BM_PlanEverything", BM_PlanEverything)
          ->Args({static_cast<std::int64_t>(m), p})
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows, so anything left over is reported and ends the program
  // before a benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
