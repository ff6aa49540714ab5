#pragma once
// What DevicesBrowserBloc tells the catalogue browser. Equality is by kind and content.
#include <string>
#include <type_traits>
#include <variant>

#include "devices_browser/orv_device_list.h"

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

class DevicesBrowserState {
 public:
  using Value = std::variant<DevicesBrowserStateIdle, DevicesBrowserStateLoading,
                             DevicesBrowserStateLoaded, DevicesBrowserStateLoadFailed>;

  DevicesBrowserState() = default;  // DevicesBrowserStateIdle
  template <typename S>
  requires std::is_constructible_v<Value, S&&> DevicesBrowserState(S&& state)
      : value_(std::forward<S>(state)) {}  // NOLINT: states convert implicitly

  template <typename S>
  bool is() const noexcept {
    return std::holds_alternative<S>(value_);
  }
  template <typename S>
  const S* as() const noexcept {
    return std::get_if<S>(&value_);
  }

  // "DevicesBrowserStateIdle", "DevicesBrowserStateLoaded { DevicesBrowserStateLoaded }", ...
  std::string toString() const;
  bool operator==(const DevicesBrowserState&) const = default;

 private:
  Value value_;
};

}  // namespace ixa
