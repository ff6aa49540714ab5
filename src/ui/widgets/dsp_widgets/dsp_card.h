#pragma once
// The building blocks of the editor frame's panels: a tappable card, a horizontal bar with its
// text in the middle, and the rows of a summary panel.
#include <QColor>
#include <QFrame>
#include <QString>

#include "editor/panel_row.h"

class QLabel;

namespace ixa::ui {

// Colours of the panels.
namespace dspcolors {
inline const QColor kCard{Qt::white};
inline const QColor kCardDisabled{0xE0, 0xE0, 0xE0};
inline const QColor kLightBlue{0x81, 0xD4, 0xFA};
inline const QColor kDarkGrey{0x61, 0x61, 0x61};
inline const QColor kRed{0xE5, 0x39, 0x35};
inline const QColor kTick{0x43, 0xA0, 0x47};
inline const QColor kCross{0xC6, 0x28, 0x28};
}  // namespace dspcolors

// A horizontal bar filled to a fraction (0..1) with a text in its middle.
class DspBar final : public QWidget {
  Q_OBJECT
 public:
  DspBar(double fraction, const QString& text, const QColor& fill, QWidget* parent = nullptr);
  double fraction() const { return fraction_; }
  QString text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_;
  QString text_;
  QColor fill_;
};

// A card that opens something when clicked or when Enter / Space is pressed on it.
class DspCard : public QFrame {
  Q_OBJECT
 public:
  explicit DspCard(bool tappable, QWidget* parent = nullptr);
  void setCardColour(const QColor& colour);
  bool tappable() const { return tappable_; }

 Q_SIGNALS:
  void tapped();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool tappable_;
};

// A tick in a circle (on) or a cross in a circle (off).
QLabel* makeMark(bool on, QWidget* parent);
// The value part of one summary row, drawn by its kind.
QWidget* makeRowValue(const PanelRow& row, const QColor& primary, QWidget* parent);

}  // namespace ixa::ui
