#include "navigation/route_generator.h"

#include <array>
#include <utility>

#include "i18n/strings.h"
#include "utils/debug_console.h"

namespace ixa {

namespace {

constexpr std::array<std::pair<std::string_view, RouteKind>, 7> kRoutes{{
    {kRouteDevicesBrowser, RouteKind::DevicesBrowser},
    {kRouteDeviceManager, RouteKind::DeviceManager},
    {kRouteDspCollaudo, RouteKind::DspCollaudo},
    {kRouteDspCollaudoExtraValues, RouteKind::DspCollaudoExtraValues},
    {kRouteCollaudoGraphics, RouteKind::CollaudoGraphics},
    {kRouteTestNfc, RouteKind::TestNfc},
    {kRouteTestZepd, RouteKind::TestZepd},
}};

}  // namespace

RouteKind RouteGenerator::generateRoute(const std::optional<std::string>& name) {
  logSuccess("RouteGenerator.generateRoute -> " + name.value_or("null"), "route_generator");
  if (!name) return RouteKind::Error;
  for (const auto& [routeName, kind] : kRoutes) {
    if (*name == routeName) return kind;
  }
  return RouteKind::Error;
}

std::string_view RouteGenerator::routeName(RouteKind kind) {
  for (const auto& [routeName, routeKind] : kRoutes) {
    if (routeKind == kind) return routeName;
  }
  return {};
}

std::string routeTitle(const RouteArgs& args) {
  const auto entry = args.find(kArgTitle);
  if (entry == args.end()) return {};
  if (const auto* text = std::any_cast<std::string>(&entry->second)) return *text;
  return {};
}

std::optional<CustomDefaults> routeCustomValues(const RouteArgs& args) {
  const auto entry = args.find(kArgCustomValues);
  if (entry == args.end()) return std::nullopt;
  if (const auto* flavor = std::any_cast<CustomDefaults>(&entry->second)) return *flavor;
  return std::nullopt;
}

RouteArgs homeRouteArgs(const CustomDefaults& flavor) {
  return {{kArgTitle, t().home()}, {kArgCustomValues, flavor}};
}

}  // namespace ixa
