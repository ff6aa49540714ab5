// The USB flows on Qt's event loop, through the command runner and the real libusb, against a
// simulated programmer: what the device manager screen runs when its buttons are pressed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/dsp_widgets_texts.h"
#include "flows/usb_device_flows.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "platform/qt_poster.h"
#include "platform/usb/usb_command_runner.h"
#include "platform/usb_sim/demo_configuration.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "usb_sim_fixture.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"

namespace ixa::sim {
namespace {

// Presses READ and WRITE on UsbDeviceFlows and pumps Qt's loop until the flow reports its end. The
// fixture wires the flow's callbacks to plain members: the password comes from `typed`, while
// toasts, loads and the final result are stored for the checks. Commands go out through the
// runner, and their results return to the Qt thread by way of `context`. A test therefore prepares
// the programmer, the registered model and any password first, then presses, then calls
// runUntilFinished(). One further test decodes the demo configuration without any USB.
constexpr std::int64_t kModel = kDemoModel;

class UsbDeviceFlowsSimTest : public UsbSimTest {
 protected:
  void SetUp() override {
    UsbSimTest::SetUp();
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    model = OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs with a null
    // model.
    ASSERT_TRUE(model);
    target = {kModel, model, std::make_shared<const CFG_versions>(CFG_versions::getFromJsonAsset()),
              std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset())};
    UsbFlowCallbacks callbacks;
    callbacks.askPassword = [this](PasswordPrompt, const std::string&,
                                   const UsbFlowCallbacks::PasswordAnswer& answer) {
      // The answer is given on a later pass of the loop, as from a real dialog, and not from
      // inside askPassword. `typed` is read only then, and `answer` is copied because the
      // reference may not last that long.
      QTimer::singleShot(0, &context, [this, answer] { answer(typed); });
    };
    callbacks.toast = [this](const UsbFlowToast& toast) { toasts.push_back(toast); };
    callbacks.busy = [](const std::optional<std::string>&) {};
    callbacks.loadDeviceUSB = [this](LoadDeviceUSB event) { loads.push_back(std::move(event)); };
    callbacks.finished = [this](const UsbFlowResult& r) { result = r; };
    flows = std::make_unique<UsbDeviceFlows>(usbCommandFn(runner, qtPoster(&context)), callbacks);
  }

  // Runs Qt's loop until the flow has ended (or 30 s passed).
  bool runUntilFinished() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!result && std::chrono::steady_clock::now() < deadline) {
      // Each pass is limited to 10 ms, so the result and the deadline are checked often even when
      // events keep coming.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return result.has_value();
  }

  std::shared_ptr<OrvDeviceDsp> model;
  UsbFlowTarget target;
  // Members are destroyed in reverse order: the flows go first, then the runner, which waits for
  // its commands, and `context` last of these. Results posted during that wait thus still have a
  // living receiver, so keep this order.
  QObject context;
  UsbCommandRunner runner;
  std::unique_ptr<UsbDeviceFlows> flows;
  std::optional<std::int64_t> typed;
  std::vector<UsbFlowToast> toasts;
  std::vector<LoadDeviceUSB> loads;
  std::optional<UsbFlowResult> result;
};

TEST_F(UsbDeviceFlowsSimTest, ReadOfTheDemoConfigurationWithItsPasswordLoadsIt) {
  SimulatedProgrammer programmer({.productId = kModel});
  const std::vector<std::uint8_t> demo = demoConfiguration();
  programmer.setMemory(demo);
  registerModel(kModel);
  typed = kDemoUserPassword;

  ASSERT_TRUE(flows->_FAB_read_usb(target));
  ASSERT_TRUE(runUntilFinished());

  EXPECT_EQ(result->outcome, UsbFlowOutcome::Finished) << result->detail;
  ASSERT_EQ(loads.size(), 1u);
  // Compares the length of the demo image only, so padding that a read may carry behind it does
  // not matter.
  EXPECT_TRUE(std::equal(demo.begin(), demo.end(), loads[0].buffer.begin()));
  EXPECT_EQ(toasts, (std::vector<UsbFlowToast>{{true, "OP FINISHED"}}));
}

