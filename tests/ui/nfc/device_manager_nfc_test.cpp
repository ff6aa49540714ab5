// NFC read, write and password flows of the device manager, end to end: the real screen, its NFC
// machine and dialogs, over a simulated reader holding a simulated device.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "codec/device_plan.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "nfc/sim/nfc_sim_model.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "platform/qt_post_delayed.h"
#include "platform/qt_poster.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_flows_by_kind.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"

namespace ixa::ui::test {
namespace {

const OrvDevice kDsp44{"DSP 44", 44, OrvDeviceType::DSPNFC};
constexpr std::int64_t kUserPassword = 123;

class DeviceManagerNfcTest : public testing::Test {
 protected:
  void SetUp() override {
    AppContext context = services.context(DummyDefaults());
    context.nfcTagAccess = reader;
    context.makeDeviceFlows = standardDeviceFlows;
    if (withEditor) context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, kDsp44}, {kArgCustomValues, DummyDefaults()}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    ASSERT_TRUE(processUntil([this] { return screen->settled() && screen->shownModel(); }));
    ASSERT_TRUE(processUntil([this] { return idle(); }));
    device = simulatedDeviceOf(44, DummyDefaults());
    ASSERT_NE(device, nullptr);
  }

  bool idle() const { return screen->nfcBloc().state().is<NfcState_Idle>(); }
  const cfg_version& layout() const {
    return screen->cfgVersions()->requireVersion(screen->shownModel()->cfgversion);
  }
  std::vector<std::uint8_t> imageOf(const OrvDeviceDsp& model) const {
    OrvDeviceDsp copy = model;
    return copy.encodeImage(layout(), *currentPlan(copy, screen->channelPlans().get()));
  }
  // The shown model with the first output's attenuation at `att`, as an image.
  std::vector<std::uint8_t> imageWithAttenuation(std::int64_t att) const {
    OrvDeviceDsp copy = *screen->shownModel();
    copy.outputs.at(0).att.value = att;
    return imageOf(copy);
  }
  // The device takes `image` in, keeping its own releases.
  void deviceHolds(const std::vector<std::uint8_t>& image) {
    const auto hw = device->image().at(layout().relHW);
    const auto fw = device->image().at(layout().relFW);
    ASSERT_TRUE(device->applyImage(image));
    device->setReleases(hw, fw);
  }
  std::int64_t shownAttenuation() const { return screen->shownModel()->outputs.at(0).att.value; }

