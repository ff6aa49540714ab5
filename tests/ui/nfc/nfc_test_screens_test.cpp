// The NFC test and relay who-is screens over a simulated reader.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "nfc/bloc_nfc.h"
#include "nfc/sim/nfc_sim_model.h"
#include "nfc/sim/nfc_sim_ndef_tag.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "nfc/sim/nfc_sim_relay.h"
#include "platform/qt_post_delayed.h"
#include "platform/qt_poster.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/nfc_test/test_nfc_screen.h"
#include "ui/screens/nfc_test/test_zepd_screen.h"
#include "ui/ui_test_support.h"

namespace ixa::ui::test {
namespace {

// Opens a screen by its route on a newly built app, holds a simulated tag, relay or device to the
// simulated reader, and checks the text of the result dialog and where its buttons lead. open()
// starts the app and pushes the route; the guide's title tells when the screen is up, and
// present() leads to the dialog that result() finds. The reader belongs to the fixture and not to
// an app, so a test that opens several apps in a row keeps using the same one.
class NfcTestScreensTest : public testing::Test {
 protected:
  // S is the class the route is expected to build; with another page on top the cast gives null,
  // which the callers assert on. Passing false for withReader leaves nfcTagAccess as
  // services.context() set it, and the screen then reports NFC as disabled.
  template <typename S>
  S* open(const char* route, bool withReader = true) {
    AppContext context = services.context(DummyDefaults());
    if (withReader) context.nfcTagAccess = reader;
    // The new app is built before the assignment destroys the previous one, so pointers into an
    // earlier app must not be used after this.
    app = makeApp(std::move(context));
    app->start();
    // Pushed above the page that start() opened, so closing the screen brings the depth back to 1.
    app->navigator().push(route,
                          {{kArgTitle, std::string("Test")}, {kArgCustomValues, DummyDefaults()}});
    return qobject_cast<S*>(app->navigator().top());
  }
  OverlayDialog* result() const { return findVisible<OverlayDialog>(app.get(), "nfcResult"); }
  // Call it only once result() is known to be non-null; the tests wait for that first.
  QString resultText() const { return result()->findChild<QLabel*>("nfcResultText")->text(); }
  // An empty string stands for "no guide visible", so the title can be polled before the screen
  // has shown anything. The title is taken to be the first label among the guide's children.
  QString guideTitle() const {
    auto* guide = findVisible<QFrame>(app.get(), "nfcGuide");
    return guide == nullptr ? QString() : guide->findChildren<QLabel*>().front()->text();
  }

