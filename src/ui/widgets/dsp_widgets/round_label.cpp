/*
 * Fills a rounded rectangle with background_ and lets QLabel draw its text on top, in the colour
 * kept in the palette.
 */
#include "ui/widgets/dsp_widgets/round_label.h"

#include <QPainter>
#include <QPalette>

namespace ixa::ui {

RoundLabel::RoundLabel(qreal radius, QWidget* parent) : QLabel(parent), radius_(radius) {}

void RoundLabel::setColours(const QColor& background, const QColor& text) {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, text);
  setPalette(colours);
  if (background != background_) {
    background_ = background;
    update();
  }
}

void RoundLabel::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before QLabel opens its own, as a widget takes one active
    // painter at a time.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
  }
  QLabel::paintEvent(event);
}

}  // namespace ixa::ui