TEST(DemoConfiguration, HoldsReleasesADeviceReports) {
  // This test does not use the fixture, so it has to set the asset root itself before loading any
  // JSON.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const std::vector<std::uint8_t> demo = demoConfiguration();
  const auto model = OrvDevice::getFromJsonAsset(
      "assets/configs/devs/" + std::to_string(kModel) + ".json", IxaUsbDefaults());
  ASSERT_TRUE(model);
  const auto plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  model->fromBufferToDevice(std::span<const std::uint8_t>(demo),
                            versions.getVersionFromName(model->cfgversion), plans);
  EXPECT_EQ(formatRelease(model->info.hw), "2.1");
  EXPECT_EQ(formatRelease(model->info.fw), "3.4");
  EXPECT_GE(model->info.fw, model->newLib.fwmin);
}

TEST_F(UsbDeviceFlowsSimTest, WritePutsTheEncodedModelIntoTheProgrammerByteForByte) {
  SimulatedProgrammer programmer({.productId = kModel});
  programmer.setMemory(demoConfiguration());
  registerModel(kModel);
  typed = kDemoUserPassword;
  // `target` shares this model, so the edit reaches the flow too. It must come before `expected`
  // is encoded, or the two images would differ.
  model->outputs.at(0).att.value = 17;
  // Encodes a copy, which leaves the model that the flow is about to write untouched.
  const std::vector<std::uint8_t> expected = OrvDeviceDsp(*model).encodeImage(
      target.cfgVersions->getVersionFromName(model->cfgversion), target.channelPlans->getPlan(0));

  ASSERT_TRUE(flows->_FAB_write_usb(target));
  ASSERT_TRUE(runUntilFinished());

  EXPECT_EQ(result->outcome, UsbFlowOutcome::Finished) << result->detail;
  EXPECT_EQ(programmer.memory(), expected);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].buffer, expected);
}

// A programmer that answers every packet 100 ms late: the read takes over two seconds, and the
// loop goes on serving timers and presses all the while.
TEST_F(UsbDeviceFlowsSimTest, EventLoopKeepsRunningDuringASlowRead) {
  SimulatedProgrammer programmer(
      {.productId = kModel, .packetDelay = std::chrono::milliseconds(100)});
  programmer.setMemory(demoConfiguration());
  registerModel(kModel);
  typed = kDemoUserPassword;
  int ticks = 0;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();
  // Kept optional to tell a press that was refused (false) from one that never happened (empty).
  std::optional<bool> pressAccepted;
  bool pressedBeforeTheEnd = false;
  // Ten packets at 100 ms each take at least a second, so a press at 300 ms falls well inside the
  // read. The timer is armed beforehand but fires only once the loop runs.
  QTimer::singleShot(300, &context, [&] {  // the user presses WRITE while READ runs
    pressAccepted = flows->_FAB_write_usb(target);
    pressedBeforeTheEnd = !result.has_value();
  });

  ASSERT_TRUE(flows->_FAB_read_usb(target));
  ASSERT_TRUE(runUntilFinished());

  EXPECT_EQ(result->outcome, UsbFlowOutcome::Finished) << result->detail;
  EXPECT_TRUE(pressedBeforeTheEnd);
  EXPECT_EQ(pressAccepted, std::optional<bool>(false));  // handled, and ignored while busy
  // 30 ticks stand for 600 ms of a running loop, which leaves room for late ones. A blocked loop
  // could not catch up afterwards, since Qt does not queue a timeout for each missed interval.
  EXPECT_GE(ticks, 30);  // about 50 in the read's one-second-plus, each 20 ms
}

TEST_F(UsbDeviceFlowsSimTest, UnplugDuringASlowReadEndsWithTheRedToastAndNoLoad) {
  auto programmer = std::make_unique<SimulatedProgrammer>(SimulatedProgrammerOptions{
      .productId = kModel, .packetDelay = std::chrono::milliseconds(100)});
  programmer->setMemory(demoConfiguration());
  registerModel(kModel);
  // At 350 ms only a few of the ten delayed packets can have passed, so the device disappears in
  // the middle of the read.
  QTimer::singleShot(350, &context, [&] { programmer->unplug(false); });

  ASSERT_TRUE(flows->_FAB_read_usb(target));
  ASSERT_TRUE(runUntilFinished());

  EXPECT_EQ(result->outcome, UsbFlowOutcome::ReadFailed) << result->detail;
  // The failure is shown once, and no partly read configuration is handed on for loading.
  EXPECT_EQ(toasts, (std::vector<UsbFlowToast>{{false, "UNKNOWN ERROR"}}));
  EXPECT_TRUE(loads.empty());
}

}  // namespace
}  // namespace ixa::sim
