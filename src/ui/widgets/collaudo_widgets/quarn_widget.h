#pragma once
// QuarnWidget: the production bench panel. The operator picks who tests, at which bench, for
// which brand and product, the releases and the serial; "INVIA SERIE&BC" writes serial, global
// password and barcode into the device over NFC and moves on to the next serial; "GO COLLAUDO"
// switches the device into its factory test mode. The bench's rules live in QuarnBench.
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "collaudo/quarn_bench.h"
#include "ui/widgets/collaudo_widgets/special_cmd_sender.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace ixa::ui {

class HorizontalNumberPicker;
class WaitAlert;

class QuarnWidget final : public QWidget {
  Q_OBJECT
 public:
  using Today = std::function<std::chrono::year_month_day()>;

  // `record` (usually ParametriQuarn()) must outlive the panel. `today` dates the barcode
  // (empty: the local date).
  QuarnWidget(ParametriPerCollaudo& record, std::shared_ptr<NfcTagAccess> tagAccess,
              QWidget* parent = nullptr, Today today = {});
  ~QuarnWidget() override;

  const QuarnBench& bench() const { return *bench_; }

 private:
  QComboBox* addList(QGridLayout* grid, int row, std::string_view caption,
                     const std::vector<CodeEntry>& entries, const char* name,
                     void (QuarnBench::*select)(const std::string&));
  void rebuild();
  void sendSerialAndBarcode();
  void sendCollaudo();
  void onSerialSent(const SpecialCmdSender::Result& result);
  void openWait();
  void closeWait();
  void sessionFailed(const std::string& error);

  std::unique_ptr<QuarnBench> bench_;
  SpecialCmdSender sender_;
  Today today_;
  HorizontalNumberPicker* hw_;
  HorizontalNumberPicker* fw_;
  HorizontalNumberPicker* serial_;
  QLabel* barcode_;
  QLabel* globalPsw_;
  QPushButton* send_;
  QPushButton* collaudo_;
  QPointer<WaitAlert> wait_;
};

}  // namespace ixa::ui
