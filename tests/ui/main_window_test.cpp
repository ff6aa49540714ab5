/*
 * Builds the main window for a flavour and checks its title and logo label, first with the test
 * assets and then with an asset root that does not exist, where the title text must stand in for
 * the picture.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "utils/asset_root.h"

namespace ixa::ui {
namespace {

TEST(MainWindow, IsTitledWithTheFlavourAndShowsItsLogo) {
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  for (const CustomDefaults* flavor : {&IxaUsbDefaults(), &DummyDefaults()}) {
    MainWindow window(*flavor);
    EXPECT_EQ(window.windowTitle().toStdString(), flavor->title);
    const auto* logo = window.findChild<QLabel*>("flavourLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull()) << flavor->assetLogo;
  }
}

TEST(MainWindow, WithoutItsLogoShowsTheTitleAsText) {
  setAssetRoot("/nonexistent");
  MainWindow window(IxaUsbDefaults());
  const auto* logo = window.findChild<QLabel*>("flavourLogo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->text().toStdString(), "IXA USB");
  // The asset root outlives the window, so later tests need it restored.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
}

}  // namespace
}  // namespace ixa::ui
