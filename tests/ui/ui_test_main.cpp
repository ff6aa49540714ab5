// The screen tests drive real widgets, so one QApplication lives for the whole run. Without a
// display (and while CTest lists the tests) it uses the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "i18n/strings.h"
#include "utils/asset_root.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings of this run only (recent files, folds, languages): CTest runs several test programs
  // at once, and what one stores must not show in another.
  const QTemporaryDir settingsHome;
  if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
    qputenv("XDG_CACHE_HOME", (QDir::homePath() + QStringLiteral("/.cache")).toLocal8Bit());
  qputenv("HOME", settingsHome.path().toLocal8Bit());  // test-mode settings live in ~/.qttest
  qputenv("XDG_CONFIG_HOME", (settingsHome.path() + QStringLiteral("/config")).toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  ixa::setAssetRoot(IXA_TEST_ASSET_ROOT);
  ixa::LocaleSettings::setLocale(ixa::AppLocale::en);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
