// The factory screens against the simulated NFC reader and device: the bench's "INVIA SERIE&BC"
// and the extra-values cards, end to end through real widgets.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "collaudo/collaudo_settings.h"
#include "collaudo/collaudo_texts.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "nfc/sim/nfc_sim_device.h"
#include "nfc/sim/nfc_sim_model.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "platform/qt_poster.h"
#include "ui/app/program_options.h"
#include "ui/screens/collaudo/collaudo_dsp_screen.h"
#include "ui/screens/collaudo/collaudo_extra_values_screen.h"
#include "ui/screens/collaudo/collaudo_test_graphics_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/collaudo_widgets/collaudo_nfc.h"
#include "ui/widgets/collaudo_widgets/general_value_widget.h"
#include "ui/widgets/collaudo_widgets/quarn_widget.h"
#include "utils/crc16.h"

namespace ixa::ui::test {
namespace {

// Clicks and types in the factory screens and checks what reaches a simulated device. A button
// opens a session on the simulated reader, a wait dialog stays up meanwhile, and the outcome
// arrives through the event loop, so the tests wait with processUntil before they look at
// framesWritten, the toast or the serial. In the frames checked here the data starts after 16
// header bytes, kHeader, and is followed by two CRC bytes, low byte first. The serial lives in
// ParametriQuarn, outside the fixture, and is set anew for each fixture test. The final test
// covers the --route option without a window.
constexpr std::size_t kHeader = 16;

// Builds the app, one reader and one device for each test. The device is out of the reader's reach
// until a test calls present, which lets a test choose whether the tag comes before or after the
// click.
class CollaudoScreensTest : public testing::Test {
 protected:
  void SetUp() override {
    // A successful send moves this shared serial on to 42, so without the reset a test's result
    // would depend on those run before it.
    ParametriQuarn() = ParametriPerCollaudo{std::nullopt, 41, "DS01B100001502626-O"};
    app = makeApp(services.context(IxaUsbDefaults()));
    // Both posters are tied to the app, so the app has to be built first.
    reader = std::make_shared<SimulatedNfcReader>(qtPoster(app.get()), qtDelayedPoster(app.get()));
    // Screens get this very reader, which is how a fault set or a tag presented by the test
    // reaches them.
    setCollaudoTagAccessFactory([this](QObject*) { return reader; });
    device = simulatedDeviceOf(44, IxaUsbDefaults());
    ASSERT_NE(device, nullptr);
  }
  // The factory captures the fixture, so it must be removed before the fixture is gone, or a later
  // screen would call into a dead object.
  void TearDown() override {
    app.reset();
    setCollaudoTagAccessFactory({});
  }

  // The app is started straight on the route, and the page on top of the navigator is cast to the
  // wanted screen; a page of another type fails the test with the route's name.
  template <typename Screen>
  Screen* open(std::string_view route) {
    app->start(std::string(route),
               {{kArgTitle, std::string("TEST")}, {kArgCustomValues, IxaUsbDefaults()}});
    auto* screen = qobject_cast<Screen*>(app->navigator().top());
    EXPECT_NE(screen, nullptr) << route;
    return screen;
  }

  QWidget* waitDialog() const { return findVisible<QWidget>(app.get(), "waitAlert"); }

  // An empty string stands for no visible toast, so a test can wait for one by polling this.
  QString toastText() const {
    QWidget* toast = findVisible<QWidget>(app.get(), "toast");
    return toast ? toast->findChild<QLabel*>("toastText")->text() : QString();
  }

