#include "ui/screens/collaudo/collaudo_routes.h"

#include "navigation/route_generator.h"
#include "ui/app/app_context.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/collaudo/collaudo_dsp_screen.h"
#include "ui/screens/collaudo/collaudo_extra_values_screen.h"
#include "ui/screens/collaudo/collaudo_test_graphics_screen.h"

namespace ixa::ui {

void registerCollaudoScreens(Navigator& navigator) {
  navigator.registerScreen(RouteKind::DspCollaudo, [](const RouteArgs& args, Navigator& nav) {
    // The program's NFC reader (the demo's in the demo), as the device screens use.
    return new CollaudoDspScreen(args, nav, nav.context().nfcTagAccess);
  });
  navigator.registerScreen(
      RouteKind::DspCollaudoExtraValues, [](const RouteArgs& args, Navigator& nav) {
        return new CollaudoExtraValuesScreen(args, nav, nav.context().nfcTagAccess);
      });
  navigator.registerScreen(RouteKind::CollaudoGraphics, [](const RouteArgs& args, Navigator& nav) {
    return new CollaudoTestGraphicsScreen(args, nav);
  });
}

}  // namespace ixa::ui
