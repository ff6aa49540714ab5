/*
 * Builds the light palette from fixed shades and the flavour's primary colour, and supplies the
 * scaled fonts and style-sheet colours that widgets use.
 */
#include "ui/theme/theme.h"

#include <QApplication>

namespace ixa::ui {

QPalette applicationPalette(const CustomDefaults& flavor) {
  QPalette palette;
  const QColor white(Qt::white);
  const QColor black(Qt::black);
  palette.setColor(QPalette::Window, white);
  palette.setColor(QPalette::Base, white);
  palette.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
  palette.setColor(QPalette::WindowText, black);
  palette.setColor(QPalette::Text, black);
  palette.setColor(QPalette::Button, QColor(0xEE, 0xEE, 0xEE));
  palette.setColor(QPalette::ButtonText, black);
  palette.setColor(QPalette::ToolTipBase, QColor(0x61, 0x61, 0x61));
  palette.setColor(QPalette::ToolTipText, white);
  // Only the highlight and the links follow the flavour; the other roles set here are fixed.
  palette.setColor(QPalette::Highlight, argb(flavor.colorPrimary));
  palette.setColor(QPalette::HighlightedText, white);
  palette.setColor(QPalette::Link, argb(flavor.colorPrimary));
  palette.setColor(QPalette::PlaceholderText, QColor(0x75, 0x75, 0x75));
  return palette;
}

QFont scaledFont(double factor, bool bold) {
  QFont font = QApplication::font();
  // pointSizeF() is -1 for a font set in pixels, so the pixel size is scaled instead and cut to a
  // whole number: 15 pixels times 1.1 gives 16.
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  } else {
    font.setPixelSize(static_cast<int>(font.pixelSize() * factor));
  }
  font.setBold(bold);
  return font;
}

// Alpha is written from 0 to 255, not from 0 to 1 as on the web: colors::kRed becomes
// "rgba(244,67,54,255)".
QString cssColor(const QColor& color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(color.red())
      .arg(color.green())
      .arg(color.blue())
      .arg(color.alpha());
}

}  // namespace ixa::ui
