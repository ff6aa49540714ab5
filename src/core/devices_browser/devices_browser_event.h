#pragma once
// What the catalogue browser asks of DevicesBrowserBloc.
#include <string>

namespace ixa {

// Read the catalogue file at `assetPath` ("assets/configs/device_list_ixausb.json").
struct LoadDevices {
  std::string assetPath;

  std::string toString() const { return "LoadDevices"; }
  bool operator==(const LoadDevices&) const = default;
};

using DevicesBrowserEvent = LoadDevices;

}  // namespace ixa
