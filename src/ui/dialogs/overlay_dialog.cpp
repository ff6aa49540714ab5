#include "ui/dialogs/overlay_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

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

void OverlayDialog::open() {
  setGeometry(parentWidget()->rect());
  show();
  raise();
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
