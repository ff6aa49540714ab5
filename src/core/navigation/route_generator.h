#pragma once
// The table of named routes. Every screen is opened by name with a map of arguments; names are
// compared exactly, and any other name (or none) leads to the error screen.
#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "device_manager/device_manager_event.h"  // RouteArgs
#include "utils/global_var.h"

namespace ixa {

enum class RouteKind {
  DevicesBrowser,
  DeviceManager,
  DspCollaudo,
  DspCollaudoExtraValues,
  CollaudoGraphics,
  TestNfc,
  TestZepd,
  Error,
};

inline constexpr std::string_view kRouteDevicesBrowser = "devices_browser";
inline constexpr std::string_view kRouteDeviceManager = "device_manager";
inline constexpr std::string_view kRouteDspCollaudo = "dsp-collaudo";
inline constexpr std::string_view kRouteDspCollaudoExtraValues = "dsp-collaudo-extravalues";
inline constexpr std::string_view kRouteCollaudoGraphics = "collaudo-graphics";
inline constexpr std::string_view kRouteTestNfc = "test-nfc";
inline constexpr std::string_view kRouteTestZepd = "test-zepd";

// The keys of the route arguments.
inline constexpr const char* kArgTitle = "title";
inline constexpr const char* kArgCustomValues = "customValues";
inline constexpr const char* kArgDevice = "device";

// Texts of the error screen.
inline constexpr std::string_view kErrorScreenTitle = "ERROR";
inline constexpr std::string_view kErrorScreenText = "Screen Not Found!";

class RouteGenerator {
 public:
  // Logs "RouteGenerator.generateRoute -> " + name and answers the screen of that name.
  static RouteKind generateRoute(const std::optional<std::string>& name);
  // The route name of a screen; empty for the error screen.
  static std::string_view routeName(RouteKind kind);
};

// The "title" argument, or "" when absent or not a text.
std::string routeTitle(const RouteArgs& args);
// The "customValues" argument, or nothing when absent or not a flavour record.
std::optional<CustomDefaults> routeCustomValues(const RouteArgs& args);
// The arguments the program starts with: "title" = "Home", "customValues" = `flavor`.
RouteArgs homeRouteArgs(const CustomDefaults& flavor);

}  // namespace ixa
