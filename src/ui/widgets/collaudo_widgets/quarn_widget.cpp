/*
 * Lays out the bench panel and keeps it in step with a QuarnBench, which holds the selections,
 * releases and serial. Each control follows the same cycle: hand the input to the bench, then call
 * rebuild, which reads the values back and redraws pickers, barcode, password and step buttons.
 * The two send buttons share one SpecialCmdSender and one wait dialog, so one NFC session runs at
 * a time. A send opens the dialog, starts the session and closes the dialog when the result
 * callback runs.
 */
#include "ui/widgets/collaudo_widgets/quarn_widget.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "collaudo/collaudo_texts.h"
#include "i18n/strings.h"
#include "nfc_management/nfc_command_headers.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/theme/theme.h"
#include "ui/widgets/collaudo_widgets/collaudo_nfc.h"
#include "ui/widgets/collaudo_widgets/horizontal_number_picker.h"
#include "ui/widgets/toast.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

constexpr const char* kTag = QuarnBench::kTag;
const QColor kStrip{0x4C, 0xAF, 0x50};

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads the clock at each call, so a panel left open past midnight dates its next barcode with the
// new day.
std::chrono::year_month_day localToday() {
  const QDate date = QDate::currentDate();
  return std::chrono::year_month_day{std::chrono::year{date.year()},
                                     std::chrono::month{static_cast<unsigned>(date.month())},
                                     std::chrono::day{static_cast<unsigned>(date.day())}};
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// A caption as a control's name: "HW: " names the picker "HW".
QString spoken(std::string_view caption) {
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
      .remove(QLatin1Char(':'))
      .trimmed();
}

QLabel* caption(std::string_view text, QWidget* parent) {
  auto* label = new QLabel(qs(text), parent);
  label->setFont(scaledFont(1.1, true));
  return label;
}

}  // namespace

