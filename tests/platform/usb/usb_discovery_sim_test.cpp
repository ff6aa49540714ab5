// Enumeration, attach tests and hot-plug notifications through the real libusb.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <ostream>

#include "platform/usb/usb_hotplug_notifier.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "usb_sim_fixture.h"

namespace ixa {
// Readable test names for the parameter.
void PrintTo(UsbHotplugNotifier::Source source, std::ostream* out) {
  *out << (source == UsbHotplugNotifier::Source::Automatic ? "libusb hot-plug" : "polling");
}
}  // namespace ixa

namespace ixa::sim {
namespace {

constexpr std::uint16_t kPid = 0x0456;

// Runs Qt's loop until `done` answers true (or 5 s pass).
bool processEventsUntil(const std::function<bool()>& done) {
  return waitUntil([&] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  });
}

using UsbDiscoverySimTest = UsbSimTest;

TEST_F(UsbDiscoverySimTest, EnumerationListsTheProgrammerWithItsDescriptor) {
  SimulatedProgrammer programmer({.productId = kPid});

  const std::vector<UsbDeviceRecord> records = libusbEnumerator().enumerate();

  const UsbDeviceRecord expected{std::to_string(programmer.deviceNumber()), 0x04D8, kPid, 1};
  EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end());
}

TEST_F(UsbDiscoverySimTest, AttachTestsAnswerFromTheEnumeration) {
  SimulatedProgrammer ours({.productId = kPid});
  SimulatedProgrammer foreign({.vendorId = 0x1234, .productId = 0x0789});
  OrvUsbInitialize();

  EXPECT_TRUE(orvUsbCheckIfAttached({"DSP", kOrvUsbVendorId, kPid, false}));
  EXPECT_TRUE(orvUsbCheckIfAttachedFromPidVid(kPid));
  EXPECT_FALSE(orvUsbCheckIfAttached({"Other", kOrvUsbVendorId, 0x0789, false}));
  EXPECT_TRUE(log.contains("[CHECK] device [DSP][1110] is attached!"));
  EXPECT_TRUE(log.contains("[CHECK] device [Other][1929] is detached!"));
}

// Both sources of notifications must keep the attach flags current.
class UsbHotplugSimTest : public UsbSimTest,
                          public testing::WithParamInterface<UsbHotplugNotifier::Source> {};

TEST_P(UsbHotplugSimTest, PlugUnplugAndReplugUpdateTheAttachFlags) {
  OrvUsbInitialize();
  orvDeviceUsbList().push_back({"DSP USB", kOrvUsbVendorId, kPid, false});
  UsbHotplugNotifier notifier(GetParam(), std::chrono::milliseconds(50));
  if (GetParam() == UsbHotplugNotifier::Source::Automatic) {
    ASSERT_TRUE(notifier.usesLibusbHotplug());
  }
  QObject::connect(&notifier, &UsbHotplugNotifier::usbEvent, [&] {
    orvUsbRefreshOnHotplug(notifier.lastEvent(), libusbEnumerator(), "devices_browser");
  });
  const auto attached = [] { return orvDeviceUsbList().front().attached; };

  SimulatedProgrammer programmer({.productId = kPid});
  ASSERT_TRUE(processEventsUntil(attached));
  EXPECT_TRUE(log.contains("USB event: added"));
  EXPECT_TRUE(log.contains("Testing 1110 = true"));

  programmer.unplug();
  ASSERT_TRUE(processEventsUntil([&] { return !attached(); }));
  EXPECT_TRUE(log.contains("USB event: removed"));
  EXPECT_TRUE(log.contains("Testing 1110 = false"));
  ASSERT_TRUE(notifier.lastEvent().has_value());
  EXPECT_EQ(notifier.lastEvent()->kind, UsbHotplugKind::Removed);
  EXPECT_EQ(notifier.lastEvent()->number, programmer.deviceNumber());

  programmer.replug();
  EXPECT_TRUE(processEventsUntil(attached));
}

// The notifier's end while libusb reports plugs and unplugs: its event thread is joined and its
// callback silenced before the notifier goes, and the events still queued are dropped with it.
TEST_P(UsbHotplugSimTest, EndsWhileTheBusChanges) {
  OrvUsbInitialize();
  SimulatedProgrammer programmer({.productId = kPid});
  for (int round = 0; round < 20; ++round) {
    int events = 0;
    {
      UsbHotplugNotifier notifier(GetParam(), std::chrono::milliseconds(5));
      QObject::connect(&notifier, &UsbHotplugNotifier::usbEvent, [&] { ++events; });
      if (round % 2 == 0) {
        programmer.unplug(false);
        programmer.replug(false);
      } else {
        programmer.unplug();
        QCoreApplication::processEvents(QEventLoop::AllEvents, round);
        programmer.replug(false);
      }
    }
    const int atTheEnd = events;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(events, atTheEnd) << "an event of a notifier that is gone was delivered";
  }
  // A notifier afterwards hears the bus as ever.
  UsbHotplugNotifier notifier(GetParam(), std::chrono::milliseconds(50));
  bool heard = false;
  QObject::connect(&notifier, &UsbHotplugNotifier::usbEvent, [&] { heard = true; });
  // Under load the first change can come before the new notifier's thread watches the bus: the
  // programmer goes and comes back a few times, and one of them has to be heard.
  for (int change = 0; change < 6 && !heard; ++change) {
    if (change % 2 == 0) {
      programmer.unplug();
    } else {
      programmer.replug();
    }
    processEventsUntil([&] { return heard; });
  }
  EXPECT_TRUE(heard);
}

INSTANTIATE_TEST_SUITE_P(Sources, UsbHotplugSimTest,
                         testing::Values(UsbHotplugNotifier::Source::Automatic,
                                         UsbHotplugNotifier::Source::Polling),
                         [](const auto& info) {
                           return info.param == UsbHotplugNotifier::Source::Automatic
                                      ? "LibusbHotplug"
                                      : "Polling";
                         });

}  // namespace
}  // namespace ixa::sim
