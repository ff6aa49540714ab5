// READ, WRITE and PSW on the device manager screen, end to end: the real libusb against a
// simulated programmer, the screen's buttons, password pad, toasts and busy indicator.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "platform/usb/libusb_enumerator.h"
#include "platform/usb/usb_hotplug_notifier.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/screens/device_editor/detail_page.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_flows_by_kind.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/device_manager/usb_device_flows_binding.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/busy_indicator.h"
#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"
#include "usb/usb_utils.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"

namespace ixa::ui::test {
namespace {

// Runs the screen's flows through a simulated programmer and checks both ends of the wire. open()
// encodes a Held into an image, stores it in the programmer, builds the app and opens the screen,
// so each test calls it before any other helper. A test then triggers an action, answers the
// preview or the pad, and takes the outcome with waitForEnd(), which reads the spy on
// flowFinished. Afterwards it compares toasts, the shown model and the programmer's memory.
// Helpers look dialogs up afresh because the flows open and close them.
constexpr std::int64_t kPid = 4410;
const OrvDevice kDevice{"DSP 44 USB DAB", kPid, OrvDeviceType::DSPUSB};

// What a device holds, as the installer left it.
struct Held {
  // Zero means the device has no user password: READ and WRITE then run without showing the pad.
  std::int64_t userPassword = 0;
  // Accepted for a READ in place of the user password, as the case typing 456 against a user
  // password of 123 shows.
  std::int64_t globalPassword = 456;
  std::int64_t uhfAttenuation = 4;  // inputs[1]
  std::int64_t serial = 1207;
};

// Parses the description with the same custom values that open() hands to the screen, so the
// encoded image and the opened screen start from the same model definition.
std::shared_ptr<OrvDeviceDsp> describedModel() {
  auto model = OrvDevice::getFromJsonAsset("assets/configs/devs/" + std::to_string(kPid) + ".json",
                                           IxaUsbDefaults());
  EXPECT_NE(model, nullptr);
  return model;
}

// Finds the memory layout named by the model's cfgversion. The table is static, so the asset is
// read once and the returned reference stays valid for tests that keep it.
const cfg_version& layoutOf(const OrvDeviceDsp& model) {
  static const CFG_versions versions = CFG_versions::getFromJsonAsset();
  return versions.getVersionFromName(model.cfgversion);
}

// The image of a device holding `held`, built from the shipped description, padded to the
// programmer's memory.
std::vector<std::uint8_t> imageOf(const Held& held) {
  auto model = describedModel();
  model->info.psw_usr = held.userPassword;
  model->info.psw_gbl = held.globalPassword;
  model->info.serial = held.serial;
  model->inputs.at(1).att.value = held.uhfAttenuation;
  static const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
  // The encoder needs both the layout and the channel plan the model itself selects; another plan
  // could give the same channel indices a different meaning.
  std::vector<std::uint8_t> image =
      model->encodeImage(layoutOf(*model), plans.getPlan(model->extras.plans.value));
  // Everything after the encoded bytes becomes zero, so the simulator starts from a fully defined
  // memory.
  image.resize(sim::SimulatedProgrammer::kMemorySize, 0);
  return image;
}

// The layout's end is the last address that belongs to it, hence the added one: an end of 99 would
// mean 100 bytes.
std::size_t imageSize() { return static_cast<std::size_t>(layoutOf(*describedModel()).end) + 1; }

// Cuts a memory dump to the part the layout describes, so that comparisons ignore the padding
// behind it.
std::vector<std::uint8_t> head(const std::vector<std::uint8_t>& memory) {
  return {memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(imageSize())};
}

class UsbFlowsSimTest : public testing::Test {
 protected:
  // The app goes first, while the programmer and notifier it uses still exist. The password test
  // also calls this inside its loop, and googletest calls it once more at the end, so it must bear
  // being run twice.
  void TearDown() override {
    app.reset();
    orvDeviceUsbList().clear();
  }

