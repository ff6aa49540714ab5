/*
 * Turns an AppIcon into labels, tool buttons, fonts and QIcons. All of them choose their font
 * through fontFor(), which falls back to small bold text when the icon font cannot draw the icon,
 * and take their text from IconFont. A label carries its pixel size as a dynamic property, so its
 * icon can be changed later without passing the size again.
 */
#include "ui/widgets/icon_widgets.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolButton>

#include "platform/icons/icon_font.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {

QFont fontFor(AppIcon icon, int pixelSize) {
  const IconFont& font = IconFont::instance();
  // A glyph equal to the fallback text means that this icon has no glyph, even if the font itself
  // is loaded.
  if (font.available() && font.glyph(icon) != IconFont::fallbackText(icon))
    return font.font(pixelSize);
  // Text labels are drawn smaller so that they fit where the icon would.
  QFont text = scaledFont(1.0, true);
  // Two fifths of the icon size, at least 8 px: 30 gives 12, while 16 would give 6 and becomes 8.
  text.setPixelSize(std::max(8, pixelSize * 2 / 5));
  return text;
}

// A tool button sized from its glyph. QToolButton gives a text the width of a space on either
// side, and the icon font has no space: each size of it would load a fallback font just to
// measure one.
class IconButton final : public QToolButton {
 public:
  IconButton(int pixelSize, QWidget* parent) : QToolButton(parent), pixelSize_(pixelSize) {}

  QSize sizeHint() const override {
    // The style sheet has to be applied first, since it can affect the font metrics and the
    // padding used below.
    ensurePolished();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QSize glyph = fontMetrics().size(Qt::TextShowMnemonic, text());
    // Adds 1.2 times the pixel size to the glyph's width as side room, 36 px for a 30 px icon; the
    // style then adds its own margins.
    const QSize content(glyph.width() + pixelSize_ * 6 / 5, glyph.height());
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this);
  }

 private:
  int pixelSize_;
};

}  // namespace

QFont iconFont(AppIcon icon, int pixelSize) { return fontFor(icon, pixelSize); }

QLabel* makeIconLabel(AppIcon icon, int pixelSize, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFont(fontFor(icon, pixelSize));
  label->setAlignment(Qt::AlignCenter);
  // Must be set before setIconLabel(), which reads the size back from it.
  label->setProperty("iconPixelSize", pixelSize);
  setIconLabel(label, icon, color);
  return label;
}

void setIconLabel(QLabel* label, AppIcon icon, const QColor& color) {
  const int pixelSize = label->property("iconPixelSize").toInt();
  // Chosen again for each icon, because the new one may need the text font where the old one had a
  // glyph, or the reverse.
  label->setFont(fontFor(icon, pixelSize));
  label->setText(IconFont::instance().glyph(icon));
  label->setProperty("appIcon", static_cast<int>(icon));
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
}

QToolButton* makeIconButton(AppIcon icon, int pixelSize, const QColor& color,
                            const QString& tooltip, QWidget* parent) {
  auto* button = new IconButton(pixelSize, parent);
  button->setFont(fontFor(icon, pixelSize));
  button->setText(IconFont::instance().glyph(icon));
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setProperty("appIcon", static_cast<int>(icon));
  button->setStyleSheet(
      QStringLiteral("QToolButton { color: %1; background: transparent; border: none; "
                     "padding: 4px; } QToolButton:focus { border: 2px solid %1; "
                     "border-radius: 6px; }")
          .arg(cssColor(color)));
  return button;
}

QIcon iconOf(AppIcon icon, int pixelSize, const QColor& color) {
  // Drawn at double resolution for sharp high-density screens: 24 gives 48 x 48 device pixels.
  // With the ratio set before the painter opens, drawing still uses 24 x 24 coordinates.
  QPixmap pixmap(pixelSize * 2, pixelSize * 2);
  pixmap.setDevicePixelRatio(2.0);
  // A new pixmap's contents are undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(color);
  painter.setFont(fontFor(icon, pixelSize));
  painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter,
                   IconFont::instance().glyph(icon));
  // Painting has to finish before the pixmap is handed to the QIcon.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace ixa::ui
