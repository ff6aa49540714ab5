/*
 * Reads a device description from the assets and turns it into a DSP model, or into a reason why
 * there is none. Both public loaders go through loadDescription, which reads the file, decodes the
 * head, turns away plain filters and only then decodes the DSP part. They differ in how a broken
 * DSP part comes back: one returns the text, the other throws the kept error.
 */
#include "models/orv_device.h"

#include <optional>

#include "models/orv_device_dsp.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "orv_device";

// "a/b/123.json" with folder F gives "a/b/F/123.json".
std::string withDevicesFolder(const std::string& path, const std::string& folder) {
  // A path without a slash gets the folder in front: "123.json" with folder F gives "F/123.json".
  const auto slash = path.rfind('/');
  const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, cut) + folder + "/" + path.substr(cut);
}

// The description is dumped to the log for diagnosis; its password fields are not.
Json withoutPasswords(Json json) {
  // Works on its own copy, so the caller's JSON keeps the real values for decoding.
  if (auto info = json.find("info"); info != json.end() && info->is_object()) {
    for (const char* key : {"psw_gbl", "psw_usr"}) {
      if (info->contains(key)) (*info)[key] = "***";
    }
  }
  return json;
}

}  // namespace

const std::vector<std::string>& orvDeviceTypeNames() {
  // The order must follow the enum: toString uses the value as an index into this list, and
  // fromJson casts the position found here back to the enum. "Filter" at position 2 is
  // OrvDeviceType::Filter.
  static const std::vector<std::string> names{"DSPNFC", "KMXNFC", "Filter", "DSPZEPD", "DSPUSB"};
  return names;
}

const std::string& toString(OrvDeviceType type) { return orvDeviceTypeNames().at(static_cast<std::size_t>(type)); }

std::string orvDeviceTypeText(OrvDeviceType type) { return "OrvDeviceType." + toString(type); }

OrvDevice OrvDevice::fromJson(const Json& json) {
  using namespace json_read;
  return OrvDevice{
      .name = requireString(json, "name"),
      .deviceId = requireInt(json, "deviceId"),
      .type = static_cast<OrvDeviceType>(requireEnum(json, "type", orvDeviceTypeNames())),
  };
}

Json OrvDevice::toJson() const { return Json{{"name", name}, {"deviceId", deviceId}, {"type", toString(type)}}; }

namespace {

// One description load; a broken DSP part is kept apart, since getFromJsonAsset lets it through.
struct Loaded {
  DescriptionLoad result;
  std::optional<JsonDecodeError> dspError;
};

Loaded loadDescription(const std::string& path, const CustomDefaults& flavor) {
  const std::string file = withDevicesFolder(path, flavor.devicesFolder);
  logWarning("Opening <" + file + "> ...", kTag);
  Json json;
  OrvDevice head;
  try {
    json = JsonHelper::getJsonFromAssets(file);
    logWarning("OrvDevice.getFromJsonAsset from file <" + file + ">: " + withoutPasswords(json).dump(), kTag);
    logWarning("FINE FILE", kTag);
    head = OrvDevice::fromJson(json);
  } catch (const JsonDecodeError& e) {
    // Errors of the reader already name the file; an error of the head names only its key.
    const std::string why = e.path().rfind(file, 0) == 0 ? e.what() : e.inFile(file).what();
    logError(why, kTag);
    logError("ERRORE json", kTag);
    return {{nullptr, why}, std::nullopt};
  } catch (const std::exception& e) {
    logError(e.what(), kTag);
    logError("ERRORE json", kTag);
    return {{nullptr, e.what()}, std::nullopt};
  }
  logInfo("device type is " + orvDeviceTypeText(head.type), kTag);
  // Tested before the DSP part is decoded, and without setting dspError, so getFromJsonAsset
  // answers a filter with nullptr instead of an exception.
  if (head.type == OrvDeviceType::Filter) {
    const std::string why = "device type " + orvDeviceTypeText(head.type) + " is unknown";
    logError(why, kTag);
    return {{nullptr, file + ": " + why + " (a plain filter has nothing to configure)"},
            std::nullopt};
  }
  try {
    return {{std::make_shared<OrvDeviceDsp>(OrvDeviceDsp::fromJson(json)), {}}, std::nullopt};
  } catch (const JsonDecodeError& e) {
    // The error is rebuilt with the file name and stored twice: as text for loadFromJsonAsset and
    // as an object that getFromJsonAsset can throw.
    const JsonDecodeError named = e.inFile(file);
    logError(named.what(), kTag);
    return {{nullptr, named.what()}, named};
  }
}

}  // namespace

DescriptionLoad OrvDevice::loadFromJsonAsset(const std::string& path,
                                             const CustomDefaults& flavor) {
  return loadDescription(path, flavor).result;
}

std::shared_ptr<OrvDeviceDsp> OrvDevice::getFromJsonAsset(const std::string& path,
                                                          const CustomDefaults& flavor) {
  Loaded loaded = loadDescription(path, flavor);
  // A broken DSP part is the caller's to report.
  if (loaded.dspError) throw *loaded.dspError;
  // Null here when the file could not be read, its head was invalid or it describes a filter.
  return loaded.result.device;
}

}  // namespace ixa