  // Members are destroyed in reverse order, so services outlives the app that was built from its
  // context.
  TestServices services;
  std::unique_ptr<App> app;
  std::shared_ptr<SimulatedNfcReader> reader;
  std::shared_ptr<SimulatedNfcDevice> device;
};

// Checks the whole frame byte by byte, then the state the bench is left in.
TEST_F(CollaudoScreensTest, BenchWritesSerialPasswordAndBarcodeThenMovesToTheNextSerial) {
  auto* screen = open<CollaudoDspScreen>(kRouteDspCollaudo);
  QuarnWidget* bench = screen->bench();
  ASSERT_EQ(bench->bench().serial(), 41);
  reader->present(device);
  QTest::mouseClick(bench->findChild<QPushButton*>("sendSerialAndBarcode"), Qt::LeftButton);
  // The frame is recorded while the operation is still running; waiting for the dialog to go as
  // well makes sure the bench has finished its own update.
  ASSERT_TRUE(processUntil([&] { return !device->framesWritten().empty() && !waitDialog(); }));

  const std::vector<std::uint8_t>& frame = device->framesWritten().back();
  const std::string barcode = bench->bench().sentBarcode();
  ASSERT_EQ(barcode.size(), 19u);
  // The 24 data bytes are 2 for the serial, 2 for the password, 19 for the barcode and a closing
  // 0, which makes 42 bytes with header and CRC.
  ASSERT_EQ(frame.size(), kHeader + 24 + 2);
  EXPECT_EQ(frame[1], 252);  // device id of the special commands
  EXPECT_EQ(frame[3], 114);  // serial and barcode
  const std::int64_t psw = _calcGlobalPsw(41, collaudoSettings().globalPsw);
  const std::vector<std::uint8_t> data(frame.begin() + kHeader, frame.end() - 2);
  // Serial and password go low byte first: 41 becomes 41, 0.
  std::vector<std::uint8_t> expected = {41, 0, static_cast<std::uint8_t>(psw & 0xFF),
                                        static_cast<std::uint8_t>(psw >> 8)};
  expected.insert(expected.end(), barcode.begin(), barcode.end());
  expected.push_back(0);
  EXPECT_EQ(data, expected);
  // The CRC covers the data alone, not the 16 header bytes.
  const std::uint16_t crc = Crc16Helper::compute(data);
  EXPECT_EQ(frame[frame.size() - 2], crc & 0xFF);
  EXPECT_EQ(frame[frame.size() - 1], crc >> 8);
  // Inside the barcode the serial is padded with zeros to five digits.
  EXPECT_NE(barcode.find("00041"), std::string::npos);

  // The next device gets the next serial; the panel shows its barcode and the password sent.
  EXPECT_EQ(bench->bench().serial(), 42);
  // The stored serial is already the next one, while the stored barcode is still the one just
  // sent. The labels are split likewise: the barcode shown holds 00042, the password is that of
  // serial 41.
  EXPECT_EQ(ParametriQuarn().serial, 42);
  EXPECT_EQ(ParametriQuarn().barcode, barcode);
  EXPECT_NE(bench->findChild<QLabel*>("barcodeText")->text().indexOf("00042"), -1);
  EXPECT_EQ(bench->findChild<QLabel*>("globalPswText")->text(), QString::number(psw));
  EXPECT_FALSE(reader->sessionOpen());
  EXPECT_TRUE(toastText().isEmpty());
}

// The serial may only advance after a successful write; otherwise a number would be skipped with
// no device carrying it.
TEST_F(CollaudoScreensTest, BenchKeepsTheSerialAndSaysSoWhenTheWriteFails) {
  auto* screen = open<CollaudoDspScreen>(kRouteDspCollaudo);
  reader->fail(SimulatedNfcReader::Fault::WriteRefused);
  reader->present(device);
  QTest::mouseClick(screen->bench()->findChild<QPushButton*>("sendSerialAndBarcode"),
                    Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return !toastText().isEmpty() && !waitDialog(); }));
  EXPECT_TRUE(device->framesWritten().empty());
  EXPECT_EQ(screen->bench()->bench().serial(), 41);
  EXPECT_EQ(ParametriQuarn().serial, 41);
  EXPECT_EQ(toastText().toStdString(), t().wrongsomething());
  EXPECT_FALSE(reader->sessionOpen());
}

