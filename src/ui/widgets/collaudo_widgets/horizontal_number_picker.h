#pragma once
// A horizontal number picker: the current value in the middle, its neighbours at the sides,
// arrows to step. Keys Left/Right (and Down/Up, PageDown/PageUp by ten) and the wheel step too.
#include <QWidget>
#include <cstdint>

#include "collaudo/serial_step.h"

class QLabel;
class QToolButton;

namespace ixa::ui {

class HorizontalNumberPicker final : public QWidget {
  Q_OBJECT
 public:
  HorizontalNumberPicker(const NumberPickerRange& range, std::int64_t value,
                         QWidget* parent = nullptr);

  std::int64_t value() const noexcept { return value_; }
  // Clamped into the range; emits valueChanged when the value changes.
  void setValue(std::int64_t value);
  // As setValue, without the signal (the owner redraws from its model).
  void showValue(std::int64_t value);
  // Shows values with this many digits, leading zeros (0: plain).
  void setDigits(int digits);

 Q_SIGNALS:
  void valueChanged(qint64 value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QString text(std::int64_t value) const;
  void redraw();

  NumberPickerRange range_;
  std::int64_t value_;
  int digits_ = 0;
  QToolButton* down_;
  QToolButton* up_;
  std::vector<QLabel*> cells_;
};

}  // namespace ixa::ui
