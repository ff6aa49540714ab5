#pragma once
// The relay who-is (route "test-zepd"): asks a ZEPD-02 relay which device is wired to it and
// offers to open that device in the device manager.
#include "ui/screens/nfc_test/nfc_tool_screen.h"

namespace ixa::ui {

class TestZepdScreen final : public NfcToolScreen {
  Q_OBJECT
 public:
  TestZepdScreen(const RouteArgs& args, Navigator& navigator);

 protected:
  std::optional<NfcGuide> guideOf(const NfcState& state) const override;
  void onState(const NfcState& state) override;
};

}  // namespace ixa::ui