TEST_F(CollaudoScreensTest, BenchCancelledBeforeATagLeavesEverythingAsItWas) {
  auto* screen = open<CollaudoDspScreen>(kRouteDspCollaudo);
  QTest::mouseClick(screen->bench()->findChild<QPushButton*>("sendSerialAndBarcode"),
                    Qt::LeftButton);
  // Waiting for the open session as well as the dialog makes the cancel hit an operation that is
  // really under way.
  ASSERT_TRUE(processUntil([&] { return waitDialog() != nullptr && reader->sessionOpen(); }));
  QTest::mouseClick(waitDialog()->findChild<QPushButton*>("waitCancelButton"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return !waitDialog(); }));
  // A tag that turns up late writes nothing.
  reader->present(device);
  // Nothing is expected to happen, so there is no condition to wait for; the pause gives a late
  // write the time to show up.
  QTest::qWait(50);
  EXPECT_TRUE(device->framesWritten().empty());
  EXPECT_FALSE(reader->sessionOpen());
  EXPECT_EQ(screen->bench()->bench().serial(), 41);
}

TEST_F(CollaudoScreensTest, BenchWithoutASessionShowsTheErrorAndKeepsTheSerial) {
  auto* screen = open<CollaudoDspScreen>(kRouteDspCollaudo);
  reader->fail(SimulatedNfcReader::Fault::StartSession);
  // Capturing has to begin before the click, or the error line could be missed.
  CapturedLog log;
  QTest::mouseClick(screen->bench()->findChild<QPushButton*>("sendSerialAndBarcode"),
                    Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return !toastText().isEmpty() && !waitDialog(); }));
  EXPECT_TRUE(log.contains("ERRORE: "));
  EXPECT_EQ(screen->bench()->bench().serial(), 41);
  // The panel is ready for the next try.
  reader->clearFaults();
  reader->present(device);
  QTest::mouseClick(screen->bench()->findChild<QPushButton*>("sendSerialAndBarcode"),
                    Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return screen->bench()->bench().serial() == 42; }));
}

TEST_F(CollaudoScreensTest, UpgradeCardSendsItsTwoStepsOneAfterTheOther) {
  auto* screen = open<CollaudoExtraValuesScreen>(kRouteDspCollaudoExtraValues);
  reader->present(device);
  QTest::mouseClick(
      screen->cardWidget(CollaudoCard::UPGRADE)->findChild<QPushButton*>("sendToDevice"),
      Qt::LeftButton);
  // The device gets a pause between the steps; the dialog stays up until both are sent.
  ASSERT_TRUE(processUntil([&] { return device->framesWritten().size() == 1; }));
  // One frame has been written and the second is still due, so the dialog must not have closed
  // yet.
  EXPECT_NE(waitDialog(), nullptr);
  ASSERT_TRUE(
      processUntil([&] { return device->framesWritten().size() == 2 && !waitDialog(); }, 15000));
  for (int step = 0; step < 2; ++step) {
    const std::vector<std::uint8_t>& frame = device->framesWritten()[step];
    // The data is 249 bytes: 9 that come first, beginning with the address, then a block of 240.
    ASSERT_EQ(frame.size(), kHeader + 249 + 2) << step;
    EXPECT_EQ(frame[1], 252);
    // The address is put together from four bytes, lowest first.
    const std::uint32_t address = frame[kHeader] | (frame[kHeader + 1] << 8) |
                                  (frame[kHeader + 2] << 16) | (frame[kHeader + 3] << 24);
    // Each step starts where the block before it ended: 0x38000, then 0x380F0, which is 240
    // further on.
    EXPECT_EQ(address, 0x38000u + 240u * step);
    // The last byte of the block, at position 239, holds 239; only the two CRC bytes follow it.
    EXPECT_EQ(frame[kHeader + 9 + 239], 239);
  }
}

TEST_F(CollaudoScreensTest, GoCollaudoSwitchesTheDeviceToItsTestModeAndLeavesTheSerial) {
  auto* screen = open<CollaudoDspScreen>(kRouteDspCollaudo);
  reader->present(device);
  QTest::mouseClick(screen->bench()->findChild<QPushButton*>("goCollaudo"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return !device->framesWritten().empty() && !waitDialog(); }));
  const std::vector<std::uint8_t>& frame = device->framesWritten().back();
  ASSERT_EQ(frame.size(), kHeader + 1 + 2);
  EXPECT_EQ(frame[1], 252);
  EXPECT_EQ(frame[3], 111);
  EXPECT_EQ(frame[kHeader], 0);
  // Unlike sending the serial and barcode, this command does not use up a number.
  EXPECT_EQ(screen->bench()->bench().serial(), 41);
  EXPECT_FALSE(reader->sessionOpen());
}

