/*
 * Asks a relay for the device it is wired to and offers to open that device. The constructor
 * starts the search session, and guideOf() changes the card from searching to reading as the
 * states advance. onState() shows a result for a found device, an unknown one, a timeout or an
 * error. Only a found device gets the go-to button, whose answer replaces this page by the device
 * manager.
 */
#include "ui/screens/nfc_test/test_zepd_screen.h"

#include <QTimer>

#include "flows/nfc_flow_rules.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/theme.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
constexpr const char* kTag = "test_nfc_zepd";
QString q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

TestZepdScreen::TestZepdScreen(const RouteArgs& args, Navigator& navigator)
    : NfcToolScreen(args, navigator, kTag) {
  setObjectName("testZepdScreen");
  // A plain widget does not paint its palette's window colour unless autofill is on, so both
  // settings are needed for the background.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, argb(flavor().colorText));
  setPalette(palette);
  logInfo("TestZepdScreen.BUILD -> generate BLoC for ZEPD02 Test", kTag);
  logInfo("arguments: title=" + routeTitle(args), kTag);
  start(NfcEvent_StartSearchSession{});
}

std::optional<NfcGuide> TestZepdScreen::guideOf(const NfcState& state) const {
  const Translations& text = t();
  if (state.is<NfcState_NotAvailable>()) return notAvailableGuide();
  if (state.is<NfcState_SearchNfc>() || state.is<NfcState_Idle>()) {
    return NfcGuide{q(text.whois()), q(text.stayclose()), colors::kOrange, Qt::black,
                    flavor().assetZepdWhois};
  }
  // The relay has been found and is being read, so the card now asks the user to keep still.
  if (state.is<NfcState_ChangeAlert>()) {
    return NfcGuide{q(text.not_move()), q(text.reading_config()), colors::kGreen, Qt::white,
                    flavor().assetZepdHandOver};
  }
  return std::nullopt;
}

void TestZepdScreen::onState(const NfcState& state) {
  logSuccess(std::string("_TestZepdScreen.BUILD -> NfcBloc <LISTENER>: ") + kLogMagenta +
                 state.toString() + kLogReset,
             kTag);
  const Translations& text = t();
  if (const auto* found = state.as<NfcState_DeviceFound>()) {
    // Copied out of the state, because the answer runs when the dialog closes, long after the
    // state passed in here may be gone.
    const std::string name = found->name;
    const std::int64_t id = found->deviceId;
    showResult(
        {q(text.device_read()), q(name), AppIcon::CheckCircle, colors::kGreen, 1.0,
         q(text.gotodevice()) + " " + q(name)},
        [this, name, id](bool go) {
          logInfo("Carico Device " + std::to_string(id) + "? risposta: " + (go ? "true" : "false"),
                  kTag);
          if (!go) return;
          RouteArgs args{{kArgDevice, whoIsTarget(name, id)}, {kArgCustomValues, flavor()}};
          Navigator* navigator = &this->navigator();
          // Replacing the page at once could destroy this screen while the dialog's handler in the
          // base class still uses it. The arguments are therefore prepared now, and the timer
          // holds the navigator instead of the screen. It is queued ahead of the base class's pop,
          // which then finds another page on top and does nothing.
          QTimer::singleShot(0, navigator, [navigator, args = std::move(args)] {
            navigator->pushReplacement(std::string(kRouteDeviceManager), args);
          });
        });
  } else if (state.is<NfcState_DeviceUnknown>()) {
    showResult({q(text.device_read()), q(text.unknown()), AppIcon::CancelCircle, colors::kYellow,
                1.0, std::nullopt});
  } else if (state.is<NfcState_Timeout>()) {
    showResult({q(text.timeout()), q(text.nodevice()), AppIcon::CancelCircle, colors::kRed, 1.0,
                std::nullopt});
  } else if (state.is<NfcState_CommKO>()) {
    showResult({q(text.generalerror()), q(text.wrongsomething()), AppIcon::CancelCircle,
                colors::kRed, 1.0, std::nullopt});
  } else if (!state.is<NfcState_ChangeAlert>() && !state.is<NfcState_NotAvailable>() &&
             !state.is<NfcState_SearchNfc>() && !state.is<NfcState_Idle>()) {
    logInfo("I don't known what to do", kTag);
  }
}

}  // namespace ixa::ui
