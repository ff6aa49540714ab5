// The screen tests drive real widgets, so one QApplication lives for the whole run. Without a
// display (and while CTest lists the tests) it uses the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "i18n/strings.h"
#include "utils/asset_root.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  ixa::setAssetRoot(IXA_TEST_ASSET_ROOT);
  ixa::LocaleSettings::setLocale(ixa::AppLocale::en);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
