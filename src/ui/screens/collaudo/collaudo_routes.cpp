#include "ui/screens/collaudo/collaudo_routes.h"

#include <exception>
#include <optional>
#include <string>

#include "collaudo/collaudo_settings.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "ui/app/app_context.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/collaudo/collaudo_dsp_screen.h"
#include "ui/screens/collaudo/collaudo_extra_values_screen.h"
#include "ui/screens/collaudo/collaudo_test_graphics_screen.h"
#include "ui/screens/error_screen.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

// The bench and the extra values derive passwords and barcodes from the factory settings: with an
// invalid settings file they show why (file and key) in place of their content.
std::optional<QString> settingsProblem() {
  try {
    (void)collaudoSettings();
    return std::nullopt;
  } catch (const std::exception& e) {
    logError(std::string("factory settings: ") + e.what(), "collaudo");
    return QString::fromStdString(t().collaudo_settings_invalid() + ":\n" + e.what());
  }
}

}  // namespace

void registerCollaudoScreens(Navigator& navigator) {
  navigator.registerScreen(RouteKind::DspCollaudo, [](const RouteArgs& args, Navigator& nav) -> Page* {
    if (const auto problem = settingsProblem()) return new FailedScreen(args, nav, *problem);
    // The program's NFC reader (the demo's in the demo), as the device screens use.
    return new CollaudoDspScreen(args, nav, nav.context().nfcTagAccess);
  });
  navigator.registerScreen(RouteKind::DspCollaudoExtraValues,
                           [](const RouteArgs& args, Navigator& nav) -> Page* {
                             if (const auto problem = settingsProblem())
                               return new FailedScreen(args, nav, *problem);
                             return new CollaudoExtraValuesScreen(args, nav,
                                                                  nav.context().nfcTagAccess);
                           });
  navigator.registerScreen(RouteKind::CollaudoGraphics, [](const RouteArgs& args, Navigator& nav) {
    return new CollaudoTestGraphicsScreen(args, nav);
  });
}

}  // namespace ixa::ui