  // Plugs a programmer holding `held`, then opens the device's screen and waits for its model.
  // With `unplugged`, the programmer is pulled out before the program looks at the bus.
  // With `pushed`, the screen is opened from the catalogue, so that it can be left.
  void open(const Held& held, sim::SimulatedProgrammerOptions options = {}, bool unplugged = false,
            bool pushed = false) {
    // The simulator answers under the product id that equals the model number, 4410, the same
    // number that selects the JSON description.
    options.productId = static_cast<std::uint16_t>(kPid);
    programmer = std::make_unique<sim::SimulatedProgrammer>(options);
    programmer->setMemory(imageOf(held));
    if (unplugged) programmer->unplug();
    // The list is global and outlives the fixture, so entries from an earlier test are dropped
    // before USB is initialised.
    orvDeviceUsbList().clear();
    OrvUsbInitialize();
    AppContext context = services.context(IxaUsbDefaults());
    // The app keeps only a pointer here; notifier is declared before app in the fixture and is
    // therefore destroyed after it.
    context.hotplug = &notifier;
    context.enumerator = &libusbEnumerator();
    context.makeDeviceFlows = makeUsbDeviceFlows;
    if (withEditor) context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    const RouteArgs args{{kArgDevice, kDevice}, {kArgCustomValues, IxaUsbDefaults()}};
    // A pushed screen has the start page beneath it and can be popped. Otherwise the device screen
    // is itself the route the app starts on.
    if (pushed) {
      app->start();
      app->navigator().push(std::string(kRouteDeviceManager), args);
    } else {
      app->start(std::string(kRouteDeviceManager), args);
    }
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    ASSERT_NE(screen, nullptr);
    // The model arrives after the screen is built, so the event loop has to run before a test may
    // use shownModel().
    ASSERT_TRUE(processUntil([&] { return screen->shownModel() != nullptr; }));
    flows = screen->findChild<UsbDeviceFlowsBinding*>("usbDeviceFlows");
    ASSERT_NE(flows, nullptr);
    // A new spy for each open() starts empty, so outcomes from an earlier app in the same test are
    // not counted.
    finished = std::make_unique<QSignalSpy>(flows, &UsbDeviceFlowsBinding::flowFinished);
  }

  void press(BottomBarAction action) { screen->action(action)->trigger(); }

  // The write preview WRITE shows first, once it is open.
  OverlayDialog* preview() {
    // The lambda stores its last lookup here, so the dialog that ended the wait is the one
    // returned. After a timeout it is null with a failure recorded, and callers check for that.
    OverlayDialog* dialog = nullptr;
    EXPECT_TRUE(processUntil(
        [&] { return (dialog = findVisible<OverlayDialog>(app.get(), "differencesAlert")); }))
        << "no write preview";
    return dialog;
  }
  // Returns all the preview's lines, so comparing against a whole list also catches a difference
  // that should not be there.
  static QStringList linesOf(OverlayDialog* dialog) {
    QStringList lines;
    for (QLabel* line : dialog->findChildren<QLabel*>("differenceLine")) lines << line->text();
    return lines;
  }
  // WRITE, gone on with from its preview.
  void write() {
    // Returns as soon as the preview is accepted. The flow is still running then, and a device
    // with a user password will ask for it next.
    press(BottomBarAction::Write);
    OverlayDialog* dialog = preview();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
  }

  PasswordReqWidget* pad() { return findVisible<PasswordReqWidget>(app.get()); }

  // Types `digits` on the password pad once it shows.
  void answerPad(const QString& digits) {
    ASSERT_TRUE(processUntil([&] { return pad() != nullptr; })) << "no password pad";
    // No Enter follows the digits, so the flow goes on only if the pad takes a complete entry by
    // itself. Every password typed in these tests has three digits.
    QTest::keyClicks(pad()->field(), digits);
  }

  // PSW asks for a yes before its first pad, so this comes before the answerPad() calls.
  void confirmPasswordChange() {
    QPushButton* yes = nullptr;
    ASSERT_TRUE(
        processUntil([&] { return (yes = findVisible<QPushButton>(app.get(), "yesButton")); }));
    QTest::mouseClick(yes, Qt::LeftButton);
  }

  UsbFlowOutcome waitForEnd(int timeoutMs = 15000) {
    // Removing the outcome from the spy lets a later isEmpty() check tell whether another flow has
    // ended. On a timeout the result is Cancelled, but the failed expectation still marks the
    // test, so a test expecting Cancelled cannot pass that way.
    EXPECT_TRUE(processUntil([&] { return !finished->isEmpty(); }, timeoutMs))
        << "flow never ended";
    return finished->isEmpty() ? UsbFlowOutcome::Cancelled
                               : finished->takeFirst().at(0).value<UsbFlowOutcome>();
  }

  QStringList toasts() const {
    QStringList texts;
    for (QLabel* label : app->findChildren<QLabel*>("toastText")) {
      // Toast labels that exist but are hidden are left out, so only what the user can see counts.
      if (label->isVisible()) texts << label->text();
    }
    return texts;
  }

