#pragma once
// The NFC test (route "test-nfc"): checks that the computer's reader reads an ordinary NDEF tag.
#include "ui/screens/nfc_test/nfc_tool_screen.h"

namespace ixa::ui {

class TestNfcScreen final : public NfcToolScreen {
  Q_OBJECT
 public:
  TestNfcScreen(const RouteArgs& args, Navigator& navigator);

 protected:
  std::optional<NfcGuide> guideOf(const NfcState& state) const override;
  void onState(const NfcState& state) override;
};

}  // namespace ixa::ui
