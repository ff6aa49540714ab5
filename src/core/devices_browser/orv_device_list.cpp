/*
 * Converts the catalogue between JSON and its structs, level by level: the list decodes its
 * categories, and each category decodes its devices. An error thrown at an inner level passes
 * through the outer ones, so no partly filled catalogue is returned.
 */
#include "devices_browser/orv_device_list.h"

#include "utils/debug_console.h"

namespace ixa {

OrvDeviceCategory OrvDeviceCategory::fromJson(const Json& json) {
  OrvDeviceCategory category;
  category.name = json_read::requireString(json, "name");
  category.devices = json_read::requireRecordList<OrvDevice>(
      json, "devices", [](const Json& device) { return OrvDevice::fromJson(device); });
  return category;
}

Json OrvDeviceCategory::toJson() const {
  Json devicesJson = Json::array();
  for (const OrvDevice& device : devices) devicesJson.push_back(device.toJson());
  return Json{{"name", name}, {"devices", devicesJson}};
}

OrvDeviceCategoryList OrvDeviceCategoryList::fromJson(const Json& json) {
  // The root has no key of its own, so the error carries an empty path. Checking here reports a
  // wrong root as such, before the "categories" key is looked up.
  if (!json.is_object())
    throw JsonDecodeError("", "expected an object, got " + describeJsonValue(json));
  OrvDeviceCategoryList list;
  list.categories = json_read::requireRecordList<OrvDeviceCategory>(
      json, "categories",
      [](const Json& category) { return OrvDeviceCategory::fromJson(category); });
  return list;
}

Json OrvDeviceCategoryList::toJson() const {
  Json categoriesJson = Json::array();
  for (const OrvDeviceCategory& category : categories) categoriesJson.push_back(category.toJson());
  return Json{{"categories", categoriesJson}};
}

OrvDeviceCategoryList OrvDeviceCategoryList::getFromJsonAsset(const std::string& path) {
  const Json json = JsonHelper::getJsonFromAssets(path);
  // Logged before decoding, so content that fromJson rejects can still be seen in the log.
  logWarning("OrvDeviceCategory.getFromJsonAsset from file <" + path + ">: " + json.dump(),
             "orv_device_list");
  return fromJson(json);
}

std::string OrvDeviceCategoryList::toString() const {
  // Adds up the devices of all categories, hidden ones included.
  std::size_t devices = 0;
  for (const OrvDeviceCategory& category : categories) devices += category.devices.size();
  return "OrvDeviceCategoryList(" + std::to_string(categories.size()) + " categories, " +
         std::to_string(devices) + " devices)";
}

}  // namespace ixa