  // Read once inside open(), so a test sets it before that call.
  bool withEditor = false;  // the device editor as the screen's body
  // Polls every 50 ms, so the tests do not depend on hotplug events from the system.
  UsbHotplugNotifier notifier{UsbHotplugNotifier::Source::Polling, std::chrono::milliseconds(50)};
  TestServices services;
  std::unique_ptr<sim::SimulatedProgrammer> programmer;
  std::unique_ptr<App> app;
  // Owned by app, like flows: both pointers are good only from open() until app is reset.
  DeviceManagerScreen* screen = nullptr;
  UsbDeviceFlowsBinding* flows = nullptr;
  std::unique_ptr<QSignalSpy> finished;
};

TEST_F(UsbFlowsSimTest, ReadOfAnUnprotectedDeviceLoadsItsValuesWithoutAPassword) {
  // 6 and 4242 differ from the defaults in Held, so finding them in the model shows they came from
  // this programmer.
  open({.userPassword = 0, .uhfAttenuation = 6, .serial = 4242});
  const auto before = screen->shownModel();

  press(BottomBarAction::Read);
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::Finished);

  // The comparison is by pointer: a successful READ puts a new model in place, which may happen
  // only after the flow has reported its end.
  EXPECT_TRUE(processUntil([&] { return screen->shownModel() != before; }));
  EXPECT_EQ(screen->shownModel()->info.serial, 4242);
  EXPECT_EQ(screen->shownModel()->inputs.at(1).att.value, 6);
  EXPECT_EQ(pad(), nullptr);
  EXPECT_TRUE(toasts().contains("OP FINISHED"));
  EXPECT_FALSE(flows->busyIndicator()->running());
}

TEST_F(UsbFlowsSimTest, ReadKeepsTheEditorListWhereTheUserScrolledIt) {
  withEditor = true;
  open({.userPassword = 0, .serial = 4343});
  // Looks the body up on each call, because READ replaces the editor and an older pointer would
  // dangle.
  const auto frameOf = [this] { return qobject_cast<DeviceDspManager*>(screen->body()); };
  ASSERT_TRUE(processUntil([&] { return frameOf() != nullptr; }));
  QScrollBar* bar = frameOf()->list()->verticalScrollBar();
  // A range above 400 puts two thirds of it well away from both ends: a maximum of 600 gives 400.
  // A list that jumped to the top or bottom would then be noticed.
  ASSERT_TRUE(processUntil([&] { return bar->maximum() > 400; }));
  bar->setValue(bar->maximum() * 2 / 3);
  const int scrolled = bar->value();
  // Turns null when the old editor is deleted, which proves the list was rebuilt and its position
  // carried over, not merely left alone.
  const QPointer<DeviceDspManager> before = frameOf();

  press(BottomBarAction::Read);
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::Finished);
  ASSERT_TRUE(processUntil([&] { return before.isNull() && frameOf() != nullptr; }));
  EXPECT_EQ(screen->shownModel()->info.serial, 4343);
  // The new list needs its layout before it can scroll that far, so the position is awaited and
  // not read once.
  EXPECT_TRUE(processUntil([&] {
    return frameOf()->list()->verticalScrollBar()->value() == scrolled;
  })) << frameOf()->list()->verticalScrollBar()->value()
      << " instead of " << scrolled;
}

TEST_F(UsbFlowsSimTest, ReadOfAProtectedDeviceNeedsTheUserOrTheGlobalPassword) {
  struct Case {
    const char* typed;
    bool loads;
    const char* toast;
  };
  // 999 matches neither password, 123 is the user's and 456 the global one.
  for (const Case& c : {Case{"999", false, "Wrong Password!"}, Case{"123", true, "OP FINISHED"},
                        Case{"456", true, "OP FINISHED"}}) {
    SCOPED_TRACE(c.typed);
    open({.userPassword = 123, .globalPassword = 456, .serial = 5150});
    const auto before = screen->shownModel();
    // Copied as a number because before points to the model itself; a serial changed in place
    // would otherwise go unseen.
    const std::int64_t serialBefore = before->info.serial;
    CapturedLog log;

    press(BottomBarAction::Read);
    answerPad(c.typed);
    EXPECT_EQ(waitForEnd(), c.loads ? UsbFlowOutcome::Finished : UsbFlowOutcome::WrongPassword);
    EXPECT_TRUE(toasts().contains(c.toast));
    if (c.loads) {
      ASSERT_TRUE(processUntil([&] { return screen->shownModel() != before; }));
      EXPECT_EQ(screen->shownModel()->info.serial, 5150);
    } else {
      // That nothing happens cannot be awaited, so a late model change gets 100 ms to show up.
      QTest::qWait(100);
      EXPECT_EQ(screen->shownModel(), before);
      EXPECT_EQ(before->info.serial, serialBefore);
    }
    EXPECT_FALSE(log.contains(c.typed)) << "the password reached the log";
    // Closes this case's app before the next open() replaces the programmer underneath it.
    TearDown();
  }
}

