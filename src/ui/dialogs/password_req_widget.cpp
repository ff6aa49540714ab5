/*
 * Runs a pad for entering a password of a fixed number of digits. Keys and pastes both pass
 * through one insert routine, which filters them into the field's text and signals once the boxes
 * are full. The dialog then converts that text, stores the number and closes itself. Success and
 * dismissal both reach the caller through the base dialog's finished signal, told apart by whether
 * a number was stored.
 */
#include "ui/dialogs/password_req_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "dialogs/password_entry.h"
#include "i18n/strings.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {
constexpr int kBox = 64;
constexpr int kGap = 12;
}  // namespace

PinField::PinField(int digits, QWidget* parent) : QWidget(parent), digits_(digits) {
  setObjectName("pinField");
  setProperty(kOwnFocusRing, true);  // the box being typed is drawn blue
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setInputMethodHints(Qt::ImhDigitsOnly);
  setFixedSize(sizeHint());
}

// Three digits give 3 * 64 + 2 * 12 = 216 by 72 pixels; the constructor fixes the widget at this
// size.
QSize PinField::sizeHint() const { return {digits_ * kBox + (digits_ - 1) * kGap, kBox + 8}; }

// Skips everything but ASCII 0-9 and drops what exceeds the boxes: pasting "12-34" into three
// empty boxes leaves "123". A call on a full field adds nothing but emits completed again.
void PinField::insert(const QString& typed) {
  for (const QChar c : typed) {
    if (text_.size() >= digits_) break;
    if (c.isDigit() && c.unicode() < 128) text_.append(c);
  }
  update();
  if (text_.size() == digits_) Q_EMIT completed(text_);
}

void PinField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    insert(QApplication::clipboard()->text());
  } else if (event->key() == Qt::Key_Backspace) {
    text_.chop(1);
    update();
  } else if (!event->text().isEmpty() && event->text().front().isDigit()) {
    insert(event->text());
  } else {
    // Other keys go to the base class, which ignores them, so Escape and Enter can still reach the
    // dialog.
    QWidget::keyPressEvent(event);
  }
}

void PinField::contextMenuEvent(QContextMenuEvent* event) {
  // The field's menu offers paste only.
  QMenu menu(this);
  menu.addAction(tr("Paste"), this, [this] { insert(QApplication::clipboard()->text()); });
  menu.exec(event->globalPos());
}

void PinField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = scaledFont(1.0);
  font.setPixelSize(45);
  painter.setFont(font);
  for (int i = 0; i < digits_; ++i) {
    const QRectF box(i * (kBox + kGap) + 2, 4, kBox - 4, kBox - 4);
    QPen pen(QColor(0x9E, 0x9E, 0x9E), 1.5);
    if (i < text_.size()) pen = QPen(QColor(0x4C, 0xAF, 0x50), 2);
    // Once every box is filled, no index equals the text's size, so none is blue.
    if (i == text_.size() && hasFocus()) pen = QPen(QColor(0x21, 0x96, 0xF3), 3);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 8, 8);
    if (i < text_.size()) {
      painter.setPen(Qt::black);
      painter.drawText(box, Qt::AlignCenter, text_.mid(i, 1));
    }
  }
}

PasswordReqWidget* PasswordReqWidget::open(QWidget* context, const QString& message, int digits,
                                           Answer answer) {
  auto* pad = new PasswordReqWidget(context, message, digits, std::move(answer));
  // Qualified because the static open() here hides the inherited one. That call focuses the dialog
  // itself, so the field must take the focus afterwards.
  pad->OverlayDialog::open();
  pad->field_->setFocus(Qt::OtherFocusReason);
  return pad;
}

PasswordReqWidget::PasswordReqWidget(QWidget* context, const QString& message, int digits,
                                     Answer answer)
    : OverlayDialog(context, Barrier::Dismiss) {
  setObjectName("passwordReqWidget");
  auto* title = new QLabel(QString::fromStdString(t().passwordrequest()), card());
  title->setAlignment(Qt::AlignCenter);
  title->setFont(scaledFont(1.5, true));
  content()->addWidget(title);
  auto* divider = new QFrame(card());
  divider->setFrameShape(QFrame::HLine);
  content()->addWidget(divider);
  auto* text = new QLabel(message, card());
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(scaledFont(1.15));
  content()->addWidget(text);
  field_ = new PinField(digits, card());
  // Named by the request; what was typed is never exposed, only how many digits it takes.
  field_->setAccessibleName(message.isEmpty() ? QString::fromStdString(t().passwordrequest())
                                              : message);
  field_->setAccessibleDescription(
      QStringLiteral("%1 %2").arg(digits).arg(QString::fromStdString(t().a11y_digits())));
  content()->addWidget(field_, 0, Qt::AlignHCenter);

  connect(field_, &PinField::completed, this, [this, digits](const QString& typed) {
    // Stored before finish(), which emits finished synchronously and so runs the answer callback
    // at once.
    result_ = passwordFromPad(typed.toStdString(), digits);
    if (result_) finish(1);  // a text that is no number keeps the pad open
  });
  // The result code is ignored: after a dismissal result_ is still empty, which tells the caller
  // that nothing was entered.
  connect(this, &OverlayDialog::finished, this, [this, answer = std::move(answer)](int) {
    if (answer) answer(result_);
  });
}

}  // namespace ixa::ui
