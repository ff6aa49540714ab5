// Screen tests on the simulated USB bus: the bus must exist before anything starts libusb.
#include <gtest/gtest.h>

#include <QApplication>

#include "i18n/strings.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "utils/asset_root.h"

int main(int argc, char** argv) {
  ixa::sim::reexecUnderUmockdev(argc, argv);
  ixa::sim::SimulatedUsbBus::instance();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ixa::setAssetRoot(IXA_TEST_ASSET_ROOT);
  ixa::LocaleSettings::setLocale(ixa::AppLocale::en);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
