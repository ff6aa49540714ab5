/*
 * Runs one NFC attempt on a page and shows its progress. The constructor builds the scrolling body
 * and an NfcBloc, and the subclass then calls start() to post the events. Each state first redraws
 * the guiding card through guideOf() and then goes to onState(), where the subclass may call
 * showResult(). When that dialog finishes, the answer callback runs first and the page is popped
 * afterwards, unless another page is on top by then.
 */
#include "ui/screens/nfc_test/nfc_tool_screen.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "nfc/nfc_unavailable_tag_access.h"
#include "platform/qt_post_delayed.h"
#include "platform/qt_poster.h"
#include "ui/app/app_context.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"
#include "ui/widgets/title_bar.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

// The transparent background lets the colour of the card or dialog show through behind the text.
QLabel* text(const QString& value, double scale, bool bold, const QColor& ink, QWidget* parent) {
  auto* label = new QLabel(value, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(scaledFont(scale, bold));
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(ink)));
  return label;
}

QWidget* guideCard(const NfcGuide& guide, QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setObjectName("nfcGuide");
  // The rule is tied to the object name because QLabel is a QFrame too; a bare QFrame rule would
  // also give the labels inside the card a background and round corners.
  card->setStyleSheet(QStringLiteral("QFrame#nfcGuide { background: %1; border-radius: 12px; }")
                          .arg(cssColor(guide.background)));
  card->setMaximumWidth(520);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(24, 20, 24, 20);
  column->addWidget(text(guide.title, 1.7, true, guide.foreground, card));
  column->addWidget(text(guide.message, 1.2, false, guide.foreground, card));
  if (!guide.picture.empty()) {
    auto* picture = new QLabel(card);
    picture->setObjectName("nfcGuidePicture");
    picture->setAlignment(Qt::AlignCenter);
    const QString path = QString::fromStdString(assetPath(guide.picture).string());
    // An animated picture needs a QMovie, which the label owns, so it goes when the card is
    // deleted. It is stretched to 220 x 220, while a still picture keeps its proportions within
    // that square.
    if (path.endsWith(QStringLiteral(".gif"))) {
      auto* movie = new QMovie(path, {}, picture);
      movie->setScaledSize(QSize(220, 220));
      picture->setMovie(movie);
      movie->start();
    } else {
      picture->setPixmap(
          QPixmap(path).scaled(220, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    column->addWidget(picture);
  }
  return card;
}

}  // namespace

NfcToolScreen::NfcToolScreen(const RouteArgs& args, Navigator& navigator, const char* logTag)
    : Page(args, navigator),
      logTag_(logTag),
      flavor_(routeCustomValues(args).value_or(context().flavor)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeTitleBar(QString::fromStdString(routeTitle(args)), true));

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("nfcToolBody");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* body = new QWidget(scroll);
  body->setObjectName("nfcToolColumn");
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(16, 24, 16, 16);
  column_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  scroll->setWidget(body);
  layout->addWidget(scroll, 1);

  std::shared_ptr<NfcTagAccess> access = context().nfcTagAccess;
  if (!access) access = std::make_shared<NfcUnavailableTagAccess>(qtPoster(this));
  bloc_ = std::make_unique<NfcBloc>(
      qtPoster(this), NfcBlocServices{std::move(access), qtPostDelayed(this), {}, {}, flavor_, {}});
  // The listener reaches the subclass's virtual methods, which do not exist yet while this
  // constructor runs. That is why the events are posted from start() and not here.
  bloc_->listen([this](const NfcState& state) {
    draw(state);
    onState(state);
    logInfo("end of NfcBloc LISTENER", logTag_);
  });
}

// The bloc is closed before the dialog, so that no new state opens another result. An open dialog
// then ends with code 0, the same as its close button.
NfcToolScreen::~NfcToolScreen() {
  bloc_->close();
  if (result_ != nullptr) result_->finish(0);
}

void NfcToolScreen::start(NfcEvent startEvent) {
  // Whether NFC is there at all first: the start event then finds the machine ready.
  bloc_->add(NfcEvent_StartSession{});
  bloc_->add(std::move(startEvent));
  // Shows the card for the present state at once instead of waiting for the first state change.
  // onState() is not called for it.
  draw(bloc_->state());
}

OverlayDialog* NfcToolScreen::resultDialog() const { return result_; }

NfcGuide NfcToolScreen::notAvailableGuide() {
  const Translations& texts = t();
  return {QString::fromStdString(texts.nfc_disabled()),
          QString::fromStdString(texts.please_nfc_on()), colors::kRed, Qt::white, ""};
}

// Replaces the card as a whole. When guideOf() returns nothing the body stays empty, as it does
// behind a result dialog.
void NfcToolScreen::draw(const NfcState& state) {
  if (guide_ != nullptr) {
    // Taking the card out of the layout does not delete it, so it is also released; guide_ is
    // cleared so that the next draw does not touch it again.
    column_->removeWidget(guide_);
    guide_->deleteLater();
    guide_ = nullptr;
  }
  if (const std::optional<NfcGuide> guide = guideOf(state)) {
    guide_ = guideCard(*guide, column_->parentWidget());
    column_->addWidget(guide_, 0, Qt::AlignHCenter);
  }
}

void NfcToolScreen::showResult(const NfcResult& result, std::function<void(bool)> answer) {
  logInfo("executing _showAlert function msg=" + result.title.toStdString() + " tag=[" +
              result.text.toStdString() + "]",
          logTag_);
  auto* dialog = new OverlayDialog(this, OverlayDialog::Barrier::Ignore, result.background);
  dialog->setObjectName("nfcResult");
  dialog->content()->addWidget(text(result.title, 2.0, true, Qt::black, dialog->card()));
  // textScale is relative to the title's 2.0: 1.0 makes the text as large as the title, 0.5 gives
  // 1.0.
  auto* shown = text(result.text, 2.0 * result.textScale, false, Qt::black, dialog->card());
  shown->setObjectName("nfcResultText");
  dialog->content()->addWidget(shown);
  dialog->content()->addWidget(makeIconLabel(result.icon, 50, Qt::white, dialog->card()));
  const QString blue = QStringLiteral(
      "QPushButton { background: #2196F3; color: white; border-radius: 18px; padding: 8px 24px; }");
  if (result.goToLabel) {
    auto* go = new QPushButton(*result.goToLabel, dialog->card());
    go->setObjectName("nfcGoToButton");
    go->setStyleSheet(blue);
    go->setFont(scaledFont(1.15, true));
    dialog->content()->addWidget(go, 0, Qt::AlignHCenter);
    // Code 1 stands for the go-to button alone; the close button and Escape give 0, which answer
    // receives as false.
    connect(go, &QPushButton::clicked, dialog, [dialog] { dialog->finish(1); });
  }
  auto* close = new QPushButton(QString::fromStdString(t().close()), dialog->card());
  close->setObjectName("nfcCloseButton");
  close->setStyleSheet(blue);
  close->setFont(scaledFont(1.15, true));
  dialog->content()->addWidget(close, 0, Qt::AlignHCenter);
  connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finish(0); });
  dialog->setEscapeResult(0);
  connect(dialog, &OverlayDialog::finished, this, [this, answer = std::move(answer)](int code) {
    // Cleared before the answer runs, so that neither resultDialog() nor the destructor uses a
    // dialog that has finished.
    result_ = nullptr;
    if (answer) answer(code == 1);
    // The attempt is over: the screen goes with its dialog (unless the answer replaced it).
    QPointer<NfcToolScreen> self(this);
    // The pop waits for the event loop, so the screen is not removed inside its own handler. The
    // timer belongs to the navigator and may outlive the screen, hence the QPointer. The top()
    // check leaves a page alone that has meanwhile replaced this one.
    QTimer::singleShot(0, &navigator(), [self] {
      if (self && self->navigator().top() == self.data()) self->navigator().pop();
    });
  });
  result_ = dialog;
  dialog->open();
  // Keyboard focus starts on the close button, so a key press does not open the go-to target by
  // accident.
  close->setFocus();
}

}  // namespace ixa::ui