// The bench must exist before the controls, because lists and pickers take their entries and start
// values from it. An empty `today` is replaced here, so today_ can be called without a check.
QuarnWidget::QuarnWidget(ParametriPerCollaudo& record, std::shared_ptr<NfcTagAccess> tagAccess,
                         QWidget* parent, Today today)
    : QWidget(parent),
      bench_(std::make_unique<QuarnBench>(record, ParametriQuarn(), collaudoSettings())),
      sender_(std::move(tagAccess), kTag),
      today_(today ? std::move(today) : Today(localToday)) {
  namespace tx = collaudo_texts;
  setObjectName("quarnWidget");
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* strip = new QFrame(this);
  strip->setFixedWidth(8);
  strip->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(kStrip)));
  outer->addWidget(strip);
  auto* column = new QVBoxLayout;
  column->setSpacing(8);
  outer->addLayout(column, 1);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  // The last argument is the bench method that receives the chosen entry's code; addList connects
  // it.
  addList(grid, 0, tx::kOperator, bench_->operators(), "operatorList", &QuarnBench::selectOperator);
  addList(grid, 1, tx::kBench, bench_->benches(), "benchList", &QuarnBench::selectBench);
  addList(grid, 2, tx::kBrand, bench_->brands(), "brandList", &QuarnBench::selectBrand);
  addList(grid, 3, tx::kProduct, bench_->products(), "productList", &QuarnBench::selectProduct);

  hw_ = new HorizontalNumberPicker(kReleasePicker, bench_->hw(), this);
  hw_->setObjectName("hwPicker");
  fw_ = new HorizontalNumberPicker(kReleasePicker, bench_->fw(), this);
  fw_->setObjectName("fwPicker");
  grid->addWidget(caption(tx::kHw, this), 4, 0);
  grid->addWidget(hw_, 4, 1);
  hw_->setAccessibleName(spoken(tx::kHw));
  grid->addWidget(caption(tx::kFw, this), 5, 0);
  fw_->setAccessibleName(spoken(tx::kFw));
  grid->addWidget(fw_, 5, 1);
  grid->setColumnStretch(2, 1);
  column->addLayout(grid);
  // The picker has already clamped the value. The rebuild that follows writes back through
  // showValue, which emits nothing, so this handler is not entered again.
  connect(hw_, &HorizontalNumberPicker::valueChanged, this, [this](qint64 value) {
    bench_->setHw(value);
    rebuild();
  });
  connect(fw_, &HorizontalNumberPicker::valueChanged, this, [this](qint64 value) {
    bench_->setFw(value);
    rebuild();
  });

  column->addWidget(divider(this));
  auto* serialRow = new QHBoxLayout;
  serialRow->addWidget(caption(tx::kSerial, this));
  serial_ = new HorizontalNumberPicker(kSerialPicker, bench_->serial(), this);
  serial_->setObjectName("serialPicker");
  serial_->setAccessibleName(spoken(tx::kSerial));
  // Pads the serial to five digits, so 42 reads 00042.
  serial_->setDigits(5);
  serialRow->addWidget(serial_);
  serialRow->addStretch();
  column->addLayout(serialRow);
  connect(serial_, &HorizontalNumberPicker::valueChanged, this, [this](qint64 value) {
    bench_->setSerial(value);
    rebuild();
  });

  auto* steps = new QGridLayout;
  steps->setSpacing(6);
  // Holds the next free column of each row, so buttons fill their row from the left in table
  // order. A step's row must be 0, 1 or 2, or it would index past this array.
  int columnInRow[3] = {0, 0, 0};
  for (const SerialStep& step : kSerialSteps) {
    auto* button = new QPushButton(qs(step.label), this);
    button->setObjectName(QStringLiteral("step") + qs(step.label));
    button->setToolTip(tr("Serial %1").arg(qs(step.label)));
    button->setMinimumWidth(80);
    steps->addWidget(button, step.row, columnInRow[step.row]++);
    // `step` refers to the element of kSerialSteps and not to a copy made by the loop, so
    // capturing it by reference stays valid after the loop ends. A step the bench turns down
    // causes no redraw.
    connect(button, &QPushButton::clicked, this, [this, &step] {
      if (bench_->applyStep(step)) rebuild();
    });
  }
  auto* stepsRow = new QHBoxLayout;
  stepsRow->addLayout(steps);
  stepsRow->addStretch();
  column->addLayout(stepsRow);

  column->addWidget(divider(this));
  auto* barcodeRow = new QHBoxLayout;
  barcodeRow->addWidget(caption(tx::kBarcode, this));
  barcode_ = new QLabel(this);
  barcode_->setObjectName("barcodeText");
  barcode_->setFont(scaledFont(2.0, true));
  barcode_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  barcodeRow->addWidget(barcode_);
  barcodeRow->addStretch();
  column->addLayout(barcodeRow);
  column->addWidget(divider(this));

  auto* buttons = new QHBoxLayout;
  // "&" would mark a mnemonic: doubled, it shows as itself.
  send_ = new QPushButton(qs(tx::kSendSerialAndBarcode).replace("&", "&&"), this);
  send_->setObjectName("sendSerialAndBarcode");
  send_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  send_->setToolTip(tr("Write serial, global password and barcode into the device (Ctrl+Enter)"));
  collaudo_ = new QPushButton(qs(tx::kGoCollaudo), this);
  collaudo_->setObjectName("goCollaudo");
  collaudo_->setToolTip(tr("Switch the device into its factory test mode"));
  for (QPushButton* button : {send_, collaudo_}) {
    button->setMinimumHeight(56);
    button->setFont(scaledFont(1.3, true));
    buttons->addWidget(button);
  }
  column->addLayout(buttons);
  connect(send_, &QPushButton::clicked, this, &QuarnWidget::sendSerialAndBarcode);
  connect(collaudo_, &QPushButton::clicked, this, &QuarnWidget::sendCollaudo);

  auto* pswRow = new QHBoxLayout;
  pswRow->addWidget(caption("GLOBAL PSW: ", this));
  globalPsw_ = new QLabel(this);
  globalPsw_->setObjectName("globalPswText");
  globalPsw_->setFont(scaledFont(1.3, true));
  pswRow->addWidget(globalPsw_);
  pswRow->addStretch();
  column->addLayout(pswRow);
  column->addStretch();
  // Comes last because it writes to the pickers, the labels and the step buttons created above.
  rebuild();
}

// Cancelling first drops the pending result callback, so no late NFC answer can reach a panel
// whose widgets are being destroyed.
QuarnWidget::~QuarnWidget() {
  sender_.cancel();
  closeWait();
}

// Builds one captioned list in the given grid row. Each item shows the entry's label and carries
// its code as item data, and it is the code that goes to the bench through `select`.
QComboBox* QuarnWidget::addList(QGridLayout* grid, int row, std::string_view text,
                                const std::vector<CodeEntry>& entries, const char* name,
                                void (QuarnBench::*select)(const std::string&)) {
  auto* list = new QComboBox(this);
  list->setObjectName(name);
  for (const CodeEntry& entry : entries) {
    list->addItem(QString::fromStdString(entry.label()), QString::fromStdString(entry.code));
  }
  QLabel* label = caption(text, this);
  label->setBuddy(list);  // names the list for screen readers
  grid->addWidget(label, row, 0);
  grid->addWidget(list, row, 1);
  // `activated` reports a choice made by the user and not an index set by code, so filling the
  // list above selects nothing in the bench.
  connect(list, &QComboBox::activated, this, [this, list, select](int index) {
    (bench_.get()->*select)(list->itemData(index).toString().toStdString());
    rebuild();
  });
  return list;
}