TEST_F(UsbFlowsSimTest, EditThenWritePutsTheEncodedImageIntoTheProgrammerAndShowsIt) {
  open({.userPassword = 123, .uhfAttenuation = 4});
  const auto edited = screen->shownModel();
  // The screen opened from the description and has not read the device. These three fields are set
  // to what the device holds, so that the written image differs from it only in the attenuation.
  edited->info.psw_usr = 123;  // the model as read; the edit is the attenuation
  edited->info.psw_gbl = 456;
  edited->info.serial = 1207;
  edited->inputs.at(1).att.value = 10;

  write();
  answerPad("123");
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::Finished);

  // The expected image takes global password 456 and serial 1207 from the defaults in Held,
  // matching the values set above.
  EXPECT_EQ(head(programmer->memory()), head(imageOf({.userPassword = 123, .uhfAttenuation = 10})));
  EXPECT_TRUE(toasts().contains("OP FINISHED"));
  // A finished WRITE replaces the shown model too, and the new one must carry the edited
  // attenuation.
  ASSERT_TRUE(processUntil([&] { return screen->shownModel() != edited; }));
  EXPECT_EQ(screen->shownModel()->inputs.at(1).att.value, 10);
}

TEST_F(UsbFlowsSimTest, WriteWithoutTheFinalAcknowledgementShowsTheRedToastAndKeepsTheEdits) {
  // The programmer withholds the acknowledgement that closes a write, so the flow cannot know that
  // the data was stored and must report a failure.
  open({.userPassword = 0, .uhfAttenuation = 4}, {.finalAck = false});
  const auto edited = screen->shownModel();
  edited->inputs.at(1).att.value = 10;

  write();
  EXPECT_TRUE(processUntil([&] { return flows->busyIndicator()->text() == "WRITING DEVICE"; }));
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::WriteFailed);

  EXPECT_TRUE(toasts().contains("SOMETHING GONE WRONG"));
  EXPECT_FALSE(toasts().contains("OP FINISHED"));
  QTest::qWait(100);
  // The same model object stays on screen with its 10, so the user can try again without repeating
  // the edit.
  EXPECT_EQ(screen->shownModel(), edited);
  EXPECT_EQ(edited->inputs.at(1).att.value, 10);
  EXPECT_TRUE(screen->body()->isEnabled());
}

TEST_F(UsbFlowsSimTest, PasswordChangeAbove255StoresLowByteThenHighByte) {
  open({.userPassword = 123});
  const cfg_version& layout = layoutOf(*screen->shownModel());
  // The password occupies two addresses, low byte first. One byte would end at 255.
  ASSERT_EQ(layout.pswUser.size(), 2u);

  press(BottomBarAction::Password);
  confirmPasswordChange();
  // The pads come in a fixed order: the current password, the new one, then the new one again.
  answerPad("123");  // the current one
  answerPad("300");  // 0x012C
  answerPad("300");  // once more
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::Finished);

  const auto memory = programmer->memory();
  // 300 is 0x012C, so 0x2C (44) goes to the first address and 0x01 to the second; 1 * 256 + 44
  // gives 300 again.
  EXPECT_EQ(memory.at(static_cast<std::size_t>(layout.pswUser[0])), 0x2C);
  EXPECT_EQ(memory.at(static_cast<std::size_t>(layout.pswUser[1])), 0x01);
  EXPECT_EQ(layout.getUserPsw(memory), 300);
  EXPECT_TRUE(toasts().contains("OP FINISHED"));
}

