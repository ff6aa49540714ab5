#pragma once
// The head of every device description and of every catalogue entry: name, id and kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utils/global_var.h"
#include "utils/json_helper.h"

namespace ixa {

struct OrvDeviceDsp;

// Kind of device and of its link. The order is the value's index.
enum class OrvDeviceType { DSPNFC, KMXNFC, Filter, DSPZEPD, DSPUSB };

// The JSON texts of the values, in declaration order ("DSPNFC", ...).
const std::vector<std::string>& orvDeviceTypeNames();
// The JSON text of one value ("DSPUSB").
const std::string& toString(OrvDeviceType type);
// The form used in log lines ("OrvDeviceType.DSPUSB").
std::string orvDeviceTypeText(OrvDeviceType type);

struct OrvDevice;

// The outcome of loading a description: the model, or why there is none ("<file>: <reason>").
struct DescriptionLoad {
  std::shared_ptr<OrvDeviceDsp> device;
  std::string error;
};

struct OrvDevice {
  std::string name;
  std::int64_t deviceId = 0;
  OrvDeviceType type = OrvDeviceType::DSPNFC;

  // Strict: a missing or mistyped key, or a kind that is not a value name, throws
  // JsonDecodeError naming the key.
  static OrvDevice fromJson(const Json& json);
  Json toJson() const;

  // Loads the description of one model. `path` is "assets/configs/devs/" + id + ".json"; the
  // flavour's devicesFolder is inserted before the file name. Yields nullptr when the file is
  // missing, is not a JSON object, has an invalid head, or describes a Filter. An invalid DSP
  // part throws JsonDecodeError: no partial model is ever returned. Reads synchronously.
  static std::shared_ptr<OrvDeviceDsp> getFromJsonAsset(const std::string& path,
                                                        const CustomDefaults& flavor = FlavorDefaults());
  // The same load, logged the same way, that never throws: a failure comes back as the reason,
  // naming the file, for callers that show it (dsptool, the device manager's log).
  static DescriptionLoad loadFromJsonAsset(const std::string& path,
                                           const CustomDefaults& flavor = FlavorDefaults());

  bool operator==(const OrvDevice&) const = default;
};

}  // namespace ixa
