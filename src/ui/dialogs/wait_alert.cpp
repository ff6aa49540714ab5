/*
 * Builds the waiting dialog from its options and returns it already open; the constructor is
 * private, so open() is the way in. Title, message, busy bar, picture and button are stacked in
 * that order. The picture name also decides whether there is a button: with "none" the constructor
 * stops early, cancelButton_ stays null and a back request does nothing.
 */
#include "ui/dialogs/wait_alert.h"

#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>

#include "i18n/strings.h"
#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
constexpr const char* kTag = "WaitAlertWidget";
}

WaitAlert* WaitAlert::open(QWidget* context, const WaitAlertOptions& options,
                           std::function<void()> cancel) {
  auto* alert = new WaitAlert(context, options, std::move(cancel));
  // The static open() hides the base class's function of the same name, so the call has to be
  // qualified.
  alert->OverlayDialog::open();
  return alert;
}

WaitAlert::WaitAlert(QWidget* context, const WaitAlertOptions& options,
                     std::function<void()> cancel)
    : OverlayDialog(context, Barrier::Ignore, options.background) {
  logInfo("BUILD Wait Alert Widget", kTag);
  setObjectName("waitAlert");
  const QString ink =
      QStringLiteral("color: %1; background: transparent;").arg(cssColor(options.foreground));
  auto* title = new QLabel(options.title, card());
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  title->setFont(scaledFont(1.7, true));
  title->setStyleSheet(ink);
  content()->addWidget(title);
  auto* message = new QLabel(options.message, card());
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  message->setStyleSheet(ink);
  content()->addWidget(message);
  if (options.spinner) {
    auto* busy = new QProgressBar(card());
    busy->setObjectName("busyIndicator");
    // An empty range puts QProgressBar in its busy mode, which shows movement without a
    // percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(6);
    content()->addWidget(busy);
  }
  if (options.picture == QStringLiteral("none")) return;

  auto* picture = new QLabel(card());
  picture->setObjectName("waitPicture");
  picture->setAlignment(Qt::AlignCenter);
  const QString path = QString::fromStdString(assetPath(options.picture.toStdString()).string());
  // The test is case-sensitive, and only names that pass it are animated. A movie is stretched to
  // exactly 200 by 200, while a still picture keeps its proportions: 400 by 100 becomes 200 by 50.
  if (path.endsWith(QStringLiteral(".gif"))) {
    auto* movie = new QMovie(path, {}, picture);
    movie->setScaledSize(QSize(200, 200));
    picture->setMovie(movie);
    movie->start();
  } else {
    picture->setPixmap(
        QPixmap(path).scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  content()->addWidget(picture);
  auto* button = new QPushButton(iconOf(AppIcon::ArrowLeftCircle, 40, options.foreground),
                                 QString::fromStdString(t().comeback()), card());
  button->setObjectName("waitCancelButton");
  cancelButton_ = button;
  button->setIconSize(QSize(40, 40));
  button->setFlat(true);
  button->setFont(scaledFont(1.15, true));
  button->setStyleSheet(ink);
  // The callback moves into the connection and lives as long as the button. The click does not
  // close the dialog; that is left to the callback or its owner.
  connect(button, &QPushButton::clicked, this, [cancel = std::move(cancel)] {
    logError("OP Canceled by user", kTag);
    if (cancel) cancel();
  });
  content()->addWidget(button, 0, Qt::AlignHCenter);
}

void WaitAlert::backRequested() {
  // Going through click() keeps the log line and the callback in one place for mouse and keyboard
  // alike.
  if (cancelButton_ != nullptr) cancelButton_->click();
}

}  // namespace ixa::ui
