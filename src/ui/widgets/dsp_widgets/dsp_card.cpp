/*
 * Makes a frame a coloured card that emits tapped() on a left release inside it or on Return,
 * Enter or Space, if it was built tappable, and leaves other input to QFrame.
 */
#include "ui/widgets/dsp_widgets/dsp_card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ixa::ui {

DspCard::DspCard(bool tappable, QWidget* parent) : QFrame(parent), tappable_(tappable) {
  setFrameShape(QFrame::StyledPanel);
  // Without this, the Window colour that setCardColour puts in the palette would not be painted.
  setAutoFillBackground(true);
  setCardColour(dspcolors::kCard);
  if (tappable_) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
}

void DspCard::setCardColour(const QColor& colour) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  setPalette(palette);
}

void DspCard::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the pressed widget even when the pointer has left it, so the position
  // check lets a drag off the card cancel the tap.
  if (tappable_ && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
    Q_EMIT tapped();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

void DspCard::keyPressEvent(QKeyEvent* event) {
  if (tappable_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                    event->key() == Qt::Key_Space)) {
    Q_EMIT tapped();
    return;
  }
  QFrame::keyPressEvent(event);
}

void drawElidedLine(QPainter& painter, const QRect& box, const QString& text) {
  painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

}  // namespace ixa::ui
