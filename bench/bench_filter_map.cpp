// The filter map of model 4410 with all 30 filters in use (wide, converting, overlapping and
// LTE-blocked ones among them, so every mark is computed and drawn): building the map data, and
// painting it at the device screen's size (1024 x 160) and at dsptool's default width (1600).
// Each figure is the median of 21 repetitions. Log lines go to a sink that drops them.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "codec/device_plan.h"
#include "i18n/strings.h"
#include "map/filter_map.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "platform/map/filter_map_image.h"
#include "platform/map/filter_map_painter.h"
#include "utils/asset_root.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace {

// Builds the one prepared device, its channel plans and the finished map that the benchmarks
// share. The map member is filled at the end of the constructor body, because it depends on the
// slots and the LTE switch set there.
struct Fixture {
  Fixture()
      : device(ixa::OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json",
                                                ixa::IxaUsbDefaults())),
        plans(std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset())) {
    // The plans are attached first, because currentPlan is given nothing but the device and its
    // result is dereferenced straight away.
    device->setChannelPlans(plans);
    const ixa::Plan& plan = *ixa::currentPlan(*device);
    const auto available = device->getAvailableInputs();
    for (std::size_t i = 0; i < device->slots.size(); ++i) {
      ixa::Slot& s = device->slots[i];
      s.enable = true;
      // Inputs are dealt out in rotation. The list of available inputs must not be empty, since
      // its size is the divisor.
      s.inNum = available[i % available.size()].id;
      s.inIndex = s.outIndex = plan.uhf.lower + static_cast<std::int64_t>(i);
      // With 30 slots this picks 3, 10, 17 and 24.
      if (i % 7 == 3) s.bandIndex = 2;              // wide, over its neighbours
      // With 30 slots this picks 5, 14 and 23. Their outputs fall 17, 26 and 35 channels above the
      // lower UHF end: the first two are the channels of slots 17 and 26, the third lies past the
      // last slot's channel.
      if (i % 9 == 5) s.outIndex = s.inIndex + 12;  // converting, some onto used channels
    }
    device->inputs[1].lte.value = 1;  // LTE on for every input
    map = ixa::buildFilterMap(*device, &plan);
  }
  std::shared_ptr<ixa::OrvDeviceDsp> device;
  std::shared_ptr<const ixa::Channel_Plans> plans;
  ixa::FilterMap map;
};

// Built on the first call rather than before main, because loading the assets needs the root that
// main sets.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_BuildFilterMap30(benchmark::State& state) {
  Fixture& f = fixture();
  const ixa::Plan* plan = ixa::currentPlan(*f.device);
  for (auto _ : state) {
    ixa::FilterMap map = ixa::buildFilterMap(*f.device, plan);
    benchmark::DoNotOptimize(map.bars.data());
  }
  // The counts come from the fixture's map, which was built from the same device and plan as those
  // in the loop.
  state.counters["bars"] = static_cast<double>(f.map.bars.size());
  state.counters["clashes"] = static_cast<double>(f.map.clashes.size());
}

void paintAt(benchmark::State& state, int width, int height, const QFont& font) {
  Fixture& f = fixture();
  // One image serves all iterations, so its allocation stays out of the figure, while creating
  // both painters is part of it.
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    ixa::FilterMapPainter(f.map, QRectF(0, 0, width, height), font).paint(painter);
    // Painting is ended before the pixels are looked at; constBits then reads them without the
    // copy that bits() could make.
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_PaintFilterMapScreen(benchmark::State& state) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // A size in pixels keeps the text independent of the screen's resolution.
  font.setPixelSize(11);
  paintAt(state, 1024, 160, font);
}

void BM_PaintFilterMap1600(benchmark::State& state) {
  const QFont font = ixa::filterMapFileFont(1600);
  paintAt(state, 1600,
          static_cast<int>(ixa::FilterMapPainter::preferredHeight(fixture().map, font)), font);
}

void BM_WriteFilterMapSvg1600(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = ixa::renderFilterMap(fixture().map, 1600, ixa::FilterMapFormat::Svg);
    benchmark::DoNotOptimize(bytes.data());
  }
}

// An odd number makes the median a real measurement, the 11th of the 21 sorted.
constexpr int kRepetitions = 21;
BENCHMARK(BM_BuildFilterMap30)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintFilterMapScreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintFilterMap1600)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteFilterMapSvg1600)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  ixa::setLogSink([](ixa::LogLevel, const std::string&) {});
  // This must precede the application object, which picks its platform when constructed. A value
  // already set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::error_code ec;
  // With the error code a failed read yields an empty path instead of an exception.
  const auto exeDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  const auto root = ixa::findAssetRoot(exeDir);
  if (!root) {
    std::fprintf(stderr,
                 "bench_filter_map: no assets/configs beside the program; set IXA_ASSET_ROOT\n");
    return 1;
  }
  ixa::setAssetRoot(*root);
  ixa::LocaleSettings::setLocale(ixa::AppLocale::en);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