TEST_F(CollaudoScreensTest, PreattenuationCardClampsTheEntryAndSendsIt) {
  auto* screen = open<CollaudoExtraValuesScreen>(kRouteDspCollaudoExtraValues);
  GeneralValueWidget* card = screen->cardWidget(CollaudoCard::PREATT);
  ASSERT_TRUE(card->isVisible());
  reader->present(device);
  QTest::keyClicks(card->findChild<QLineEdit*>("cardEntry"), "300");
  QTest::mouseClick(card->findChild<QPushButton*>("sendToDevice"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return !device->framesWritten().empty() && !waitDialog(); }));

  // The entry 300 is brought down to 25, and the card shows the same value that is sent in the
  // frame.
  EXPECT_EQ(card->findChild<QLabel*>("cardValue")->text(), "25");
  const std::vector<std::uint8_t>& frame = device->framesWritten().back();
  ASSERT_EQ(frame.size(), kHeader + 1 + 2);
  EXPECT_EQ(frame[1], 252);
  EXPECT_EQ(frame[3], 103);  // pre-attenuation
  EXPECT_EQ(frame[kHeader], 25);
  EXPECT_EQ(Crc16Helper::compute(std::span(frame).subspan(kHeader, 1)),
            frame[kHeader + 1] | (frame[kHeader + 2] << 8));
  EXPECT_FALSE(reader->sessionOpen());
}

// The barcode field has one byte per character: a text with other than printable ASCII is refused
// with the reason under the entry, stays there to be mended, and nothing is sent.
TEST_F(CollaudoScreensTest, BarcodeCardRefusesTextThatIsNotAsciiAndSendsNothing) {
  auto* screen = open<CollaudoExtraValuesScreen>(kRouteDspCollaudoExtraValues);
  GeneralValueWidget* card = screen->cardWidget(CollaudoCard::BARCODE);
  ASSERT_TRUE(card->isVisible());
  // Kept to show further down that a refused entry does not replace the card's value.
  const QString before = card->findChild<QLabel*>("cardValue")->text();
  reader->present(device);
  auto* entry = card->findChild<QLineEdit*>("cardEntry");
  entry->setFocus();
  // QTest types ASCII only: the accented letter comes as a key event carrying its text.
  QTest::keyClicks(entry, "caf");
  QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString::fromUtf8("\xC3\xA8"),
                      Qt::NoModifier);
  QTest::keyClicks(entry, " 1");
  QTest::mouseClick(card->findChild<QPushButton*>("sendToDevice"), Qt::LeftButton);
  // A refusal sends nothing that could be waited for, so a fixed pause leaves room for a wrong
  // send to appear.
  QTest::qWait(200);

  auto* refusal = card->findChild<QLabel*>("cardRefusal");
  ASSERT_NE(refusal, nullptr);
  EXPECT_TRUE(refusal->isVisible());
  // The entry turns what is typed into capitals, so the message quotes the text as it stands in
  // the field. The accented letter takes two bytes in UTF-8 and lies outside ASCII.
  EXPECT_EQ(refusal->text(), QString::fromUtf8("Value must be printable ASCII (letters, digits, "
                                               "spaces and symbols), not \"CAF\xC3\x88 1\""));
  EXPECT_EQ(entry->text(), QString::fromUtf8("CAF\xC3\x88 1"));
  EXPECT_EQ(card->findChild<QLabel*>("cardValue")->text(), before);
  EXPECT_TRUE(device->framesWritten().empty());
  EXPECT_EQ(waitDialog(), nullptr);

  // Mended, it is taken and sent: 3 characters and the closing 0.
  entry->clear();
  QTest::keyClicks(entry, "cafe 1");
  QTest::mouseClick(card->findChild<QPushButton*>("sendToDevice"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return !device->framesWritten().empty() && !waitDialog(); }));
  EXPECT_FALSE(refusal->isVisible());
  EXPECT_EQ(card->findChild<QLabel*>("cardValue")->text(), "CAFE 1");
  const std::vector<std::uint8_t>& frame = device->framesWritten().back();
  // Six characters and the closing 0 make seven bytes. The length is given explicitly because a
  // string built from the literal alone would stop before the 0.
  EXPECT_EQ(std::string(frame.begin() + kHeader, frame.begin() + kHeader + 7),
            std::string("CAFE 1\0", 7));
}

