// A device manager screen gets the flows of its device's kind; kinds without flows only log.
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
    std::vector<OrvDeviceType> built;
    bool usbBinding;
  } cases[] = {
      {{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB}, {OrvDeviceType::DSPUSB}, true},
      {{"DSP 44", 44, OrvDeviceType::DSPNFC}, {OrvDeviceType::DSPNFC}, false},
      {{"DSP 46 ZEPD AUX", 46, OrvDeviceType::DSPZEPD}, {}, false},  // no entry: log only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device.name);
    std::vector<OrvDeviceType> built;
    const auto recording = [&built](OrvDeviceType kind, bool usb) -> DeviceFlowsFactory {
      return [&built, kind, usb](DeviceManagerScreen& screen) -> std::unique_ptr<DeviceFlows> {
        built.push_back(kind);
        if (usb) return makeUsbDeviceFlows(screen);
        return std::make_unique<LogOnlyDeviceFlows>(screen);
      };
    };
    TestServices services;
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceFlows =
        deviceFlowsByKind({{OrvDeviceType::DSPUSB, recording(OrvDeviceType::DSPUSB, true)},
                           {OrvDeviceType::DSPNFC, recording(OrvDeviceType::DSPNFC, false)}});
    auto app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, c.device}, {kArgCustomValues, IxaUsbDefaults()}});
    auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(built, c.built);
    EXPECT_EQ(screen->findChild<UsbDeviceFlowsBinding*>("usbDeviceFlows") != nullptr, c.usbBinding);
  }
}

}  // namespace
}  // namespace ixa::ui::test
