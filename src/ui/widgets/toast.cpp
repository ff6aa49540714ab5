/*
 * Shows short messages as child bubbles of the overlay host. Both kinds follow one path: build the
 * bubble, fill its row, attach a placement object, show and raise it, then start the timer that
 * deletes it. The returned pointer is therefore valid only until that timer fires or the host is
 * destroyed.
 */
#include "ui/widgets/toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <algorithm>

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
  // The rule is tied to the object name because QLabel is itself a QFrame: a bare QFrame selector
  // would also give the labels inside a background and rounded corners.
  bubble->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; }")
                            .arg(name, cssColor(background)));
  return bubble;
}

// Places a bubble over its host now and whenever the host is resized: a toast shown before the
// window has its size (at start), or a window resized under it, keeps it where it belongs.
class BubblePlacement final : public QObject {
 public:
  using Place = void (*)(QWidget* bubble, const QWidget* host);
  // Being the bubble's child, the filter is deleted with it, and Qt then drops it from the host.
  BubblePlacement(QWidget* bubble, QWidget* host, Place place)
      : QObject(bubble), bubble_(bubble), host_(host), place_(place) {
    host->installEventFilter(this);
    place_(bubble_, host_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == host_ && event->type() == QEvent::Resize) place_(bubble_, host_);
    // Never consumes the event, so the host still handles its own resize.
    return false;
  }

 private:
  QWidget* bubble_;  // the parent
  const QWidget* host_;
  Place place_;
};

void placeToast(QWidget* bubble, const QWidget* host) {
  // Caps the width at four fifths of the host, 800 for a host of 1000, but not below 240. The cap
  // comes before adjustSize(), and the centring needs the resulting size.
  bubble->setMaximumWidth(std::max(240, host->width() * 4 / 5));
  bubble->adjustSize();
  bubble->move((host->width() - bubble->width()) / 2, (host->height() - bubble->height()) / 2);
}

void placeSnackBar(QWidget* bubble, const QWidget* host) {
  // Leaves 16 pixels on each side: a host 800 wide gives a bar of 768 at x = 16. The minimum of
  // 200 takes over below a host width of 232.
  bubble->setFixedWidth(std::max(200, host->width() - 32));
  bubble->adjustSize();
  bubble->move(16, host->height() - bubble->height() - 16);
}

void hideLater(QWidget* bubble, std::chrono::milliseconds duration) {
  // With the bubble as context object, the timer is dropped if the bubble dies first, so the
  // lambda never runs on a deleted widget.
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
  // Created after the row is filled, since it measures the bubble at once.
  new BubblePlacement(bubble, host, placeToast);
  // A child added to a window already on screen stays hidden until shown; raising puts it above
  // its siblings, overlays included.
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
  new BubblePlacement(bubble, host, placeSnackBar);
  bubble->show();
  bubble->raise();
  hideLater(bubble, std::chrono::milliseconds(4000));
  return bubble;
}

}  // namespace ixa::ui
