#pragma once
// The program's style: the platform's, with the menu bar's overflow button drawn here.
//
// The style gives that button its icon from image files when the menu bar is built; reading the
// first image makes Qt load and ask every image-format plugin (GIF, ICO, JPEG, SVG, ...), a few
// milliseconds of every start for a button that shows only on a window too narrow for the menus.
#include <QProxyStyle>

namespace ixa::ui {

class AppStyle final : public QProxyStyle {
 public:
  AppStyle();

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace ixa::ui