  template <typename W>
  W* shown(const char* name = nullptr) const {
    return findVisible<W>(app.get(), name ? QString::fromLatin1(name) : QString());
  }
  bool waitShowsPicture() const {
    auto* wait = shown<WaitAlert>();
    return wait != nullptr && wait->findChild<QLabel*>("waitPicture") != nullptr;
  }
  bool waitTitled(const std::string& title) const {
    auto* wait = shown<WaitAlert>();
    if (wait == nullptr) return false;
    for (auto* label : wait->findChildren<QLabel*>()) {
      if (label->text().toStdString() == title) return true;
    }
    return false;
  }
  // Types `digits` into the password pad once it shows.
  void typePassword(const char* digits) {
    ASSERT_TRUE(processUntil([this] { return shown<PasswordReqWidget>() != nullptr; }));
    QTest::keyClicks(shown<PasswordReqWidget>()->field(), QString::fromLatin1(digits));
  }
  // Starts `action` and holds the device to the reader once the approach dialog shows.
  void startAndHold(NfcAction action) {
    screen->dispatchNfc(action);
    if (action == NfcAction::Write) {
      // A write first shows what it changes on the device; its lines are kept for the test.
      OverlayDialog* preview = nullptr;
      ASSERT_TRUE(processUntil([&] { return (preview = shown<OverlayDialog>("differencesAlert")); }));
      previewLines.clear();
      for (const QLabel* line : preview->findChildren<QLabel*>("differenceLine")) {
        previewLines << line->text();
      }
      QTest::mouseClick(preview->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
    }
    ASSERT_TRUE(processUntil([this] { return waitTitled(t().stayclosetodevice()); }));
    EXPECT_TRUE(waitShowsPicture());
    reader->present(device);
  }

  QStringList toasts() const {
    QStringList texts;
    for (QLabel* label : app->findChildren<QLabel*>("toastText")) {
      if (label->isVisible()) texts << label->text();
    }
    return texts;
  }
  // An edit of the shown model as the editor makes it: the value and the title's mark.
  void editUnsaved(std::int64_t att) {
    screen->shownModel()->outputs.at(0).att.value = att;
    app->setWindowModified(true);
  }

  bool withEditor = false;
  QStringList previewLines;  // of the last write started
  CapturedLog log;
  TestServices services;
  std::shared_ptr<SimulatedNfcReader> reader = std::make_shared<SimulatedNfcReader>(
      qtPoster(QCoreApplication::instance()), qtPostDelayed(QCoreApplication::instance()));
  std::shared_ptr<SimulatedNfcDevice> device;
  std::unique_ptr<App> app;
  DeviceManagerScreen* screen = nullptr;
};

TEST_F(DeviceManagerNfcTest, ReadShowsWhatTheDeviceHolds) {
  deviceHolds(imageWithAttenuation(7));
  startAndHold(NfcAction::Read);
  ASSERT_TRUE(processUntil([this] { return shownAttenuation() == 7; }));
  EXPECT_TRUE(processUntil([this] { return idle() && shown<WaitAlert>() == nullptr; }));
  EXPECT_TRUE(reader->writes().empty());
}

TEST_F(DeviceManagerNfcTest, ReadOfAProtectedDeviceAsksItsPassword) {
  deviceHolds(imageWithAttenuation(7));
  device->setUserPassword(kUserPassword);
  // A wrong number: nothing is loaded and the machine goes back to idle.
  startAndHold(NfcAction::Read);
  typePassword("999");
  ASSERT_TRUE(processUntil([this] { return idle(); }));
  EXPECT_TRUE(log.contains("_checkPassword = false"));
  EXPECT_EQ(shownAttenuation(), 0);
  EXPECT_EQ(shown<WaitAlert>(), nullptr);
  // The user password opens it.
  reader->takeAway();
  startAndHold(NfcAction::Read);
  typePassword("123");
  EXPECT_TRUE(processUntil([this] { return shownAttenuation() == 7; }));
}

TEST_F(DeviceManagerNfcTest, WriteReachesTheDeviceAndLogsItsTimes) {
  screen->shownModel()->outputs.at(0).att.value = 9;
  const std::vector<std::uint8_t> expected = imageOf(*screen->shownModel());
  startAndHold(NfcAction::Write);
  // Nothing was read from the device yet: the preview cannot tell the changes.
  EXPECT_EQ(previewLines, QStringList{QString::fromStdString(t().preview_unknown())});
  // The write lands, then the acknowledgement pause ends the operation.
  ASSERT_TRUE(processUntil([this, &expected] { return device->image() == expected; }));
  ASSERT_TRUE(processUntil([this] { return log.contains("TIME TOTAL="); }, 8000));
  EXPECT_TRUE(log.contains("TIME: Request="));
  EXPECT_TRUE(processUntil([this] { return idle() && shown<WaitAlert>() == nullptr; }));
  EXPECT_EQ(shown<OverlayDialog>("showAlert"), nullptr);
}

TEST_F(DeviceManagerNfcTest, WriteToAProtectedDeviceWaitsForItsPassword) {
  device->setUserPassword(kUserPassword);
  screen->shownModel()->outputs.at(0).att.value = 5;
  const std::vector<std::uint8_t> before = device->image();
  const std::vector<std::uint8_t> expected = imageOf(*screen->shownModel());
  startAndHold(NfcAction::Write);
  // Nothing is written before the password is accepted.
  ASSERT_TRUE(processUntil([this] { return shown<PasswordReqWidget>() != nullptr; }));
  EXPECT_EQ(device->image(), before);
  EXPECT_TRUE(reader->writes().empty());
  typePassword("123");
  // The held-back write runs in a new session, with the approach dialog again.
  ASSERT_TRUE(processUntil([this] { return reader->writes().size() == 1; }));
  EXPECT_EQ(device->image(), expected);
  ASSERT_TRUE(processUntil([this] { return log.contains("TIME TOTAL="); }, 8000));
  EXPECT_TRUE(processUntil([this] { return idle(); }));
}

TEST_F(DeviceManagerNfcTest, TheWindowAnswersDuringTheAcknowledgementPause) {
  screen->shownModel()->outputs.at(0).att.value = 3;
  startAndHold(NfcAction::Write);
  ASSERT_TRUE(processUntil([this] { return reader->writes().size() == 1; }));
  const std::size_t reads = reader->reads().size();
  // Well inside the 3-second pause the cancel button is handled and the operation ends.
  auto* cancel = shown<QPushButton>("waitCancelButton");
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(processUntil([this] { return shown<OverlayDialog>("showAlert") != nullptr; }, 1000));
  EXPECT_TRUE(processUntil([this] { return idle(); }, 1000));
  // Once the pause is over, nothing more reaches the tag.
  QTest::qWait(3500);
  EXPECT_EQ(reader->reads().size(), reads);
  EXPECT_EQ(reader->writes().size(), 1U);
}

// PSW: asked, confirmed, the device read and its password checked, then the new password goes to
// the device while everything else on it stays as it was.
TEST_F(DeviceManagerNfcTest, PasswordChangeReachesTheDeviceAfterItsOwnPassword) {
  deviceHolds(imageWithAttenuation(7));
  device->setUserPassword(kUserPassword);
  const std::vector<std::uint8_t> before = device->image();
  QTest::mouseClick(screen->findChild<QToolButton*>("bottom_PSW"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([this] { return shown<QPushButton>("yesButton") != nullptr; }));
  QTest::mouseClick(shown<QPushButton>("yesButton"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([this] { return waitTitled(t().stayclosetodevice()); }));
  reader->present(device);
  typePassword("123");
  ASSERT_TRUE(processUntil([this] {
    auto* pad = shown<PasswordReqWidget>();
    return pad != nullptr && pad->field()->text().isEmpty();
  }));
  EXPECT_TRUE(reader->writes().empty()) << "nothing is written before the new password";
  typePassword("456");
  typePassword("456");  // once more
  ASSERT_TRUE(processUntil([this] { return device->userPassword() == 456; }, 8000));
  EXPECT_TRUE(processUntil([this] { return idle() && shown<WaitAlert>() == nullptr; }, 8000));
  EXPECT_EQ(shown<OverlayDialog>("showAlert"), nullptr);
  EXPECT_FALSE(log.contains("456")) << "passwords never reach the log";
  // Only the user password's bytes changed on the device.
  const std::vector<std::uint8_t> after = device->image();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i == static_cast<std::size_t>(layout().pswUser.at(0)) ||
        i == static_cast<std::size_t>(layout().pswUser.at(1)))
      continue;
    EXPECT_EQ(after[i], before[i]) << "byte " << i;
  }
}

TEST_F(DeviceManagerNfcTest, WrongDeviceQuestionOpensTheDeviceRead) {
  device = simulatedDeviceOf(48, DummyDefaults());
  ASSERT_NE(device, nullptr);
  startAndHold(NfcAction::Read);
  ASSERT_TRUE(processUntil([this] { return shown<OverlayDialog>("showAlertWithOptions"); }));
  QTest::mouseClick(shown<QPushButton>("goToDeviceButton"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([this] {
    auto* top = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    return top != nullptr && top != screen && top->settled();
  }));
  auto* other = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  EXPECT_EQ(other->catalogueDevice().deviceId, 48);
  EXPECT_EQ(other->catalogueDevice().type, OrvDeviceType::DSPNFC);
  EXPECT_EQ(app->navigator().depth(), 1);
}

TEST_F(DeviceManagerNfcTest, LeavingThePasswordPadIsACancelNotAWrongPassword) {
  deviceHolds(imageWithAttenuation(7));
  device->setUserPassword(kUserPassword);
  for (const char* how : {"Escape", "backdrop"}) {
    SCOPED_TRACE(how);
    reader->takeAway();
    startAndHold(NfcAction::Read);
    ASSERT_TRUE(processUntil([this] { return shown<PasswordReqWidget>() != nullptr; }));
    auto* pad = shown<PasswordReqWidget>();
    if (std::string(how) == "Escape") {
      QTest::keyClick(pad->field(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(3, 3));
    }
    ASSERT_TRUE(processUntil([this] { return idle() && shown<PasswordReqWidget>() == nullptr; }));
    QTest::qWait(50);
    EXPECT_FALSE(toasts().contains(QString::fromStdString(t().password_wrong())));
    EXPECT_EQ(shownAttenuation(), 0);
  }
}

TEST_F(DeviceManagerNfcTest, ANewPasswordTypedDifferentlyTwiceChangesNothing) {
  device->setUserPassword(kUserPassword);
  QTest::mouseClick(screen->findChild<QToolButton*>("bottom_PSW"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([this] { return shown<QPushButton>("yesButton") != nullptr; }));
  shown<QPushButton>("yesButton")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(shown<QPushButton>("yesButton"), Qt::Key_Return);  // Enter presses it
  ASSERT_TRUE(processUntil([this] { return waitTitled(t().stayclosetodevice()); }));
  reader->present(device);
  typePassword("123");
  ASSERT_TRUE(processUntil([this] {
    auto* pad = shown<PasswordReqWidget>();
    return pad != nullptr && pad->field()->text().isEmpty();
  }));
  typePassword("456");
  ASSERT_TRUE(processUntil([this] {
    auto* pad = shown<PasswordReqWidget>();
    return pad != nullptr && pad->field()->text().isEmpty();
  }));
  typePassword("465");
  ASSERT_TRUE(processUntil(
      [this] { return toasts().contains(QString::fromStdString(t().password_mismatch())); }));
  EXPECT_TRUE(processUntil([this] { return idle(); }));
  QTest::qWait(100);
  EXPECT_EQ(device->userPassword(), kUserPassword);
  EXPECT_TRUE(reader->writes().empty());
}

class DeviceManagerNfcEditorTest : public DeviceManagerNfcTest {
 protected:
  DeviceManagerNfcEditorTest() { withEditor = true; }
};

// READ, edit, WRITE, READ, as an installer works: the write stores the model read from the device
// (its releases included), so the read that follows finds the device it expects.
TEST_F(DeviceManagerNfcEditorTest, WriteAndReadEndWithOpFinishedAndTheWriteClearsTheMark) {
  const auto finishedThenGone = [this] {
    ASSERT_TRUE(processUntil([this] { return toasts().contains("OP FINISHED"); }, 8000));
    reader->takeAway();
    ASSERT_TRUE(processUntil([this] { return toasts().isEmpty() && idle(); }, 8000));
  };
  startAndHold(NfcAction::Read);
  finishedThenGone();

  editUnsaved(9);
  const std::vector<std::uint8_t> expected = imageOf(*screen->shownModel());
  startAndHold(NfcAction::Write);
  // Against what the read gave: the one edit.
  EXPECT_EQ(previewLines, QStringList{"OUT 1 LEVEL: 115dBuV \u2192 106dBuV"})
      << previewLines.join('\n').toStdString();
  finishedThenGone();
  EXPECT_EQ(device->image(), expected);
  EXPECT_FALSE(app->isWindowModified());

  // The device now holds what was written: a second write changes nothing.
  startAndHold(NfcAction::Write);
  EXPECT_EQ(previewLines, QStringList{QString::fromStdString(t().preview_same())});
  finishedThenGone();

  startAndHold(NfcAction::Read);
  ASSERT_TRUE(processUntil([this] { return toasts().contains("OP FINISHED"); }, 8000));
  EXPECT_EQ(shownAttenuation(), 9);
}

TEST_F(DeviceManagerNfcEditorTest, AReadOverUnsavedEditsAsksFirst) {
  deviceHolds(imageWithAttenuation(7));
  editUnsaved(3);
  // CANCEL (and Escape): nothing starts, the edit stays.
  for (const char* how : {"cancelButton", "Escape"}) {
    SCOPED_TRACE(how);
    screen->dispatchNfc(NfcAction::Read);
    ASSERT_TRUE(processUntil([this] { return shown<OverlayDialog>("unsavedEditsAlert"); }));
    if (std::string(how) == "Escape") {
      QTest::keyClick(shown<QPushButton>("saveButton"), Qt::Key_Escape);
    } else {
      QTest::mouseClick(shown<QPushButton>(how), Qt::LeftButton);
    }
    ASSERT_TRUE(processUntil([this] { return !shown<OverlayDialog>("unsavedEditsAlert"); }));
    QTest::qWait(50);
    EXPECT_EQ(shown<WaitAlert>(), nullptr);
    EXPECT_TRUE(idle());
    EXPECT_EQ(shownAttenuation(), 3);
  }
  // DISCARD: the read runs and replaces the edit.
  screen->dispatchNfc(NfcAction::Read);
  ASSERT_TRUE(processUntil([this] { return shown<OverlayDialog>("unsavedEditsAlert"); }));
  QTest::mouseClick(shown<QPushButton>("discardButton"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([this] { return waitTitled(t().stayclosetodevice()); }));
  reader->present(device);
  ASSERT_TRUE(processUntil([this] { return shownAttenuation() == 7; }));
}

}  // namespace
}  // namespace ixa::ui::test
