#pragma once
// Colours and fonts shared by the screens: the flavour's colours, the light colour scheme of the
// application and fonts scaled from the system's own font size.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

#include "utils/global_var.h"

namespace ixa::ui {

inline QColor argb(std::uint32_t value) { return QColor::fromRgba(value); }

// The fixed colours of the screens.
namespace colors {
inline const QColor kAttached{0xB2, 0xFF, 0x59};      // light-green accent: programmer attached
inline const QColor kDetachedMark{0xC8, 0x32, 0x00};  // title-bar cross: not attached
inline const QColor kCatalogueAttached{0x4C, 0xAF, 0x50};
inline const QColor kCatalogueDetached{0xF4, 0x43, 0x36};
inline const QColor kToastRed{0xFF, 0x00, 0x00};
inline const QColor kToastGreen{0x4C, 0xAF, 0x50};
inline const QColor kDialogButton{0x21, 0x96, 0xF3};
inline const QColor kOptionsTint{0xFF, 0xF5, 0x9D};  // wrong-device question
// Backgrounds of the NFC guides and results.
inline const QColor kGreen{0x4C, 0xAF, 0x50};
inline const QColor kRed{0xF4, 0x43, 0x36};
inline const QColor kOrange{0xFF, 0x98, 0x00};
inline const QColor kYellow{0xFF, 0xEB, 0x3B};
// The keyboard focus ring: dark enough on white, on the flavour colours and on the tints.
inline const QColor kFocusRing{0x0D, 0x47, 0xA1};
}  // namespace colors

// The light scheme (background and surface white, texts black) with the flavour's primary colour.
QPalette applicationPalette(const CustomDefaults& flavor);

// The system font scaled by `factor`, so every text follows the user's font-size setting.
QFont scaledFont(double factor, bool bold = false);

// A CSS colour text ("#aarrggbb" is not understood by Qt style sheets; this gives rgba()).
QString cssColor(const QColor& color);

}  // namespace ixa::ui
