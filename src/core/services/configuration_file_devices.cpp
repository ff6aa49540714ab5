/*
 * Finds which devices of a catalogue a saved configuration image can belong to. The file is read
 * first, then the catalogue's shown categories are flattened into one list, and each device's
 * description and layout are tried against the bytes. The result carries either at least one
 * device or an error text, so a caller can tell the outcomes apart by the device list alone.
 */
#include "services/configuration_file_devices.h"

#include <exception>

#include "codec/image_check.h"
#include "devices_browser/catalogue_pages.h"
#include "devices_browser/orv_device_list.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "services/checked_file_reader.h"
#include "utils/cfg_versions.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "file_devices";

}  // namespace

std::vector<OrvDevice> devicesForImage(
    std::span<const std::uint8_t> image, const std::vector<OrvDevice>& catalogue,
    const CFG_versions& versions,
    const std::function<std::shared_ptr<OrvDeviceDsp>(const OrvDevice&)>& describe) {
  std::vector<OrvDevice> found;
  for (const OrvDevice& device : catalogue) {
    const std::shared_ptr<OrvDeviceDsp> model = describe(device);
    if (!model) continue;
    const cfg_version* version = nullptr;
    try {
      version = &versions.requireVersion(model->cfgversion);
    } catch (const std::exception&) {
      continue;  // a description naming an unknown layout opens nothing
    }
    // A layout without a model byte would take any image of its length: only a model byte
    // names the device.
    if (!version->model) continue;
    // The check returns a refusal, so an empty answer means a match. The loop goes on after one,
    // since several devices can accept the same image.
    if (!checkConfigurationImage(image, *version, model->deviceId, "the file")) {
      found.push_back(device);
    }
  }
  return found;
}

FileDevices devicesForFile(const std::string& path, const CustomDefaults& flavor) {
  FileDevices result;
  const FileReadResult read = readConfigurationFile(path);
  if (!read) {
    result.error = t().filenotread() + ": " + read.error;
    return result;
  }
  try {
    std::vector<OrvDevice> catalogue;
    for (const OrvDeviceCategory& category :
         OrvDeviceCategoryList::getFromJsonAsset(flavor.assetDevicesList).categories) {
      if (isHiddenCategory(category.name)) continue;
      catalogue.insert(catalogue.end(), category.devices.begin(), category.devices.end());
    }
    const CFG_versions versions = CFG_versions::getFromJsonAsset();
    result.devices = devicesForImage(*read.bytes, catalogue, versions, [&](const OrvDevice& d) {
      // An exception thrown while loading passes through devicesForImage, whose own catch covers
      // only the layout lookup, and reaches the catch below with result.devices still empty.
      return OrvDevice::loadFromJsonAsset(
                 "assets/configs/devs/" + std::to_string(d.deviceId) + ".json", flavor)
          .device;
    });
  } catch (const std::exception& e) {
    logError("cannot match " + path + " with the catalogue: " + e.what(), kTag);
    result.error = t().file_no_model() + ": " + e.what();
    return result;
  }
  if (result.devices.empty()) result.error = t().file_no_model() + ": " + path;
  return result;
}

}  // namespace ixa
