/*
 * Turns an AppIcon into text to draw: a character of the icon font, or a short label when the font
 * or that glyph is missing. The single instance settles on a font family once, when first used,
 * and an empty family name is the sign that no icon font was found. Both font() and glyph() go by
 * that name. A new AppIcon needs a case in both switch tables here.
 */
#include "platform/icons/icon_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QtGlobal>

#include "utils/debug_console.h"

namespace ixa {

namespace {

// Code points of the Material Icons font (see its material-design-icons.css).
char32_t codePoint(AppIcon icon) {
  // There is no default branch, so a compiler can warn about an icon without a case. A value
  // outside the enumeration ends at the Home code point below.
  switch (icon) {
    case AppIcon::Home:
      return 0xe88a;
    case AppIcon::Nfc:
      return 0xe1bb;
    case AppIcon::GasMeter:
      return 0xec19;
    case AppIcon::Mail:
      return 0xe0e1;
    case AppIcon::Usb:
      return 0xe1e0;
    case AppIcon::Device:
      return 0xe335;  // device_hub
    case AppIcon::CheckCircle:
      return 0xe86c;
    case AppIcon::CancelCircle:
      return 0xe5c9;
    case AppIcon::Upload:
      return 0xf09b;
    case AppIcon::Download:
      return 0xf090;
    case AppIcon::Pdf:
      return 0xe415;
    case AppIcon::Lock:
      return 0xe897;
    case AppIcon::WindowClose:
      return 0xe5cd;
    case AppIcon::Book:
      return 0xe865;
    case AppIcon::TapAndPlay:
      return 0xe62b;
    case AppIcon::Pen:
      return 0xe3c9;
    case AppIcon::RadioWaves:
      return 0xe1e2;  // wifi_tethering
    case AppIcon::Help:
      return 0xe8fd;
    case AppIcon::Menu:
      return 0xe5d2;
    case AppIcon::Back:
      return 0xe5c4;
    case AppIcon::Warning:
      return 0xe002;
    case AppIcon::Trash:
      return 0xe872;
    case AppIcon::Close:
      return 0xe5cd;
    case AppIcon::ArrowLeftCircle:
      return 0xeaa7;  // arrow_circle_left
    case AppIcon::PlaylistAdd:
      return 0xe03b;
  }
  return 0xe88a;
}

}  // namespace

// Labels are not unique: Close, WindowClose and CancelCircle all give X, so a label cannot be
// turned back into its icon.
QString IconFont::fallbackText(AppIcon icon) {
  switch (icon) {
    case AppIcon::Home:
      return QStringLiteral("HOME");
    case AppIcon::Nfc:
      return QStringLiteral("NFC");
    case AppIcon::GasMeter:
      return QStringLiteral("ZEPD");
    case AppIcon::Mail:
      return QStringLiteral("@");
    case AppIcon::Usb:
      return QStringLiteral("USB");
    case AppIcon::Device:
      return QStringLiteral("DEV");
    case AppIcon::CheckCircle:
      return QStringLiteral("OK");
    case AppIcon::CancelCircle:
      return QStringLiteral("X");
    case AppIcon::Upload:
      return QStringLiteral("^");
    case AppIcon::Download:
      return QStringLiteral("v");
    case AppIcon::Pdf:
      return QStringLiteral("PDF");
    case AppIcon::Lock:
      return QStringLiteral("PSW");
    case AppIcon::WindowClose:
      return QStringLiteral("X");
    case AppIcon::Book:
      return QStringLiteral("R");
    case AppIcon::TapAndPlay:
      return QStringLiteral("R");
    case AppIcon::Pen:
      return QStringLiteral("W");
    case AppIcon::RadioWaves:
      return QStringLiteral("W");
    case AppIcon::Help:
      return QStringLiteral("?");
    case AppIcon::Menu:
      return QStringLiteral("=");
    case AppIcon::Back:
      return QStringLiteral("<");
    case AppIcon::Warning:
      return QStringLiteral("!");
    case AppIcon::Trash:
      return QStringLiteral("DEL");
    case AppIcon::Close:
      return QStringLiteral("X");
    case AppIcon::ArrowLeftCircle:
      return QStringLiteral("<");
    case AppIcon::PlaylistAdd:
      return QStringLiteral("+");
  }
  return QStringLiteral("?");
}

// The variable is read once, at the first call; later changes have no effect. Set to an empty
// value it still counts as set and is passed on as the path.
const IconFont& IconFont::instance() {
  static const IconFont font(qEnvironmentVariableIsSet("IXA_ICON_FONT")
                                 ? qEnvironmentVariable("IXA_ICON_FONT")
                                 : QString::fromLatin1(kDefaultPath));
  return font;
}

IconFont::IconFont(const QString& path) {
  // Installed, the font is known to fontconfig already: adding its file once more would read it
  // again and empty Qt's cache of loaded fonts, which the window's first paint then reloads.
  if (path == QLatin1String(kDefaultPath) && QFontDatabase::hasFamily(QLatin1String(kFamily))) {
    family_ = QLatin1String(kFamily);
    return;
  }
  // A negative id means Qt could not load the file; the family list is then empty, family_ stays
  // empty too, and available() answers false from then on.
  const int id = QFontDatabase::addApplicationFont(path);
  const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
  if (families.isEmpty()) {
    logWarning("icon font not found at " + path.toStdString() + ": icons are shown as text labels",
               "icon_font");
    return;
  }
  family_ = families.front();
}

// The size has to be above 0, since Qt ignores other pixel sizes.
QFont IconFont::font(int pixelSize) const {
  QFont font;
  if (available()) font = QFont(family_);
  font.setPixelSize(pixelSize);
  return font;
}

QString IconFont::glyph(AppIcon icon) const {
  if (!available()) return fallbackText(icon);
  const char32_t point = codePoint(icon);
  const QFontMetrics metrics(font(kCommonPixelSize));
  // Having the font is not enough: an installed release may lack a newer icon, so the glyph itself
  // is checked. Home gives the one character U+E88A, or the label HOME if the font does not hold
  // it.
  if (!metrics.inFontUcs4(point)) return fallbackText(icon);
  return QString::fromUcs4(&point, 1);
}

}  // namespace ixa
