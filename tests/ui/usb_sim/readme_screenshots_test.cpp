// The README's pictures of the USB flows, taken on the demo's configuration when
// IXA_SCREENSHOT_DIR names a folder (scripts/make_screenshots.sh sets it); skipped otherwise.
#include <unistd.h>

#include <QDir>
#include <QTest>
#include <QToolButton>

#include "navigation/route_generator.h"
#include "platform/usb/demo_launcher.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/usb_hotplug_notifier.h"
#include "platform/usb_sim/demo_configuration.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/screens/device_manager/device_flows_by_kind.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/device_manager/usb_device_flows_binding.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/title_bar.h"
#include "usb/usb_utils.h"

namespace ixa::ui::test {
namespace {

// Runs one read against a simulated programmer that holds the demo configuration and saves four
// window pictures on the way: busy, password pad, finished and drawer. The programmer is set up
// before the App starts, and the read goes through the real USB flows. Each picture waits for a
// state of the flow first, so the order of the steps is fixed.
TEST(ReadmeScreenshots, PasswordPadBusyIndicatorAndResult) {
  const QString dir = qEnvironmentVariable("IXA_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "set IXA_SCREENSHOT_DIR to take the pictures";
  QDir().mkpath(dir);
  std::vector<std::uint8_t> memory = sim::demoConfiguration();
  // Fills the rest of the programmer's memory with zeros, so that the image has its full size.
  memory.resize(sim::SimulatedProgrammer::kMemorySize, 0);
  // Slow enough to catch the busy indicator on the picture.
  sim::SimulatedProgrammer programmer({.productId = static_cast<std::uint16_t>(sim::kDemoModel),
                                       .packetDelay = std::chrono::milliseconds(150)});
  programmer.setMemory(memory);
  orvDeviceUsbList().clear();
  OrvUsbInitialize();

  TestServices services;
  AppContext context = services.context(IxaUsbDefaults());
  UsbHotplugNotifier notifier{UsbHotplugNotifier::Source::Polling, std::chrono::milliseconds(50)};
  context.hotplug = &notifier;
  context.enumerator = &libusbEnumerator();
  // Without this factory the context has no USB flows, and the binding looked up below would not
  // come from here.
  context.makeDeviceFlows = makeUsbDeviceFlows;
  auto app = makeApp(std::move(context));
  app->resize(900, 640);
  app->start(std::string(kRouteDeviceManager),
             {{kArgDevice, OrvDevice{"DSP 44 USB DAB", sim::kDemoModel, OrvDeviceType::DSPUSB}},
              {kArgCustomValues, IxaUsbDefaults()}});
  auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  ASSERT_TRUE(processUntil([&] { return screen->shownModel() != nullptr; }));
  auto* flows = screen->findChild<UsbDeviceFlowsBinding*>("usbDeviceFlows");
  ASSERT_NE(flows, nullptr);
  // An ASSERT in this lambda leaves only the lambda, so a failed save marks the test as failed but
  // the later pictures are still tried.
  const auto shoot = [&](const char* name) {
    QTest::qWait(350);  // let fades and the arc move
    ASSERT_TRUE(app->grab().save(dir + "/" + name));
  };

  screen->action(BottomBarAction::Read)->trigger();
  // Two sent packets show that the read is under way before the busy picture is taken.
  ASSERT_TRUE(processUntil([&] { return programmer.sent().size() >= 2; }));
  shoot("usb_read_busy.png");
  PasswordReqWidget* pad = nullptr;
  // The assignment inside the condition is intended: a pad that is found ends the wait and is kept
  // for typing.
  ASSERT_TRUE(processUntil([&] { return (pad = findVisible<PasswordReqWidget>(app.get())); }));
  // Stops one digit short to picture a partly filled pad. The third digit completes the entry, and
  // no button is pressed after it.
  QTest::keyClicks(pad->field(), "12");
  shoot("usb_password_pad.png");
  QTest::keyClicks(pad->field(), "3");
  ASSERT_TRUE(processUntil([&] { return !flows->running(); }));
  QTest::qWait(100);
  shoot("usb_read_done.png");

  QTest::qWait(2600);  // the toast has gone
  // The drawer as the demo shows it (the entry is only drawn, never clicked here).
  qputenv(demo::kDemoHostVariable, QByteArray::number(static_cast<qint64>(getpid())));
  QTest::mouseClick(screen->titleBar()->findChild<QToolButton*>("drawerButton"), Qt::LeftButton);
  shoot("demo_drawer.png");
  qunsetenv(demo::kDemoHostVariable);
  // Ends the App before the global device list is emptied, and while the notifier it points to
  // still exists.
  app.reset();
  orvDeviceUsbList().clear();
}

}  // namespace
}  // namespace ixa::ui::test
