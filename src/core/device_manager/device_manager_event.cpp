/*
 * Supplies the log text of the device manager's events, the equality of save requests, and the
 * lookup of a catalogue device in a screen's route arguments.
 */
#include "device_manager/device_manager_event.h"

namespace ixa {

std::optional<OrvDevice> catalogueDeviceOf(const RouteArgs& args) {
  const auto entry = args.find("device");
  if (entry == args.end()) return std::nullopt;
  // The pointer form of any_cast returns null on a mismatch instead of throwing, and matches only
  // the exact stored type, so a stored OrvDeviceDsp needs its own test below.
  if (const auto* device = std::any_cast<OrvDevice>(&entry->second)) return *device;
  if (const auto* model = std::any_cast<OrvDeviceDsp>(&entry->second))
    return static_cast<const OrvDevice&>(*model);
  return std::nullopt;
}

std::string LoadDevice::toString() const { return "LoadDevice - " + std::to_string(deviceId); }

std::string LoadDeviceUSB::toString() const {
  return "LoadDeviceUSB - " + std::to_string(deviceId);
}

std::string MakeDevicePdfConfig::toString() const { return "MakeDevicePdfConfig - " + report.deviceName; }

std::string MakeDeviceFileConfig::toString() const {
  return "MakeDeviceFileConfig - " + (device ? device->name : std::string());
}

bool MakeDeviceFileConfig::operator==(const MakeDeviceFileConfig& other) const {
  if (suggestion != other.suggestion) return false;
  // Two null pointers are equal here too; beyond this line at most one is null.
  if (device == other.device) return true;
  return device && other.device && *device == *other.device;
}

std::string LoadDeviceFileConfig::toString() const {
  return "LoadDeviceFileConfig - " + device.name;
}

std::string DeviceManagerEvent::toString() const {
  return std::visit([](const auto& event) { return event.toString(); }, value());
}

}  // namespace ixa
