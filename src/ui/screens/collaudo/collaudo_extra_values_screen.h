#pragma once
// CollaudoExtraValuesScreen ("dsp-collaudo-extravalues"): a column of value cards, each sending
// one special command to the device over NFC; the TEMP card reads the device's temperature
// back through the screen's NFC machine.
#include <QPointer>
#include <map>
#include <memory>

#include "collaudo/collaudo_extra_values.h"
#include "nfc/bloc_nfc.h"
#include "ui/navigation/page.h"
#include "ui/widgets/collaudo_widgets/special_cmd_sender.h"

class QStackedWidget;

namespace ixa::ui {

class GeneralValueWidget;
class WaitAlert;

class CollaudoExtraValuesScreen final : public Page {
  Q_OBJECT
 public:
  // `tagAccess` empty: the factory screens' tag access (makeCollaudoTagAccess).
  CollaudoExtraValuesScreen(const RouteArgs& args, Navigator& navigator,
                            std::shared_ptr<NfcTagAccess> tagAccess = nullptr);
  ~CollaudoExtraValuesScreen() override;

  CollaudoExtraValues& values() { return *values_; }
  GeneralValueWidget* cardWidget(CollaudoCard card) const;

 private:
  void onState(const NfcState& state);
  void send(GeneralValueCard& card);
  void sendUpgradeStep(int step);
  bool failed(const SpecialCmdSender::Result& result);
  void openWait();
  void closeWait(QPointer<WaitAlert>& dialog);

  std::unique_ptr<CollaudoExtraValues> values_;
  std::shared_ptr<NfcTagAccess> tagAccess_;
  SpecialCmdSender sender_;
  std::unique_ptr<NfcBloc> bloc_;
  QStackedWidget* body_;
  std::map<CollaudoCard, GeneralValueWidget*> widgets_;
  QPointer<WaitAlert> wait_;
  QPointer<WaitAlert> valueWait_;
};

}  // namespace ixa::ui
