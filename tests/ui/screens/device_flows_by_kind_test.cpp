// A device manager screen gets the flows of its device's kind: USB devices the USB binding,
// every other kind the NFC flows.
#include "ui/screens/device_manager/device_flows_by_kind.h"

#include "navigation/route_generator.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/device_manager/usb_device_flows_binding.h"
#include "ui/ui_test_support.h"

namespace ixa::ui::test {
namespace {

TEST(DeviceFlowsByKindTest, TheScreensKindPicksItsFlows) {
  const struct {
    OrvDevice device;
    bool usbBinding;
  } cases[] = {
      {{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB}, true},
      {{"DSP 44", 44, OrvDeviceType::DSPNFC}, false},
      {{"DSP 46 ZEPD AUX", 46, OrvDeviceType::DSPZEPD}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device.name);
    TestServices services;
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceFlows = standardDeviceFlows;
    auto app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, c.device}, {kArgCustomValues, IxaUsbDefaults()}});
    auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<UsbDeviceFlowsBinding*>("usbDeviceFlows") != nullptr, c.usbBinding);
  }
}

}  // namespace
}  // namespace ixa::ui::test
