#pragma once
// The device catalogue: categories in display order, each with its devices.
//
// Guarantees: fromJson is strict and all-or-nothing (a missing key, a mistyped value or an
// unknown device kind throws JsonDecodeError naming the key path); toJson writes the same keys
// in the same nesting, so a catalogue survives a round trip unchanged.
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "utils/json_helper.h"

namespace ixa {

struct OrvDeviceCategory {
  std::string name;
  std::vector<OrvDevice> devices;

  static OrvDeviceCategory fromJson(const Json& json);
  Json toJson() const;
  bool operator==(const OrvDeviceCategory&) const = default;
};

struct OrvDeviceCategoryList {
  std::vector<OrvDeviceCategory> categories;

  static OrvDeviceCategoryList fromJson(const Json& json);
  Json toJson() const;
  // Reads the catalogue asset at `path` ("assets/configs/device_list_ixausb.json") and logs the
  // parsed map. Throws std::runtime_error naming the file when it is missing or unreadable,
  // JsonDecodeError when its content does not fit.
  static OrvDeviceCategoryList getFromJsonAsset(const std::string& path);

  // "OrvDeviceCategoryList(2 categories, 5 devices)": short enough for a log line.
  std::string toString() const;
  bool operator==(const OrvDeviceCategoryList&) const = default;
};

}  // namespace ixa
