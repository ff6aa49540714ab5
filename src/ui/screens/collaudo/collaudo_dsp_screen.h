#pragma once
// CollaudoDspScreen ("dsp-collaudo"): the factory's special-value screen. Below its title bar it
// offers the production bench (QuarnWidget) on the process-wide bench record, and leads to the
// extra-values and graphic test screens.
#include <memory>
#include <string>
#include <vector>

#include "nfc/bloc_nfc.h"
#include "ui/navigation/page.h"

namespace ixa::ui {

class QuarnWidget;

class CollaudoDspScreen final : public Page {
  Q_OBJECT
 public:
  // `tagAccess` empty: the factory screens' tag access (makeCollaudoTagAccess).
  CollaudoDspScreen(const RouteArgs& args, Navigator& navigator,
                    std::shared_ptr<NfcTagAccess> tagAccess = nullptr);
  ~CollaudoDspScreen() override;

  QuarnWidget* bench() const { return bench_; }
  const NfcState& lastState() const { return state_; }

 private:
  std::shared_ptr<NfcTagAccess> tagAccess_;
  std::unique_ptr<NfcBloc> bloc_;
  // What the screen holds besides the bench.
  std::string text_ = "XXX";
  NfcState state_;
  std::vector<std::uint8_t> bytes_;
  QuarnWidget* bench_;
};

}  // namespace ixa::ui