TEST_F(UsbFlowsSimTest, LeavingThePasswordPadIsACancelThatSaysNothing) {
  open({.userPassword = 123, .serial = 5150});
  const auto before = screen->shownModel();
  press(BottomBarAction::Read);
  ASSERT_TRUE(processUntil([&] { return pad() != nullptr; }));
  QTest::keyClick(pad()->field(), Qt::Key_Escape);
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::Cancelled);
  // Leaves time for a late toast or model change before checking that there was none.
  QTest::qWait(100);
  EXPECT_FALSE(toasts().contains("Wrong Password!"));
  EXPECT_EQ(screen->shownModel(), before);
  EXPECT_TRUE(screen->body()->isEnabled());
}

TEST_F(UsbFlowsSimTest, ANewPasswordTypedDifferentlyTwiceWritesNothingAndSaysSo) {
  open({.userPassword = 123});
  const auto memoryBefore = programmer->memory();
  press(BottomBarAction::Password);
  confirmPasswordChange();
  answerPad("123");
  answerPad("300");
  // 310 against 300: the repeat differs, so the flow ends before writing, and the whole memory is
  // compared to prove it.
  answerPad("310");
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::PasswordMismatch);
  EXPECT_TRUE(toasts().contains("The two passwords differ: nothing was changed"));
  EXPECT_EQ(programmer->memory(), memoryBefore);
}

TEST_F(UsbFlowsSimTest, ReadWithTheProgrammerUnpluggedSaysNotConnectedAndSendsNothing) {
  open({}, {}, /*unplugged=*/true);
  const auto before = screen->shownModel();

  press(BottomBarAction::Read);
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::NotConnected);

  EXPECT_TRUE(toasts().contains("NOT CONNECTED"));
  // Not one packet arrived, so the missing programmer was noticed before any command went out.
  EXPECT_TRUE(programmer->received().empty());
  EXPECT_EQ(screen->shownModel(), before);
}

TEST_F(UsbFlowsSimTest, UnpluggingDuringASlowReadEndsWithTheRedToastAndTheModelAsItWas) {
  // Delaying packets by 100 ms stretches the transfer enough to pull the plug in the middle of it.
  open({.uhfAttenuation = 6}, {.packetDelay = std::chrono::milliseconds(100)});
  const auto before = screen->shownModel();
  const std::int64_t attenuationBefore = before->inputs.at(1).att.value;

  press(BottomBarAction::Read);
  // With two packets already sent, the read has begun and part of the data is on its way. A model
  // filled in piece by piece would show up in the checks below.
  ASSERT_TRUE(processUntil([&] { return programmer->sent().size() >= 2; }));
  EXPECT_EQ(flows->busyIndicator()->text(), "READING DEVICE");
  programmer->unplug(false);
  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::ReadFailed);

  EXPECT_TRUE(toasts().contains("UNKNOWN ERROR"));
  QTest::qWait(100);
  EXPECT_EQ(screen->shownModel(), before);
  EXPECT_EQ(before->inputs.at(1).att.value, attenuationBefore);
  EXPECT_FALSE(flows->busyIndicator()->running());
}

TEST_F(UsbFlowsSimTest, TheWindowKeepsWorkingDuringASlowReadAndASecondReadIsIgnored) {
  open({}, {.packetDelay = std::chrono::milliseconds(100)});
  int ticks = 0;
  QTimer timer;
  // The timer runs on the window's own event loop, so its ticks stop if the transfer blocks that
  // thread.
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();

  CapturedLog log;
  press(BottomBarAction::Read);
  ASSERT_TRUE(processUntil([&] { return !programmer->sent().empty(); }));
  EXPECT_TRUE(flows->busyIndicator()->running());
  const int ticksAtStart = ticks;
  QTest::mouseClick(screen->findChild<QToolButton*>("manualButton"), Qt::LeftButton);
  // Comes while the first READ is still transferring and must be dropped, not queued for later.
  press(BottomBarAction::Read);
  ASSERT_TRUE(processUntil([&] { return programmer->sent().size() >= 4; }));

  // All of this happened while the transfer was still running.
  EXPECT_TRUE(flows->running());
  EXPECT_FALSE(screen->body()->isEnabled()) << "the device could be edited under a transfer";
  // Going from the first packet to the fourth takes roughly 300 ms, which is about 30 ticks at 10
  // ms. Asking for 10 leaves room for a slow machine.
  EXPECT_GE(ticks - ticksAtStart, 10);
  EXPECT_TRUE(log.contains("_lmanual=")) << "the manual button's press was not handled";

  EXPECT_EQ(waitForEnd(), UsbFlowOutcome::Finished);
  QTest::qWait(200);
  // waitForEnd() has already taken the first outcome, so anything left here would come from a
  // second flow.
  EXPECT_TRUE(finished->isEmpty()) << "the second READ started a flow";
  const auto received = programmer->received();
  ASSERT_FALSE(received.empty());
  // The first packet received is the read command, so finding an equal packet again would mean a
  // second READ reached the device.
  EXPECT_EQ(std::count(received.begin(), received.end(), received.front()), 1)
      << "the read command was sent twice";
}

