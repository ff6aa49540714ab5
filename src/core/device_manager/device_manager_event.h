#pragma once
// What the device manager screen asks of DeviceManagerBloc. Events are values; the text form of
// each is what the log shows for it.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "report/installation_report.h"
#include "utils/one_of.h"

namespace ixa {

// The route arguments of a screen: text keys to objects ("title", "customValues", "device").
using RouteArgs = std::map<std::string, std::any>;

// The catalogue device under "device" (held as an OrvDevice, or as an OrvDeviceDsp whose head is
// taken); nothing when the entry is missing or holds anything else.
std::optional<OrvDevice> catalogueDeviceOf(const RouteArgs& args);

// Load a description and, when `buffer` holds one, decode a device's memory into it. `buffer` is
// empty or laid out as an NFC memory map: a 16-byte header, then the configuration image.
struct LoadDevice {
  std::int64_t deviceId = 0;
  std::vector<std::uint8_t> buffer;
  RouteArgs args;

  std::string toString() const;
  // Two loads of the same device are the same request, whatever they carry.
  bool operator==(const LoadDevice& other) const { return deviceId == other.deviceId; }
};

// Decode a configuration image read over USB (no header).
struct LoadDeviceUSB {
  std::int64_t deviceId = 0;
  std::vector<std::uint8_t> buffer;

  std::string toString() const;
  bool operator==(const LoadDeviceUSB&) const = default;
};

// Write the installation report of a device to a PDF file the user picks.
struct MakeDevicePdfConfig {
  InstallationReport report;

  std::string toString() const;
  bool operator==(const MakeDevicePdfConfig&) const = default;
};

// Save the shown model as a configuration file. The model itself is shared with the screen:
// saving sets its hardware and firmware releases to 0, and the screen keeps showing those zeros.
struct MakeDeviceFileConfig {
  std::shared_ptr<OrvDeviceDsp> device;
  // The file offered in the chooser (Save as: the file shown); empty: the device's name and
  // today's date ("AB_20261215.ixa").
  std::string suggestion = {};

  std::string toString() const;
  // Compares the models, not the pointers.
  bool operator==(const MakeDeviceFileConfig& other) const;
};

// Read a configuration file back; `device` is the model shown, whose layout version locates the
// release fields in the file.
struct LoadDeviceFileConfig {
  OrvDeviceDsp device;
  // The file to read (opened by name: the command line, a drop, a recent file); nothing: the
  // user picks it in the chooser.
  std::optional<std::string> path = {};

  std::string toString() const;
  bool operator==(const LoadDeviceFileConfig&) const = default;
};

class DeviceManagerEvent : public OneOf<LoadDevice, LoadDeviceUSB, MakeDevicePdfConfig,
                                        MakeDeviceFileConfig, LoadDeviceFileConfig> {
 public:
  using OneOf::OneOf;

  std::string toString() const;
  bool operator==(const DeviceManagerEvent&) const = default;
};

}  // namespace ixa
