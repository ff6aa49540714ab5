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
constexpr const char* kMagenta = "\x1b[35m";
constexpr const char* kReset = "\x1b[0m";
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kYellow{0xFF, 0xEB, 0x3B};
QString q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

TestZepdScreen::TestZepdScreen(const RouteArgs& args, Navigator& navigator)
    : NfcToolScreen(args, navigator, kTag) {
  setObjectName("testZepdScreen");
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
    return NfcGuide{q(text.whois()), q(text.stayclose()), kOrange, Qt::black,
                    flavor().assetZepdWhois};
  }
  if (state.is<NfcState_ChangeAlert>()) {
    return NfcGuide{q(text.not_move()), q(text.reading_config()), kGreen, Qt::white,
                    flavor().assetZepdHandOver};
  }
  return std::nullopt;
}

void TestZepdScreen::onState(const NfcState& state) {
  logSuccess(std::string("_TestZepdScreen.BUILD -> NfcBloc <LISTENER>: ") + kMagenta +
                 state.toString() + kReset,
             kTag);
  const Translations& text = t();
  if (const auto* found = state.as<NfcState_DeviceFound>()) {
    const std::string name = found->name;
    const std::int64_t id = found->deviceId;
    showResult(
        {q(text.device_read()), q(name), AppIcon::CheckCircle, kGreen, 1.0,
         q(text.gotodevice()) + " " + q(name)},
        [this, name, id](bool go) {
          logInfo("Carico Device " + std::to_string(id) + "? risposta: " + (go ? "true" : "false"),
                  kTag);
          if (!go) return;
          RouteArgs args{{kArgDevice, whoIsTarget(name, id)}, {kArgCustomValues, flavor()}};
          Navigator* navigator = &this->navigator();
          QTimer::singleShot(0, navigator, [navigator, args = std::move(args)] {
            navigator->pushReplacement(std::string(kRouteDeviceManager), args);
          });
        });
  } else if (state.is<NfcState_DeviceUnknown>()) {
    showResult({q(text.device_read()), q(text.unknown()), AppIcon::CancelCircle, kYellow, 1.0,
                std::nullopt});
  } else if (state.is<NfcState_Timeout>()) {
    showResult(
        {q(text.timeout()), q(text.nodevice()), AppIcon::CancelCircle, kRed, 1.0, std::nullopt});
  } else if (state.is<NfcState_CommKO>()) {
    showResult({q(text.generalerror()), q(text.wrongsomething()), AppIcon::CancelCircle, kRed, 1.0,
                std::nullopt});
  } else if (!state.is<NfcState_ChangeAlert>() && !state.is<NfcState_NotAvailable>() &&
             !state.is<NfcState_SearchNfc>() && !state.is<NfcState_Idle>()) {
    logInfo("I don't known what to do", kTag);
  }
}

}  // namespace ixa::ui
