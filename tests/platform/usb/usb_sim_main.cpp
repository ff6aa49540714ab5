// Test program of the USB link against simulated programmers. The simulated bus must exist
// before anything starts libusb, and Qt's loop carries the hot-plug notifications.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/usb_sim/simulated_usb_bus.h"

int main(int argc, char** argv) {
  ixa::sim::reexecUnderUmockdev(argc, argv);
  ixa::sim::SimulatedUsbBus::instance();
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
