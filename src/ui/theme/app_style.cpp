/*
 * Draws the toolbar extension icon in code and leaves the other standard icons to the base style.
 * standardIcon() settles the layout direction, and overflowIcon() paints the matching arrows.
 */
#include "ui/theme/app_style.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace ixa::ui {

namespace {

// Two chevrons pointing the way the hidden menus are, in the text colour.
QIcon overflowIcon(bool rightToLeft) {
  constexpr int kSize = 16;
  constexpr qreal kScale = 2.0;
  // The pixmap has 32 x 32 pixels at a ratio of 2, so the painter still works in 16 x 16 units and
  // the icon stays sharp on dense screens.
  QPixmap pixmap(QSize(kSize, kSize) * kScale);
  pixmap.setDevicePixelRatio(kScale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (rightToLeft) {
    // Mirrors the drawing, x becoming 16 - x: the chevron running from 4 to its tip at 8 then runs
    // from 12 to 8 and points left.
    painter.translate(kSize, 0);
    painter.scale(-1, 1);
  }
  QPainterPath chevrons;
  for (const qreal left : {4.0, 9.0}) {
    chevrons.moveTo(left, 4);
    chevrons.lineTo(left + 4, 8);
    chevrons.lineTo(left, 12);
  }
  painter.setPen(QPen(QGuiApplication::palette().color(QPalette::ButtonText), 1.6, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(chevrons);
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

AppStyle::AppStyle() = default;

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                             const QWidget* widget) const {
  if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
    // The first source at hand decides: the option, then the widget, then the application.
    const bool rightToLeft =
        (option != nullptr   ? option->direction
         : widget != nullptr ? widget->layoutDirection()
                             : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    return overflowIcon(rightToLeft);
  }
  return QProxyStyle::standardIcon(standardIcon, option, widget);
}

}  // namespace ixa::ui
