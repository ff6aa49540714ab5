/*
 * Gives each device manager state its text form: toString visits the alternative held, and
 * overload resolution picks its textOf.
 */
#include "device_manager/device_manager_state.h"

namespace ixa {
namespace {

// The states that carry data show their kind in braces after their name.
std::string withKind(const std::string& name) { return name + " { " + name + " }"; }

std::string textOf(const DeviceManagerStateIdle&) { return "DeviceManagerStateIdle"; }
std::string textOf(const DeviceManagerStateLoading&) { return "DeviceManagerStateLoading"; }
// Yields "DeviceManagerStateLoaded { DeviceManagerStateLoaded }"; the state's data is never read.
std::string textOf(const DeviceManagerStateLoaded&) { return withKind("DeviceManagerStateLoaded"); }
std::string textOf(const DeviceManagerStateError&) { return withKind("DeviceManagerStateError"); }
std::string textOf(const DeviceManagerStateWrongDevice&) {
  return withKind("DeviceManagerStateWrongDevice");
}
std::string textOf(const DeviceManagerStatePdfCreated&) { return "DeviceManagerStatePdfCreated"; }
std::string textOf(const DeviceManagerStateConfigLoaded&) {
  return "DeviceManagerStateConfigLoaded";
}

}  // namespace

std::string DeviceManagerState::toString() const {
  // The lambda is instantiated for each alternative, so a new state type needs a textOf overload
  // before this compiles.
  return std::visit([](const auto& state) { return textOf(state); }, value());
}

}  // namespace ixa
