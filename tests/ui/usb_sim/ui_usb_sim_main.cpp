// Screen tests on the simulated USB bus: the bus must exist before anything starts libusb.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "i18n/strings.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "utils/asset_root.h"

int main(int argc, char** argv) {
  ixa::sim::reexecUnderUmockdev(argc, argv);
  ixa::sim::SimulatedUsbBus::instance();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings of this run only (recent files, folds, languages): CTest runs several test programs
  // at once, and what one stores must not show in another.
  const QTemporaryDir settingsHome;
  if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
    qputenv("XDG_CACHE_HOME", (QDir::homePath() + QStringLiteral("/.cache")).toLocal8Bit());
  qputenv("HOME", settingsHome.path().toLocal8Bit());  // test-mode settings live in ~/.qttest
  qputenv("XDG_CONFIG_HOME", (settingsHome.path() + QStringLiteral("/config")).toLocal8Bit());
  QApplication app(argc, argv);
  ixa::setAssetRoot(IXA_TEST_ASSET_ROOT);
  ixa::LocaleSettings::setLocale(ixa::AppLocale::en);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
