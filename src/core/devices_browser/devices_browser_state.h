#pragma once
// What DevicesBrowserBloc tells the catalogue browser. Equality is by kind and content.
#include <string>
#include <type_traits>
#include <variant>

#include "devices_browser/orv_device_list.h"
#include "utils/one_of.h"

namespace ixa {

struct DevicesBrowserStateIdle {
  bool operator==(const DevicesBrowserStateIdle&) const = default;
};

struct DevicesBrowserStateLoading {
  bool operator==(const DevicesBrowserStateLoading&) const = default;
};

struct DevicesBrowserStateLoaded {
  OrvDeviceCategoryList catalogue;
  bool operator==(const DevicesBrowserStateLoaded&) const = default;
};

// The catalogue could not be read. The screen keeps "Loading..." and shows the reason under it,
// so the user knows why nothing appears.
struct DevicesBrowserStateLoadFailed {
  std::string reason;
  bool operator==(const DevicesBrowserStateLoadFailed&) const = default;
};

class DevicesBrowserState : public OneOf<DevicesBrowserStateIdle, DevicesBrowserStateLoading,
                                         DevicesBrowserStateLoaded, DevicesBrowserStateLoadFailed> {
 public:
  using OneOf::OneOf;
  DevicesBrowserState() = default;  // DevicesBrowserStateIdle

  // "DevicesBrowserStateIdle", "DevicesBrowserStateLoaded { DevicesBrowserStateLoaded }", ...
  std::string toString() const;
  bool operator==(const DevicesBrowserState&) const = default;
};

}  // namespace ixa
