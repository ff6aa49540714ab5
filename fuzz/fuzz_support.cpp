/*
 * Loads the shipped configuration data for the fuzz targets, prepares their input and ends the run
 * on a finding. initialize() must run before shipped(), which finds its files under the asset root
 * set there. The data is built once and then shared as const by every later input.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "devices_browser/orv_device_list.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace ixa::fuzz {

void initialize() {
  setAssetRoot(IXA_FUZZ_ASSET_ROOT);
  setLogSink([](LogLevel, const std::string&) {});
}

const Shipped& shipped() {
  static const Shipped data = [] {
    Shipped d;
    d.versions = std::make_shared<const CFG_versions>(CFG_versions::getFromJsonAsset());
    d.plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
    for (const CustomDefaults* flavour : {&IxaUsbDefaults(), &DummyDefaults()}) {
      const auto folder = assetPath("assets/configs/devs") / flavour->devicesFolder;
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
      }
      // Directory order is unspecified; sorting keeps a model's index stable, so a saved input
      // picks the same model again.
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        const std::string name = "assets/configs/devs/" + file.filename().string();
        // A file that yields no device is skipped and takes no index.
        if (auto device = OrvDevice::getFromJsonAsset(name, *flavour)) {
          d.models.push_back({flavour->devicesFolder, *device});
        }
      }
    }
    for (const auto& category :
         OrvDeviceCategoryList::getFromJsonAsset(IxaUsbDefaults().assetDevicesList).categories) {
      d.catalogue.insert(d.catalogue.end(), category.devices.begin(), category.devices.end());
    }
    // Targets take an input byte modulo these sizes, so an empty list would divide by zero.
    if (d.models.empty() || d.plans->plans.empty()) fail("the shipped data holds no model or plan");
    return d;
  }();
  return data;
}

std::optional<Json> parsedJson(std::string_view text) {
  try {
    return parseJsonText(text, "the input");
  } catch (const JsonDecodeError&) {
    // Any other exception escapes and surfaces as a finding.
    return std::nullopt;
  }
}

TextAndBytes splitAtZero(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* zero = std::find(data, data + size, std::uint8_t{0});
  const std::size_t textSize = static_cast<std::size_t>(zero - data);
  const std::string_view text(reinterpret_cast<const char*>(data), textSize);
  // Without a 0 byte, zero + 1 would pass the end and the length would wrap. "ab\0cd" gives
  // textSize 2 and two bytes from offset 3.
  if (textSize == size) return {text, {}};
  return {text, std::span<const std::uint8_t>(zero + 1, size - textSize - 1)};
}

void fail(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace ixa::fuzz
