#pragma once
// Icons drawn from Debian's Material Design icon font, loaded from its installed file.
//
// Guarantees: glyph() answers a text for every AppIcon: the icon's code point when the font is
// loaded and holds it, otherwise a short text label (a missing font is logged once).
#include <QFont>
#include <QString>

#include "navigation/app_icon.h"

namespace ixa {

class IconFont final {
 public:
  // Where Debian installs the font (fonts-material-design-icons-iconfont).
  static constexpr const char* kDefaultPath =
      "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
  // The family that file holds.
  static constexpr const char* kFamily = "Material Icons";

  // The size icons show at most (every page's title bar): glyph() asks the font at this size,
  // so that the question loads no size of the font of its own.
  static constexpr int kCommonPixelSize = 26;

  // Loads the font on first use (IXA_ICON_FONT overrides the path). Needs a QGuiApplication.
  static const IconFont& instance();

  bool available() const { return !family_.isEmpty(); }
  // The icon font at `pixelSize`; the application font when the icon font is missing.
  QFont font(int pixelSize) const;
  // The code point of `icon`, or its text label without the font.
  QString glyph(AppIcon icon) const;
  // The text label used without the font ("HOME", "USB", "OK", "X", ...).
  static QString fallbackText(AppIcon icon);

 private:
  explicit IconFont(const QString& path);
  QString family_;
};

}  // namespace ixa
