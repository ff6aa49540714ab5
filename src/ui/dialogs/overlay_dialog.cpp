#include "ui/dialogs/overlay_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include "ui/theme/theme.h"

namespace ixa::ui {

OverlayDialog::OverlayDialog(QWidget* context, Barrier barrier, const QColor& background)
    : Overlay(context), barrier_(barrier) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  card_ = new QFrame(this);
  card_->setObjectName("dialogCard");
  card_->setStyleSheet(QStringLiteral("QFrame#dialogCard { background: %1; border-radius: 12px; }")
                           .arg(cssColor(background)));
  card_->setMinimumWidth(360);
  card_->setMaximumWidth(560);
  card_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  content_ = new QVBoxLayout(card_);
  content_->setContentsMargins(24, 20, 24, 16);
  content_->setSpacing(12);
  outer->addStretch();
  outer->addWidget(card_, 0, Qt::AlignHCenter);
  outer->addStretch();
  hide();
}

namespace {
// Marks a widget that a dialog disabled, so only those are enabled again.
constexpr char kBlockedByDialog[] = "ixaBlockedByDialog";
}  // namespace

OverlayDialog::~OverlayDialog() {
  // A dialog removed while open (its screen left) must not leave the page disabled.
  if (parentWidget() != nullptr) blockWhatLiesBelow(parentWidget(), this);
}

void OverlayDialog::blockWhatLiesBelow(QWidget* host, const OverlayDialog* leaving) {
  // Children are kept in stacking order (raise() moves a widget to the end).
  const QList<QWidget*> layers = host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  qsizetype top = -1;
  for (qsizetype i = 0; i < layers.size(); ++i) {
    const auto* dialog = qobject_cast<const OverlayDialog*>(layers[i]);
    if (dialog != nullptr && dialog != leaving && !dialog->isHidden()) top = i;
  }
  for (qsizetype i = 0; i < layers.size(); ++i) {
    QWidget* layer = layers[i];
    if (layer == leaving) continue;
    if (i < top) {
      if (layer->isEnabled()) {
        layer->setProperty(kBlockedByDialog, true);
        layer->setEnabled(false);
      }
    } else if (layer->property(kBlockedByDialog).toBool()) {
      layer->setProperty(kBlockedByDialog, QVariant());
      layer->setEnabled(true);
    }
  }
}

void OverlayDialog::showEvent(QShowEvent* event) {
  Overlay::showEvent(event);
  blockWhatLiesBelow(parentWidget());
}

void OverlayDialog::hideEvent(QHideEvent* event) {
  Overlay::hideEvent(event);
  blockWhatLiesBelow(parentWidget());
}

void OverlayDialog::open() {
  setGeometry(parentWidget()->rect());
  show();
  raise();
  blockWhatLiesBelow(parentWidget());
  setFocus(Qt::OtherFocusReason);
}

void OverlayDialog::finish(int result) {
  if (done_) return;
  done_ = true;
  hide();
  Q_EMIT finished(result);
  deleteLater();
}

void OverlayDialog::backRequested() {
  if (barrier_ == Barrier::Dismiss) finish(kDismissed);
}

void OverlayDialog::mousePressEvent(QMouseEvent* event) {
  // Only presses on the backdrop reach here: the card and its children take their own.
  if (!card_->geometry().contains(event->position().toPoint())) backRequested();
  event->accept();
}

void OverlayDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

}  // namespace ixa::ui
