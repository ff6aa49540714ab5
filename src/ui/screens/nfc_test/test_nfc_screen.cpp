/*
 * Reads one ordinary tag and reports the outcome. The constructor starts the test session;
 * guideOf() then supplies the card while the test waits, and onState() turns the two end states,
 * OK and KO, into a result dialog.
 */
#include "ui/screens/nfc_test/test_nfc_screen.h"

#include "flows/nfc_flow_rules.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "ui/theme/theme.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
constexpr const char* kTag = "test_nfc";
}  // namespace

TestNfcScreen::TestNfcScreen(const RouteArgs& args, Navigator& navigator)
    : NfcToolScreen(args, navigator, kTag) {
  setObjectName("testNfcScreen");
  logInfo("TestNfcScreen.BUILD -> generate BLoC for Nfc Test", kTag);
  logInfo("arguments: title=" + routeTitle(args), kTag);
  start(NfcEvent_StartTestSession{});
}

std::optional<NfcGuide> TestNfcScreen::guideOf(const NfcState& state) const {
  if (state.is<NfcState_NotAvailable>()) return notAvailableGuide();
  // Idle shares the card of the running test, so the guide is already visible when start() draws
  // before the session has begun.
  if (state.is<NfcState_TestNfc>() || state.is<NfcState_Idle>()) {
    const Translations& text = t();
    return NfcGuide{QString::fromStdString(text.nfc_test()),
                    QString::fromStdString(text.stayclose()), colors::kOrange, Qt::black,
                    flavor().assetTestNfc};
  }
  return std::nullopt;
}

void TestNfcScreen::onState(const NfcState& state) {
  logSuccess(std::string("_TestNfcScreen.BUILD -> NfcBloc <LISTENER>: ") + kLogMagenta +
                 state.toString() + kLogReset,
             kTag);
  if (const auto* ok = state.as<NfcState_TestNfcOK>()) {
    // The tag's text is set smaller than the title: 18 / 32 is 0.5625, which showResult() turns
    // into a scale of 1.125.
    showResult({QStringLiteral("Test OK"), QString::fromStdString(ok->text), AppIcon::CheckCircle,
                colors::kGreen, 18.0 / 32.0, std::nullopt});
  } else if (state.is<NfcState_CommKO>()) {
    showResult({QStringLiteral("Test KO"), QString(), AppIcon::CancelCircle, colors::kRed,
                18.0 / 32.0, std::nullopt});
  } else if (!state.is<NfcState_NotAvailable>() && !state.is<NfcState_TestNfc>() &&
             !state.is<NfcState_Idle>()) {
    logInfo("I don't known what to do", kTag);
  }
}

}  // namespace ixa::ui
