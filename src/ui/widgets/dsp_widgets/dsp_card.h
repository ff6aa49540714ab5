#pragma once
// The building block of the editor frame's panels: a tappable card, and the panels' colours.
#include <QColor>
#include <QFrame>

class QPainter;
class QRect;
class QString;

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

// One line of text in `box` with the painter's font and pen: left-aligned, centred down the box,
// cut with an ellipsis where it is longer. The painted panels' texts.
void drawElidedLine(QPainter& painter, const QRect& box, const QString& text);

}  // namespace ixa::ui
