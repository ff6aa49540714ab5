// Attach marks follow a simulated programmer being plugged in and out, without user action.
#include <QLabel>
#include <QTabWidget>

#include "navigation/route_generator.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "platform/usb/usb_hotplug_notifier.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/devices_browser/catalogue_list.h"
#include "ui/screens/devices_browser/devices_browser_screen.h"
#include "ui/ui_test_support.h"
#include "usb/usb_utils.h"

namespace ixa::ui::test {
namespace {

// Plugs a simulated programmer in and out under a running App and checks the mark in the catalogue
// and the one in the device screen's title. Constructing the programmer plugs it in and unplug()
// takes it out. The App learns of both through the polling notifier and the libusb enumerator
// handed over in its context. The attached state also sits in a global device list, which the
// fixture clears around each test.
constexpr std::int64_t kPid = 4410;
const OrvDevice kDevice{"DSP 44 USB DAB", kPid, OrvDeviceType::DSPUSB};

class AttachMarksSimTest : public testing::Test {
 protected:
  void SetUp() override {
    orvDeviceUsbList().clear();
    OrvUsbInitialize();
  }
  void TearDown() override { orvDeviceUsbList().clear(); }

  std::unique_ptr<App> makeSimApp() {
    AppContext context = services.context(IxaUsbDefaults());
    context.hotplug = &notifier;
    context.enumerator = &libusbEnumerator();
    // A fixed catalogue of two: the simulated device is row 1, and row 0 is a neighbour that must
    // stay unmarked.
    context.catalogueLoader = [](const std::string&) {
      return OrvDeviceCategoryList{
          {{"DSP USB", {OrvDevice{"DSP 42 USB", 4210, OrvDeviceType::DSPUSB}, kDevice}}}};
    };
    return makeApp(std::move(context));
  }

  // The App holds a pointer to this notifier; each test keeps its App in a local, which is gone
  // before the fixture's members. Polling every 50 ms fits about 100 rounds into processUntil's
  // five seconds.
  UsbHotplugNotifier notifier{UsbHotplugNotifier::Source::Polling, std::chrono::milliseconds(50)};
  TestServices services;
};

TEST_F(AttachMarksSimTest, CatalogueMarkTurnsToCheckWhenPluggedAndBackWhenUnplugged) {
  auto app = makeSimApp();
  app->start();
  auto* screen = qobject_cast<DevicesBrowserScreen*>(app->navigator().top());
  ASSERT_TRUE(processUntil([&] { return screen->settled(); }));
  const auto mark = [&] {
    auto* list = qobject_cast<CatalogueList*>(screen->tabs()->currentWidget());
    return list != nullptr && list->row(1).trailing == AppIcon::CheckCircle;
  };
  // Unmarked at first, so the later check mark can only come from plugging in.
  EXPECT_FALSE(mark());

  sim::SimulatedProgrammer programmer({.productId = static_cast<std::uint16_t>(kPid)});
  ASSERT_TRUE(processUntil(mark));
  EXPECT_TRUE(orvDeviceUsbList().at(1).attached);
  // Guards against marking every device as soon as one is plugged in.
  EXPECT_FALSE(orvDeviceUsbList().at(0).attached);

  programmer.unplug();
  EXPECT_TRUE(processUntil([&] { return !mark(); }));
}

TEST_F(AttachMarksSimTest, DeviceManagerTitleMarkFollowsTheProgrammer) {
  auto app = makeSimApp();
  // Opens the device screen directly, so its mark must work without the catalogue having been
  // shown.
  app->start(std::string(kRouteDeviceManager),
             {{kArgDevice, kDevice}, {kArgCustomValues, IxaUsbDefaults()}});
  auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  auto* mark = screen->findChild<QLabel*>("attachMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->property("attached").toBool());

  sim::SimulatedProgrammer programmer({.productId = static_cast<std::uint16_t>(kPid)});
  ASSERT_TRUE(processUntil([&] { return mark->property("attached").toBool(); }));
  programmer.unplug();
  EXPECT_TRUE(processUntil([&] { return !mark->property("attached").toBool(); }));
}

}  // namespace
}  // namespace ixa::ui::test
