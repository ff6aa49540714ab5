/*
 * Converts a DSP device between its JSON description and the in-memory model, and reads the two
 * passwords straight from a configuration image. Decoding fills a local device field by field, so
 * an exception on the way leaves the caller with no half-filled model. The password readers need
 * no model: they take the layout's offsets and share one helper that checks both offset and image
 * bounds.
 */
#include "models/orv_device_dsp.h"

#include <stdexcept>

#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/layout_kind.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "orv_device_dsp";

// Two lookups, each with its own check: `entry` selects an offset from the layout's list, and that
// offset selects the byte in the image. The messages give positions and sizes, not the byte read.
std::uint8_t byteAt(std::span<const std::uint8_t> image, const std::vector<std::int64_t>& offsets,
                    std::size_t entry, const char* field) {
  const std::string where = std::string(field) + "[" + std::to_string(entry) + "]";
  if (entry >= offsets.size()) {
    throw std::out_of_range(where + ": no such offset in the layout (" +
                            std::to_string(offsets.size()) + " listed)");
  }
  const std::int64_t offset = offsets[entry];
  if (offset < 0 || static_cast<std::uint64_t>(offset) >= image.size()) {
    throw std::out_of_range(where + ": offset " + std::to_string(offset) +
                            " is outside the image of " + std::to_string(image.size()) + " bytes");
  }
  return image[static_cast<std::size_t>(offset)];
}

std::int64_t readPassword(const cfg_version& version, std::span<const std::uint8_t> image,
                          const std::vector<std::int64_t>& offsets, const char* field) {
  // An empty image is answered before the layout is looked at, so it neither logs nor throws.
  if (image.empty()) return OrvDeviceDsp::kNoPassword;
  if (layoutKindNamed(version.name) == LayoutKind::Unknown) {
    logError("<<< CFG Versione NON riconosciuta >>>", kTag);
    return OrvDeviceDsp::kNoPassword;
  }
  const std::uint8_t low = byteAt(image, offsets, 0, field);
  const std::uint8_t high = byteAt(image, offsets, 1, field);
  // Low byte first: bytes 52 and 18 give 18 * 256 + 52 = 4660. The largest result is 65535, so a
  // password read from an image cannot be mistaken for kNoPassword, 100000.
  return static_cast<std::int64_t>(high) * 256 + low;
}

}  // namespace

OrvDeviceDsp OrvDeviceDsp::fromJson(const Json& json) {
  using namespace json_read;
  OrvDeviceDsp device;
  // Assigns only the base part (name, deviceId, type); the DSP fields follow one by one.
  static_cast<OrvDevice&>(device) = OrvDevice::fromJson(json);
  device.inputs = requireRecordList<Input>(json, "inputs", &Input::fromJson);
  device.slotAvailableBands = requireIntList(json, "slotAvailableBands");
  device.slots = requireRecordList<Slot>(json, "slots", &Slot::fromJson);
  device.outputs = requireRecordList<Output>(json, "outputs", &Output::fromJson);
  device.extras = requireRecord<Extras>(json, "extras", &Extras::fromJson);
  device.info = requireRecord<Info>(json, "info", &Info::fromJson);
  device.cfgversion = requireString(json, "cfgversion");
  device.nfconboard = requireBool(json, "nfconboard");
  device.link2manual = requireString(json, "link2manual");
  device.jumpNfcAck = requireBool(json, "jumpNfcAck");
  device.supportDAB = requireBool(json, "supportDAB");
  device.dsqCfgAddress = optionalString(json, "dsqCfgAddress");
  device.supportUBflags = optionalBool(json, "supportUBflags");
  device.freqOffset = optionalInt(json, "freqOffset");
  device.newLib = requireRecord<Newlib>(json, "newLib", &Newlib::fromJson);
  return device;
}

Json OrvDeviceDsp::toJson() const {
  // Starts from the head's keys, so the result can be read again as a plain OrvDevice.
  Json json = OrvDevice::toJson();
  auto list = [](const auto& records) {
    // Starting from an array makes an empty list come out as [] rather than null.
    Json out = Json::array();
    for (const auto& r : records) out.push_back(r.toJson());
    return out;
  };
  json["inputs"] = list(inputs);
  json["slotAvailableBands"] = slotAvailableBands;
  json["slots"] = list(slots);
  json["outputs"] = list(outputs);
  json["extras"] = extras.toJson();
  json["info"] = info.toJson();
  json["cfgversion"] = cfgversion;
  json["nfconboard"] = nfconboard;
  json["link2manual"] = link2manual;
  json["jumpNfcAck"] = jumpNfcAck;
  json["supportDAB"] = supportDAB;
  json["dsqCfgAddress"] = jsonOrNull(dsqCfgAddress);
  json["supportUBflags"] = jsonOrNull(supportUBflags);
  json["freqOffset"] = jsonOrNull(freqOffset);
  json["newLib"] = newLib.toJson();
  return json;
}

void OrvDeviceDsp::setChannelPlans(std::shared_ptr<const Channel_Plans> plans) {
  // The device shares ownership of the plans and sees them as const; a null pointer detaches them.
  channelPlans = std::move(plans);
}

std::int64_t OrvDeviceDsp::getInputIndexFromName(std::string_view text) const {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // A case-sensitive substring search where the first hit wins, so list order decides between
    // similar names. An empty text matches the first input.
    if (inputs[i].name.find(text) != std::string::npos) return static_cast<std::int64_t>(i);
  }
  return kNoInput;
}

std::int64_t OrvDeviceDsp::getPswUsrOnly(const cfg_version& version,
                                         std::span<const std::uint8_t> image) {
  return readPassword(version, image, version.pswUser, "pswUser");
}

std::int64_t OrvDeviceDsp::getPswGblOnly(const cfg_version& version,
                                         std::span<const std::uint8_t> image) {
  return readPassword(version, image, version.pswGlobal, "pswGlobal");
}

}  // namespace ixa