  TestServices services;
  std::shared_ptr<SimulatedNfcReader> reader = std::make_shared<SimulatedNfcReader>(
      qtPoster(QCoreApplication::instance()), qtPostDelayed(QCoreApplication::instance()));
  // Declared last, so it is destroyed first, while the services and the reader it uses still
  // exist.
  std::unique_ptr<App> app;
};

TEST_F(NfcTestScreensTest, TestScreenShowsTheTagTextAndCloseLeavesIt) {
  // The empty text checks that a record without characters still ends in a result dialog, with
  // nothing in it.
  const struct {
    std::string text;
    QString shown;
  } cases[] = {
      {"hello", "hello"},  // the record's text, without status byte and language code
      {"", ""},
  };
  for (const auto& c : cases) {
    auto* screen = open<TestNfcScreen>("test-nfc");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(
        processUntil([this] { return guideTitle() == QString::fromStdString(t().nfc_test()); }));
    // The reader still holds the tag of the previous round; without this, the second case would
    // present a tag while the first is in place.
    reader->takeAway();
    reader->present(std::make_shared<SimulatedNdefTag>(SimulatedNdefTag::text(c.text)));
    ASSERT_TRUE(processUntil([this] { return result() != nullptr; }));
    EXPECT_EQ(resultText(), c.shown);
    QTest::mouseClick(result()->findChild<QPushButton*>("nfcCloseButton"), Qt::LeftButton);
    // Both have to happen: the page is left and its dialog is gone. The top page is tested by its
    // class, so the old screen pointer is not touched after the close.
    EXPECT_TRUE(processUntil([this] {
      return qobject_cast<TestNfcScreen*>(app->navigator().top()) == nullptr && result() == nullptr;
    }));
    EXPECT_EQ(app->navigator().depth(), 1);
  }
}

TEST_F(NfcTestScreensTest, TestScreenWithoutNfcSaysSo) {
  ASSERT_NE(open<TestNfcScreen>("test-nfc", false), nullptr);
  EXPECT_TRUE(
      processUntil([this] { return guideTitle() == QString::fromStdString(t().nfc_disabled()); }));
  EXPECT_EQ(result(), nullptr);
}

// The relay holds device 44 and reports it. The page that opens keeps the id 44 but gets a
// prefixed name and the type DSPZEPD, so the device is handled as one behind a relay and not as
// one read directly.
TEST_F(NfcTestScreensTest, WhoIsOpensTheReportedDevice) {
  ASSERT_NE(open<TestZepdScreen>("test-zepd"), nullptr);
  ASSERT_TRUE(processUntil([this] { return guideTitle() == QString::fromStdString(t().whois()); }));
  reader->present(std::make_shared<SimulatedZepdRelay>(simulatedDeviceOf(44, DummyDefaults())));
  ASSERT_TRUE(processUntil([this] { return result() != nullptr; }));
  EXPECT_EQ(resultText(), "DSP 44");
  QTest::mouseClick(result()->findChild<QPushButton*>("nfcGoToButton"), Qt::LeftButton);
  ASSERT_TRUE(processUntil(
      [this] { return qobject_cast<DeviceManagerScreen*>(app->navigator().top()) != nullptr; }));
  const OrvDevice& opened =
      qobject_cast<DeviceManagerScreen*>(app->navigator().top())->catalogueDevice();
  EXPECT_EQ(opened.name, "(ZEPD) --> DSP 44");
  EXPECT_EQ(opened.deviceId, 44);
  EXPECT_EQ(opened.type, OrvDeviceType::DSPZEPD);
}

TEST_F(NfcTestScreensTest, WhoIsOfARelayWithoutDeviceAnswersInRed) {
  ASSERT_NE(open<TestZepdScreen>("test-zepd"), nullptr);
  // Built without a device, unlike the relay of the previous test, so there is nothing to go to
  // and the dialog must leave out that button.
  reader->present(std::make_shared<SimulatedZepdRelay>());
  ASSERT_TRUE(processUntil([this] { return result() != nullptr; }));
  EXPECT_EQ(resultText(), QString::fromStdString(t().nodevice()));
  EXPECT_EQ(result()->findChild<QPushButton*>("nfcGoToButton"), nullptr);
  EXPECT_EQ(clippedIn(result()), std::vector<std::string>{});
  // Escape closes it like its button.
  QTest::keyClick(result()->findChild<QPushButton*>("nfcCloseButton"), Qt::Key_Escape);
  EXPECT_TRUE(processUntil([this] { return result() == nullptr; }));
}

TEST_F(NfcTestScreensTest, ATagWithoutTextShowsTheWholeMessage) {
  ASSERT_NE(open<TestNfcScreen>("test-nfc"), nullptr);
  ASSERT_TRUE(
      processUntil([this] { return guideTitle() == QString::fromStdString(t().nfc_test()); }));
  // A simulated DSP device takes the place of a text tag here, so no text record can be shown and
  // the fixed message appears instead.
  reader->present(simulatedDeviceOf(44, DummyDefaults()));
  ASSERT_TRUE(processUntil([this] { return result() != nullptr; }));
  EXPECT_EQ(resultText(), QString::fromLatin1(NfcBloc::kTagNotReadable));
  EXPECT_EQ(clippedIn(result()), std::vector<std::string>{});
}

}  // namespace
}  // namespace ixa::ui::test
