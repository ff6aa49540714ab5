#pragma once
// Labels and buttons that show an icon of the icon font (or its text label without the font).
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include "navigation/app_icon.h"

namespace ixa::ui {

// An icon as a label, `pixelSize` high, in `color`.
QLabel* makeIconLabel(AppIcon icon, int pixelSize, const QColor& color, QWidget* parent);
// Changes the icon of a label made by makeIconLabel.
void setIconLabel(QLabel* label, AppIcon icon, const QColor& color);
// A flat round button showing the icon; `tooltip` also names it for screen readers.
QToolButton* makeIconButton(AppIcon icon, int pixelSize, const QColor& color,
                            const QString& tooltip, QWidget* parent);
// The font that draws `icon` `pixelSize` high: the icon font, or without it a small bold font
// for the icon's text label. For widgets that paint icons themselves.
QFont iconFont(AppIcon icon, int pixelSize);
// The icon as a QIcon (for lists and actions).
QIcon iconOf(AppIcon icon, int pixelSize, const QColor& color);

}  // namespace ixa::ui
