// The program's style: the menu bar's overflow icon, drawn here, turns with the text; the other
// standard icons are the platform style's.
#include "ui/theme/app_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

namespace ixa::ui::test {
namespace {

TEST(AppStyleTest, TheMenuBarsOverflowIconTurnsWithTheTextAndOtherIconsAreThePlatforms) {
  AppStyle style;
  QWidget bar;
  const auto overflow = [&] {
    return style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar)
        .pixmap(16, 16)
        .toImage();
  };
  const QImage leftToRight = overflow();
  ASSERT_FALSE(leftToRight.isNull());
  bar.setLayoutDirection(Qt::RightToLeft);
  EXPECT_NE(overflow(), leftToRight);
  EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull());
}

}  // namespace
}  // namespace ixa::ui::test