TEST_F(UsbFlowsSimTest, LeavingTheScreenWhileThePadAsksTakesThePadAwayAndWritesNothing) {
  // Opened from the catalogue, because pop() below needs a page to go back to.
  open({.userPassword = 123}, {}, false, /*pushed=*/true);
  const auto memory = programmer->memory();
  write();
  ASSERT_TRUE(processUntil([&] { return pad() != nullptr; }));
  // Turns null once the pad is deleted, so the wait below needs no lookup through a screen that is
  // gone.
  QPointer<PasswordReqWidget> leftPad = pad();

  ASSERT_TRUE(app->navigator().pop());
  EXPECT_TRUE(processUntil([&] { return leftPad == nullptr; }));
  // A write that went on without its screen would have this long to reach the memory.
  QTest::qWait(200);
  EXPECT_EQ(programmer->memory(), memory);
}

TEST_F(UsbFlowsSimTest, WriteFirstPreviewsItsChangesAgainstWhatWasReadAndCancelSendsNothing) {
  withEditor = true;
  open({.userPassword = 0, .uhfAttenuation = 4});
  // Cancels a preview and proves that nothing followed. Packet count and memory are taken just
  // before the click, because READ and WRITE earlier in the same test have already sent packets.
  const auto cancel = [&](OverlayDialog* dialog) {
    const auto memory = programmer->memory();
    const std::size_t sent = programmer->received().size();
    QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_TRUE(finished->isEmpty()) << "a cancelled write started a flow";
    EXPECT_EQ(programmer->received().size(), sent);
    EXPECT_EQ(programmer->memory(), memory);
  };

  // Not read since the screen opened: unknown, and still both buttons.
  press(BottomBarAction::Write);
  OverlayDialog* unknown = preview();
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(linesOf(unknown), QStringList{"The device's current content is unknown: read it first "
                                          "to see the changes"});
  ASSERT_NE(unknown->findChild<QPushButton*>("acceptButton"), nullptr);
  cancel(unknown);

  const auto opened = screen->shownModel();
  press(BottomBarAction::Read);
  ASSERT_EQ(waitForEnd(), UsbFlowOutcome::Finished);
  // Both the new model and its rebuilt editor must be there before the panels are searched.
  ASSERT_TRUE(processUntil([&] {
    return screen->shownModel() != opened && qobject_cast<DeviceDspManager*>(screen->body());
  }));

  // One edit with the keys: OUT 1's slope one step down.
  auto* frame = qobject_cast<DeviceDspManager*>(screen->body());
  // The panels are told apart by their shown title; the click opens the editor page for OUT 1.
  for (auto* panel : frame->findChildren<OutputDspWidget*>()) {
    if (panel->shown().title == "OUT 1") QTest::mouseClick(panel, Qt::LeftButton);
  }
  auto* slider = app->navigator().top()->findChild<QWidget*>("slopeCard")->findChild<SettingSlider*>();
  ASSERT_NE(slider, nullptr);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Right);
  QTest::mouseClick(app->navigator().top()->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
  // Confirming closes the editor page, and only then is the device screen on top again for the
  // next WRITE.
  ASSERT_TRUE(processUntil([&] { return app->navigator().top() == screen; }));

  press(BottomBarAction::Write);
  OverlayDialog* changes = preview();
  ASSERT_NE(changes, nullptr);
  // Exactly one line: the values that were read and left alone must compare equal, or they would
  // be listed as well.
  EXPECT_EQ(linesOf(changes), QStringList{"OUT 1 SLOPE: -0dB → -1dB"});
  cancel(changes);

  // Written, the device holds the shown configuration.
  write();
  ASSERT_EQ(waitForEnd(), UsbFlowOutcome::Finished);
  QTest::qWait(100);
  press(BottomBarAction::Write);
  OverlayDialog* same = preview();
  ASSERT_NE(same, nullptr);
  // No READ came in between, so the successful write itself must have become the new basis for
  // comparison.
  EXPECT_EQ(linesOf(same), QStringList{"The device already holds this configuration"});
  cancel(same);
}

}  // namespace
}  // namespace ixa::ui::test
