/*
 * Shows an integer among its neighbours and steps it by arrows, keys or wheel. User input and
 * setValue share one path: clamp, store, redraw, then emit valueChanged if the value differs.
 * showValue stores and redraws in silence, so an owner can push its model's value back from inside
 * its valueChanged handler without a loop. redraw derives the cells and the arrow states from
 * value_, range_ and digits_, so code that changes one of them must call it.
 */
#include "ui/widgets/collaudo_widgets/horizontal_number_picker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QWheelEvent>

#include "ui/theme/theme.h"

namespace ixa::ui {

HorizontalNumberPicker::HorizontalNumberPicker(const NumberPickerRange& range, std::int64_t value,
                                               QWidget* parent)
    : QWidget(parent), range_(range), value_(range.clamp(value)) {
  setFocusPolicy(Qt::StrongFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  down_ = new QToolButton(this);
  down_->setObjectName("pickerDown");
  down_->setArrowType(Qt::LeftArrow);
  down_->setAutoRepeat(true);
  down_->setToolTip(tr("Previous value (Left)"));
  // Without focus of its own, a clicked arrow does not take the keyboard away from the widget that
  // has it.
  down_->setFocusPolicy(Qt::NoFocus);
  down_->setAccessibleName(down_->toolTip());
  row->addWidget(down_);
  const int count = std::max(1, range_.itemCount);
  for (int i = 0; i < count; ++i) {
    auto* cell = new QLabel(this);
    cell->setAlignment(Qt::AlignCenter);
    cell->setMinimumWidth(QFontMetrics(scaledFont(1.3, true)).horizontalAdvance("000000"));
    // Five cells give middle index 2 and offsets -2 to 2; four also give 2, so two cells stand
    // left and one right. redraw must find the middle in the same way.
    const bool middle = i == count / 2;
    cell->setObjectName(middle ? "pickerValue" : "pickerNeighbour");
    cell->setFont(middle ? scaledFont(1.3, true) : scaledFont(1.0));
    if (!middle) cell->setStyleSheet(QStringLiteral("color: gray;"));
    cells_.push_back(cell);
    row->addWidget(cell);
  }
  up_ = new QToolButton(this);
  up_->setObjectName("pickerUp");
  up_->setArrowType(Qt::RightArrow);
  up_->setAutoRepeat(true);
  up_->setToolTip(tr("Next value (Right)"));
  up_->setFocusPolicy(Qt::NoFocus);
  up_->setAccessibleName(up_->toolTip());
  row->addWidget(up_);
  row->addStretch();
  connect(down_, &QToolButton::clicked, this, [this] { setValue(value_ - range_.step); });
  connect(up_, &QToolButton::clicked, this, [this] { setValue(value_ + range_.step); });
  redraw();
}

void HorizontalNumberPicker::setValue(std::int64_t value) {
  const std::int64_t clamped = range_.clamp(value);
  // A step past the end clamps back to the current value and stops here, without a signal.
  if (clamped == value_) return;
  value_ = clamped;
  redraw();
  Q_EMIT valueChanged(value_);
}

void HorizontalNumberPicker::showValue(std::int64_t value) {
  value_ = range_.clamp(value);
  redraw();
}

void HorizontalNumberPicker::setDigits(int digits) {
  digits_ = digits;
  redraw();
}

QString HorizontalNumberPicker::text(std::int64_t value) const {
  // A neighbour beyond either end leaves its cell blank but in place. With digits_ at 5, the value
  // 42 reads 00042.
  if (value < range_.min || value > range_.max) return {};
  return QStringLiteral("%1").arg(value, digits_, 10, QLatin1Char('0'));
}

void HorizontalNumberPicker::redraw() {
  const int middle = static_cast<int>(cells_.size()) / 2;
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    cells_[i]->setText(text(value_ + (i - middle) * range_.step));
  }
  down_->setEnabled(value_ > range_.min);
  up_->setEnabled(value_ < range_.max);
  // The value a screen reader tells after the picker's name.
  setAccessibleDescription(text(value_));
}

void HorizontalNumberPicker::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      setValue(value_ - range_.step);
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      setValue(value_ + range_.step);
      break;
    case Qt::Key_PageDown:
      setValue(value_ - 10 * range_.step);
      break;
    case Qt::Key_PageUp:
      setValue(value_ + 10 * range_.step);
      break;
    default:
      // Other keys go to the base class; the early return keeps accept() below from claiming them.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void HorizontalNumberPicker::wheelEvent(QWheelEvent* event) {
  // Just the sign of the summed axes counts, so a delta of 120 or 240 moves one step.
  const int delta = event->angleDelta().y() + event->angleDelta().x();
  if (delta != 0) setValue(value_ + (delta > 0 ? range_.step : -range_.step));
  event->accept();
}

}  // namespace ixa::ui
