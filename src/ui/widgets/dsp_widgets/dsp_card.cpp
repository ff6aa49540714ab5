#include "ui/widgets/dsp_widgets/dsp_card.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"

namespace ixa::ui {

DspBar::DspBar(double fraction, const QString& text, const QColor& fill, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), text_(text), fill_(fill) {
  setObjectName("dspBar");
  setMinimumWidth(120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(text);
}

QSize DspBar::sizeHint() const { return {180, std::max(20, fontMetrics().height() + 6)}; }

void DspBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
  painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
  painter.drawRoundedRect(frame, 4, 4);
  if (fraction_ > 0) {
    QRectF filled = frame;
    filled.setWidth(frame.width() * fraction_);
    painter.setPen(Qt::NoPen);
    QColor colour = fill_;
    colour.setAlpha(150);
    painter.setBrush(colour);
    painter.drawRoundedRect(filled, 4, 4);
  }
  painter.setPen(Qt::black);
  painter.setFont(scaledFont(0.9, true));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

DspCard::DspCard(bool tappable, QWidget* parent) : QFrame(parent), tappable_(tappable) {
  setFrameShape(QFrame::StyledPanel);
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

QLabel* makeMark(bool on, QWidget* parent) {
  QLabel* mark = makeIconLabel(on ? AppIcon::CheckCircle : AppIcon::CancelCircle, 22,
                               on ? dspcolors::kTick : dspcolors::kCross, parent);
  mark->setObjectName("mark");
  mark->setProperty("on", on);
  mark->setAccessibleName(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
  return mark;
}

QWidget* makeRowValue(const PanelRow& row, const QColor& primary, QWidget* parent) {
  switch (row.kind) {
    case PanelRow::Kind::Mark:
      return makeMark(row.on, parent);
    case PanelRow::Kind::Toggle: {
      QLabel* toggle = makeIconLabel(row.on ? AppIcon::CheckCircle : AppIcon::CancelCircle, 22,
                                     row.on ? primary : dspcolors::kDarkGrey, parent);
      toggle->setObjectName("toggle");
      toggle->setProperty("on", row.on);
      return toggle;
    }
    case PanelRow::Kind::Bar:
      return new DspBar(row.fraction, QString::fromStdString(row.text), primary, parent);
    case PanelRow::Kind::Blank: {
      auto* blank = new QWidget(parent);
      blank->setFixedHeight(1);
      return blank;
    }
    case PanelRow::Kind::Text:
      break;
  }
  auto* text = new QLabel(QString::fromStdString(row.text), parent);
  text->setObjectName("rowText");
  text->setFont(row.small ? scaledFont(0.85) : scaledFont(1.0, true));
  return text;
}

}  // namespace ixa::ui
