#include "ui/widgets/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"
#include "ui/widgets/overlay.h"
#include "utils/global_var.h"

namespace ixa::ui {

namespace {

QFrame* makeBubble(QWidget* host, const QString& name, const QColor& background) {
  auto* bubble = new QFrame(host);
  bubble->setObjectName(name);
  bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
  bubble->setAttribute(Qt::WA_ShowWithoutActivating);
  bubble->setFocusPolicy(Qt::NoFocus);
  bubble->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; }")
                            .arg(name, cssColor(background)));
  return bubble;
}

void hideLater(QWidget* bubble, std::chrono::milliseconds duration) {
  QTimer::singleShot(duration, bubble, [bubble] {
    bubble->hide();
    bubble->deleteLater();
  });
}

}  // namespace

QWidget* showToastMessage(QWidget* context, const QString& text, const ToastStyle& style) {
  QWidget* host = overlayHost(context);
  auto* bubble = makeBubble(host, QStringLiteral("toast"), style.background);
  auto* row = new QHBoxLayout(bubble);
  row->setContentsMargins(18, 12, 18, 12);
  row->addWidget(makeIconLabel(style.icon, 28, style.foreground, bubble));
  auto* label = new QLabel(text, bubble);
  label->setObjectName("toastText");
  label->setWordWrap(true);
  label->setFont(scaledFont(style.textScale, true));
  label->setStyleSheet(
      QStringLiteral("color: %1; background: transparent;").arg(cssColor(style.foreground)));
  row->addWidget(label, 1);
  bubble->setMaximumWidth(std::max(240, host->width() * 4 / 5));
  bubble->adjustSize();
  bubble->move((host->width() - bubble->width()) / 2, (host->height() - bubble->height()) / 2);
  bubble->show();
  bubble->raise();
  hideLater(bubble, style.duration);
  return bubble;
}

QWidget* showToast(QWidget* context, const QString& text, const QColor& color) {
  ToastStyle style;
  style.background = color;
  style.icon =
      FlavorDefaults().appFlavor.find("usb") != std::string::npos ? AppIcon::Usb : AppIcon::Nfc;
  return showToastMessage(context, text, style);
}

QWidget* showSnackBar(QWidget* context, const QString& text) {
  QWidget* host = overlayHost(context);
  auto* bubble = makeBubble(host, QStringLiteral("snackBar"), QColor(0x32, 0x32, 0x32));
  auto* row = new QHBoxLayout(bubble);
  row->setContentsMargins(16, 12, 16, 12);
  auto* label = new QLabel(text, bubble);
  label->setObjectName("snackBarText");
  label->setFont(scaledFont(1.1));
  label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  row->addWidget(label, 1);
  bubble->setFixedWidth(std::max(200, host->width() - 32));
  bubble->adjustSize();
  bubble->move(16, host->height() - bubble->height() - 16);
  bubble->show();
  bubble->raise();
  hideLater(bubble, std::chrono::milliseconds(4000));
  return bubble;
}

}  // namespace ixa::ui