TEST_F(CollaudoScreensTest, TemperatureCardShowsWhatTheDeviceAnswers) {
  auto* screen = open<CollaudoExtraValuesScreen>(kRouteDspCollaudoExtraValues);
  GeneralValueWidget* card = screen->cardWidget(CollaudoCard::TEMP);
  // The low byte, 41, is shown as the present temperature and the high byte, 57, as the maximum.
  device->setTemperature(57 * 256 + 41);  // bytes 16 and 17 of the answer: 41, 57
  reader->present(device);
  QTest::mouseClick(card->findChild<QPushButton*>("getFromDevice"), Qt::LeftButton);
  QLabel* message = card->findChild<QLabel*>("cardMessage");
  // The label is polled for the start of the final text, so whatever it shows before the answer
  // does not end the wait.
  ASSERT_TRUE(processUntil([&] { return message->text().startsWith("[MAX"); }))
      << message->text().toStdString();
  EXPECT_EQ(message->text(), QString::fromUtf8("[MAX: 57°C][NOW: 41°C]"));
  EXPECT_EQ(device->framesWritten().back()[3], 107);  // temperature request
  EXPECT_TRUE(processUntil([&] { return !waitDialog(); }));
}

TEST_F(CollaudoScreensTest, ExtraValuesWithoutNfcSaySoAndShowNoCards) {
  // Set before the screen is opened, so that the screen finds no NFC from the start.
  reader->setAvailable(false);
  auto* screen = open<CollaudoExtraValuesScreen>(kRouteDspCollaudoExtraValues);
  ASSERT_TRUE(processUntil([&] { return findVisible<QLabel>(screen, "noNfcText") != nullptr; }));
  EXPECT_EQ(findVisible<QLabel>(screen, "noNfcText")->text().toStdString(), collaudo_texts::kNoNfc);
  // The card's widget still exists without NFC; it is only hidden.
  EXPECT_FALSE(screen->cardWidget(CollaudoCard::SERIAL)->isVisible());
}

TEST_F(CollaudoScreensTest, GraphicsGalleryDrawsTheFiveDialogsInPlace) {
  auto* screen = open<CollaudoTestGraphicsScreen>(kRouteCollaudoGraphics);
  int cards = 0;
  // findChildren also returns hidden widgets, so only the visible ones are added up, each counting
  // as 1.
  for (QWidget* card : screen->findChildren<QWidget*>("dialogCard")) cards += card->isVisible();
  EXPECT_EQ(cards, 5);
  EXPECT_EQ(waitDialog(), nullptr);  // nothing laid over the window
}

TEST(CollaudoRouteOption, RouteOpensANamedScreenAndRefusesOthers) {
  const ParsedOptions bench = parseProgramOptions({"ixa-usb", "--route", "dsp-collaudo"});
  ASSERT_TRUE(bench.options);
  EXPECT_EQ(bench.options->route, "dsp-collaudo");

  // The device_manager route is known but cannot be opened by its name alone, and its message
  // points to --device. A factory route together with --device is refused too.
  const struct {
    QStringList arguments;
    std::string says;
  } refused[] = {
      {{"ixa-usb", "--route", "nowhere"}, "unknown route"},
      {{"ixa-usb", "--route", "device_manager"}, "--device"},
      {{"ixa-usb", "--route", "dsp-collaudo", "--device", "44"}, "together"},
  };
  for (const auto& c : refused) {
    const ParsedOptions parsed = parseProgramOptions(c.arguments);
    EXPECT_FALSE(parsed.options) << c.says;
    EXPECT_EQ(parsed.exitCode, 2) << c.says;
    EXPECT_NE(parsed.message.find(c.says), std::string::npos) << parsed.message;
  }
}

}  // namespace
}  // namespace ixa::ui::test
