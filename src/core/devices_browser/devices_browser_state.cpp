/*
 * Gives each state its log text through a visitor with one overload per kind. A kind added to the
 * state without an overload here stops the build. The catalogue and the failure reason are left
 * out of the text.
 */
#include "devices_browser/devices_browser_state.h"

namespace ixa {

std::string DevicesBrowserState::toString() const {
  struct Text {
    std::string operator()(const DevicesBrowserStateIdle&) const {
      return "DevicesBrowserStateIdle";
    }
    std::string operator()(const DevicesBrowserStateLoading&) const {
      return "DevicesBrowserStateLoading";
    }
    std::string operator()(const DevicesBrowserStateLoaded&) const {
      return "DevicesBrowserStateLoaded { DevicesBrowserStateLoaded }";
    }
    std::string operator()(const DevicesBrowserStateLoadFailed&) const {
      return "DevicesBrowserStateLoadFailed { DevicesBrowserStateLoadFailed }";
    }
  };
  return std::visit(Text{}, value());
}

}  // namespace ixa
