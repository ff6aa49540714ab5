#pragma once
// A label on a filled rounded rectangle: the filter panels' input box and disc. It paints its
// background itself; a style sheet per label would cost a style pass at every colour change,
// thirty panels over, and weighs on the device screen's start.
#include <QColor>
#include <QLabel>

namespace ixa::ui {

class RoundLabel final : public QLabel {
 public:
  // `radius` in pixels; half the height gives a disc.
  RoundLabel(qreal radius, QWidget* parent);

  void setColours(const QColor& background, const QColor& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal radius_;
  QColor background_;
};

}  // namespace ixa::ui
