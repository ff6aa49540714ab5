/*
 * Shows a widget for each value card and sends the card's command over NFC on request. send()
 * opens a wait dialog and hands the frame to sender_, whose callback ends the operation; UPGRADE
 * instead runs a chain of steps, and TEMP goes on to a read through the bloc, answered in
 * onState(). wait_ belongs to writing and valueWait_ to reading. wait_ also marks the screen as
 * busy: send() refuses to start while it is set, and the upgrade chain checks it before its next
 * step.
 */
#include "ui/screens/collaudo/collaudo_extra_values_screen.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "collaudo/collaudo_texts.h"
#include "collaudo/upgrade_steps.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "nfc_management/nfc_command_headers.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/theme/theme.h"
#include "ui/widgets/collaudo_widgets/collaudo_nfc.h"
#include "ui/widgets/collaudo_widgets/general_value_widget.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/toast.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

constexpr const char* kTag = GeneralValueCard::kTag;
const QColor kWritingBlue{0x21, 0x96, 0xF3};

QString qs(std::string_view text) {
  // The length is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The members are initialised in the header's order, so tagAccess_ is ready before sender_ takes
// it; by then the parameter may already have been moved from.
CollaudoExtraValuesScreen::CollaudoExtraValuesScreen(const RouteArgs& args, Navigator& navigator,
                                                     std::shared_ptr<NfcTagAccess> tagAccess)
    : Page(args, navigator),
      values_(std::make_unique<CollaudoExtraValues>(collaudoSettings())),
      tagAccess_(tagAccess ? std::move(tagAccess) : makeCollaudoTagAccess(this)),
      sender_(tagAccess_, kTag) {
  setObjectName("collaudoExtraValuesScreen");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeTitleBar(QString::fromStdString(routeTitle(args)), true));

  // The order of adding matters: onState() selects by number, 0 for the cards and 1 for the text
  // shown without NFC.
  body_ = new QStackedWidget(this);
  auto* scroll = new QScrollArea(body_);
  scroll->setObjectName("cardsScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* column = new QWidget(scroll);
  auto* cards = new QVBoxLayout(column);
  cards->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  for (GeneralValueCard& card : values_->cards()) {
    auto* widget = new GeneralValueWidget(card, column);
    widget->setMaximumWidth(760);
    widget->setMinimumWidth(560);
    cards->addWidget(widget);
    widgets_[card.card()] = widget;
    // The handler refers to the card inside values_, not to a copy, so the cards must stay in
    // place for as long as the screen lives.
    connect(widget, &GeneralValueWidget::sendRequested, this, [this, &card] { send(card); });
  }
  scroll->setWidget(column);
  body_->addWidget(scroll);
  auto* noNfc = new QLabel(qs(collaudo_texts::kNoNfc), body_);
  noNfc->setObjectName("noNfcText");
  noNfc->setAlignment(Qt::AlignCenter);
  noNfc->setFont(scaledFont(1.4));
  body_->addWidget(noNfc);
  layout->addWidget(body_, 1);

  // Started last, because onState() uses body_ and widgets_.
  bloc_ = makeCollaudoNfcBloc(this, tagAccess_);
  bloc_->listen([this](const NfcState& state) { onState(state); });
  bloc_->add(NfcEvent_StartSession{});
}

CollaudoExtraValuesScreen::~CollaudoExtraValuesScreen() {
  // The sender and the bloc are stopped before the dialogs are closed, as their callbacks open and
  // close those same dialogs.
  sender_.cancel();
  bloc_->close();
  closeWait(wait_);
  closeWait(valueWait_);
}

GeneralValueWidget* CollaudoExtraValuesScreen::cardWidget(CollaudoCard card) const {
  const auto found = widgets_.find(card);
  return found == widgets_.end() ? nullptr : found->second;
}

void CollaudoExtraValuesScreen::onState(const NfcState& state) {
  if (state.is<NfcState_NotAvailable>()) {
    body_->setCurrentIndex(1);
    return;
  }
  body_->setCurrentIndex(0);
  if (state.is<NfcState_WaitReadedValue>()) {
    // A repeated wait state replaces the dialog, so two are not tracked at once. Its cancel
    // callback only tells the bloc; the dialog itself goes when a later state reaches the
    // closeWait() below.
    closeWait(valueWait_);
    valueWait_ = WaitAlert::open(
        this, approachDialog(qs(collaudo_texts::kWaitingData), Qt::white, Qt::black),
        [this] { bloc_->add(NfcEvent_OpCanceledByUser{}); });
    bloc_->add(NfcEvent_ReadValue{});
    return;
  }
  closeWait(valueWait_);
  if (const auto* temp = state.as<NfcState_ReadedTemp>()) {
    // The card takes in the bytes before its widget is refreshed; the bloc is then sent back to
    // idle, the reading being finished.
    values_->card(CollaudoCard::TEMP).applyTemperatureAnswer(temp->bytes);
    widgets_.at(CollaudoCard::TEMP)->refresh();
    bloc_->add(NfcEvent_GoToIdle{});
  } else if (const auto* ko = state.as<NfcState_CommKO>()) {
    showToast(this, QString::fromStdString(ko->message), colors::kToastRed);
  }
}

void CollaudoExtraValuesScreen::openWait() {
  closeWait(wait_);
  wait_ = WaitAlert::open(
      this, approachDialog(qs(collaudo_texts::kWritingSetting), kWritingBlue, Qt::white), [this] {
        // Unlike the reading dialog, this one closes at once on cancel, and clearing wait_ also
        // tells a paused upgrade not to go on.
        sender_.cancel();
        closeWait(wait_);
      });
}

// Takes the member by reference so that it can be cleared at once, whenever the dialog object
// itself goes away. A QPointer turns null when its dialog is destroyed, so closing twice does
// nothing.
void CollaudoExtraValuesScreen::closeWait(QPointer<WaitAlert>& dialog) {
  if (dialog) dialog->finish(0);
  dialog = nullptr;
}

// Returns true when the caller must stop; the wait dialog is then already closed and the user
// told. A session error shows its own text, any other outcome but Written the general one.
bool CollaudoExtraValuesScreen::failed(const SpecialCmdSender::Result& result) {
  if (result.outcome == SpecialCmdSender::Outcome::Written) return false;
  closeWait(wait_);
  if (result.outcome == SpecialCmdSender::Outcome::SessionError) {
    logError("ERRORE: " + result.error, kTag);
    showToast(this, QString::fromStdString(result.error), colors::kToastRed);
  } else {
    showToast(this, QString::fromStdString(t().wrongsomething()), colors::kToastRed);
  }
  return true;
}

void CollaudoExtraValuesScreen::send(GeneralValueCard& card) {
  // Both tests are needed: between two upgrade steps wait_ is what still marks the operation as
  // under way, even if the sender is idle.
  if (sender_.running() || wait_) return;
  card.logSendRequested();
  openWait();
  if (card.card() == CollaudoCard::UPGRADE) {
    sendUpgradeStep(0);
    return;
  }
  // The frame is given as a function, so it is built when the sender calls it. The card's kind is
  // copied for the result callback.
  sender_.send([&card] { return card.frame(nfcCommandHeaders()); }, false,
               [this, which = card.card()](const SpecialCmdSender::Result& result) {
                 if (failed(result)) return;
                 // The writing dialog closes before the read is requested, so it does not overlap
                 // with the one onState() opens for the temperature.
                 closeWait(wait_);
                 if (which == CollaudoCard::TEMP) bloc_->add(NfcEvent_WaitReadValue{});
               });
}

// Sends one step and, on success, schedules the next, with a single wait dialog open throughout.
// If kCount were 3, steps 0, 1 and 2 would be sent, and 2 + 1 >= 3 would close the dialog. A
// failed step ends the chain in failed().
void CollaudoExtraValuesScreen::sendUpgradeStep(int step) {
  sender_.send([step] { return UpgradeSteps::frame(step, enableUPGRADEHeader()); }, false,
               [this, step](const SpecialCmdSender::Result& result) {
                 if (failed(result)) return;
                 UpgradeSteps::logDone(step);
                 if (step + 1 >= UpgradeSteps::kCount) {
                   closeWait(wait_);
                   return;
                 }
                 // The device takes its time with each step; the loop keeps running meanwhile.
                 QTimer::singleShot(UpgradeSteps::kPause, this, [this, step] {
                   if (wait_) sendUpgradeStep(step + 1);  // not cancelled meanwhile
                 });
               });
}

}  // namespace ixa::ui
