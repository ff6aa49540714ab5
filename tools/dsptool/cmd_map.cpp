// dsptool map ID [IMAGE] -o FILE [--width PX] [--flavour F] [--locale L]: the filter map of model
// ID, painted as the device screen paints it, written as SVG (FILE ending in .svg, texts kept as
// text) or PNG (.png), in either case. With IMAGE (a raw configuration image, as saved by SAVE)
// the model is first loaded from it, as LOAD loads a file; without it the description's own
// values are shown.
#include <charconv>
#include <iostream>
#include <memory>

#include "codec/device_plan.h"
#include "command_registry.h"
#include "i18n/strings.h"
#include "map/filter_map.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "platform/map/filter_map_image.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

// Last: Qt's keyword macros (emit, slots) would clash with the core's names above.
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

constexpr int kDefaultWidth = 1600;
constexpr int kMinWidth = 200;
constexpr int kMaxWidth = 20000;

int widthOption(const dsptool::Args& args) {
  const auto text = args.option("--width");
  if (!text) return kDefaultWidth;
  int width = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), width);
  if (ec != std::errc() || end != text->data() + text->size() || width < kMinWidth ||
      width > kMaxWidth)
    throw dsptool::ToolError("--width must be a whole number of pixels from " +
                             std::to_string(kMinWidth) + " to " + std::to_string(kMaxWidth));
  return width;
}

int runMap(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const auto out = args.option("-o");
  if (!out) throw dsptool::ToolError("missing -o FILE");
  ixa::FilterMapFormat format = ixa::FilterMapFormat::Svg;
  if (dsptool::endsWithIgnoringCase(*out, ".png")) {
    format = ixa::FilterMapFormat::Png;
  } else if (!dsptool::endsWithIgnoringCase(*out, ".svg")) {
    throw dsptool::ToolError("FILE must end in .svg or .png: " + *out);
  }
  dsptool::checkOutputPath(*out);
  const int width = widthOption(args);
  dsptool::selectFlavourOption(args);
  dsptool::selectLocaleOption(args);

  const auto [device, plans] = dsptool::loadShownConfiguration(args, id);
  if (plans->plans.empty()) throw dsptool::ToolError("the channel plan file holds no plan");
  device->setChannelPlans(plans);
  const ixa::FilterMap map = ixa::buildFilterMap(*device, ixa::currentPlan(*device));

  // Fonts need a GUI application; the tool never shows a window, so it runs on the offscreen
  // platform unless told otherwise.
  std::unique_ptr<QGuiApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char program[] = "dsptool";
    static char* argv[] = {program, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  dsptool::writeOutputFile(
      *out, ixa::renderFilterMap(map, width, format, device->name + " - " + ixa::t().filtermap()));
  std::cout << *out << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("map", {.usage = "ID [IMAGE] -o FILE [--width PX] [--flavour ixausb|dummy] "
                                 "[--locale en|fr|it]",
                        .valueOptions = {"-o", "--width", "--flavour", "--locale"},
                        .run = runMap});