// Redraws from the bench alone and changes no selection. The date is taken once, so the logged
// build and the barcode shown agree even around midnight.
void QuarnWidget::rebuild() {
  const auto today = today_();
  bench_->logBuild(today);
  // showValue and not setValue: the signal would call the bench setter and come back here without
  // need.
  hw_->showValue(bench_->hw());
  fw_->showValue(bench_->fw());
  serial_->showValue(bench_->serial());
  barcode_->setText(QString::fromStdString(bench_->composedBarcode(today)));
  globalPsw_->setText(QString::fromStdString(bench_->globalPswText()));
  // Step buttons are recognised by their text, which must stay equal to the label in kSerialSteps;
  // findSerialStep yields null for the other push buttons, and they are left alone. A step that
  // does not apply to the current serial is disabled.
  for (QPushButton* step : findChildren<QPushButton*>()) {
    if (const SerialStep* s = findSerialStep(step->text().toStdString())) {
      step->setEnabled(s->appliesTo(bench_->serial()));
    }
  }
}

// Closes an earlier dialog first, so wait_ refers to the one on screen. When the operator cancels,
// the sender drops its callback without reporting, so the dialog has to be closed here as well.
void QuarnWidget::openWait() {
  closeWait();
  wait_ = WaitAlert::open(this, approachDialog(qs(collaudo_texts::kApproach), kStrip, Qt::white),
                          [this] {
                            logInfo("NFC session canceled by the operator", kTag);
                            sender_.cancel();
                            closeWait();
                          });
}

// May be called with no dialog open. wait_ is a QPointer, so it also reads as null if the dialog
// has been deleted in the meantime.
void QuarnWidget::closeWait() {
  if (wait_) wait_->finish(0);
  wait_ = nullptr;
}

// Shared end of both sends when the session could not start or broke off; the error text goes to
// the log and to a red toast.
void QuarnWidget::sessionFailed(const std::string& error) {
  logError("ERRORE: " + error, kTag);
  closeWait();
  showToast(this, QString::fromStdString(error), colors::kToastRed);
}

// A second click while a session runs is ignored; otherwise send() would cancel the running one
// and its result would be lost.
void QuarnWidget::sendSerialAndBarcode() {
  if (sender_.running()) return;
  // The bench prepares the send before the session starts, and the password text it now gives is
  // shown while the operator approaches the device.
  bench_->beginSerialAndBarcode(today_());
  globalPsw_->setText(QString::fromStdString(bench_->globalPswText()));
  // The dialog must be open before send(), which may report a failed start before it returns.
  // Opened afterwards, the dialog would stay on screen with no result left to close it.
  openWait();
  // The frame is built when the tag is found and not at the click. `true` makes the sender wait
  // for the device's answer before it reports success.
  sender_.send([this] { return bench_->serialAndBarcodeFrame(setSerialAndBarcode()); }, true,
               [this](const SpecialCmdSender::Result& result) { onSerialSent(result); });
}

// A session error returns before finishSerialAndBarcode, so the bench hears of an outcome just
// when a write was tried. After that the rebuild shows whatever serial the bench now holds, on
// success and on a failed write alike.
void QuarnWidget::onSerialSent(const SpecialCmdSender::Result& result) {
  if (result.outcome == SpecialCmdSender::Outcome::SessionError) {
    sessionFailed(result.error);
    return;
  }
  const BenchSendOutcome outcome =
      bench_->finishSerialAndBarcode(result.outcome == SpecialCmdSender::Outcome::Written);
  closeWait();
  if (outcome == BenchSendOutcome::WriteFailed) {
    showToast(this, QString::fromStdString(t().wrongsomething()), colors::kToastRed);
  }
  rebuild();
}

// Follows the same path as the serial send, but the frame comes from a static function and no
// bench state changes, so there is nothing to finish or rebuild. Success just closes the dialog.
void QuarnWidget::sendCollaudo() {
  if (sender_.running()) return;
  openWait();
  sender_.send([] { return QuarnBench::collaudoFrame(enableCOLLAUDOHeader()); }, true,
               [this](const SpecialCmdSender::Result& result) {
                 if (result.outcome == SpecialCmdSender::Outcome::SessionError) {
                   sessionFailed(result.error);
                   return;
                 }
                 closeWait();
                 if (result.outcome == SpecialCmdSender::Outcome::WriteFailed) {
                   showToast(this, QString::fromStdString(t().wrongsomething()), colors::kToastRed);
                 }
               });
}

}  // namespace ixa::ui
