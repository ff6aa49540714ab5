// The device manager screen: bottom bar, floating NFC button, RESET, SAVE then LOAD, errors.
#include "ui/screens/device_manager/device_manager_screen.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "navigation/menu_command.h"
#include "navigation/route_generator.h"
#include "platform/report/report_painter.h"
#include "report/installation_report.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/dialogs/report_fields_dialog.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/expandable_fab.h"
#include "usb/usb_utils.h"
#include "utils/asset_root.h"
#include "utils/json_helper.h"

namespace ixa::ui::test {
namespace {

class DeviceManagerScreenTest : public testing::Test {
 protected:
  DeviceManagerScreen* open(const OrvDevice& device,
                            const CustomDefaults& flavor = IxaUsbDefaults()) {
    app = makeApp(services.context(flavor));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, device}, {kArgCustomValues, flavor}});
    auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a pointer. Settled also covers failure: the screen of an unknown
    // device gets here too, with no model.
    EXPECT_TRUE(processUntil([screen] { return screen->settled(); }));
    return screen;
  }

  static std::vector<std::string> bottomBar(DeviceManagerScreen* screen) {
    std::vector<std::string> names;
    // The tool buttons keep the bar's stable names ("bottom_PDF" runs the export action).
    for (auto* button : screen->findChild<QFrame*>("bottomBar")->findChildren<QToolButton*>()) {
      // Drops the seven characters of "bottom_", so "bottom_LOAD" becomes "LOAD". The names come
      // in child order, which the tests compare with the order of the bar.
      names.push_back(button->objectName().mid(7).toStdString());
    }
    return names;
  }

  // A missing button ends only this function, not the test that called it; the failure is still
  // recorded, with the button's name.
  static void click(DeviceManagerScreen* screen, const char* name) {
    auto* button = screen->findChild<QToolButton*>(QStringLiteral("bottom_%1").arg(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  TestServices services;
  std::unique_ptr<App> app;
};

const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};
const OrvDevice kNfcDevice{"DSP 44", 44, OrvDeviceType::DSPNFC};
const OrvDevice kZepdDevice{"DSP 46 ZEPD AUX", 46, OrvDeviceType::DSPZEPD};

TEST_F(DeviceManagerScreenTest, BottomBarFollowsTheFlavourAndTheDeviceKind) {
  // The flavour decides whether READ and WRITE are in the bar or the floating button is shown, and
  // the device kind decides on PSW: with the same flavour the NFC device has it and the ZEPD
  // device does not.
  const struct {
    const CustomDefaults* flavor;
    OrvDevice device;
    std::vector<std::string> buttons;
    bool fab;
  } cases[] = {
      {&IxaUsbDefaults(), kUsbDevice, {"LOAD", "SAVE", "PSW", "RESET", "READ", "WRITE"}, false},
      {&DummyDefaults(), kNfcDevice, {"LOAD", "SAVE", "PDF", "PSW", "RESET"}, true},
      {&DummyDefaults(), kZepdDevice, {"LOAD", "SAVE", "PDF", "RESET"}, true},
  };
  for (const auto& c : cases) {
    DeviceManagerScreen* screen = open(c.device, *c.flavor);
    EXPECT_EQ(bottomBar(screen), c.buttons) << c.device.name;
    ASSERT_NE(screen->shownModel(), nullptr) << c.device.name;
    auto* fab = screen->findChild<ExpandableFab*>();
    EXPECT_EQ(fab->isVisible(), c.fab) << c.device.name;
    // No reader is put into the context, so the NFC machine is not available in any case, even
    // where the floating button shows.
    EXPECT_EQ(screen->nfcBloc().state().name(), "NfcState_NotAvailable");
  }
}

TEST_F(DeviceManagerScreenTest, TheFloatingButtonCoversNothingOfTheBody) {
  DeviceManagerScreen* screen = open(kNfcDevice, DummyDefaults());
  auto* fab = screen->findChild<ExpandableFab*>();
  ASSERT_TRUE(fab->isVisible());
  // The mask and not the widget's rectangle gives the area the button really takes up, since a
  // masked widget is neither drawn nor clickable outside its mask. Both rectangles are moved into
  // the screen's coordinates before they are compared.
  const QRect button = fab->mask().boundingRect().translated(fab->mapTo(screen, QPoint(0, 0)));
  const QRect body = screen->body()->rect().translated(screen->body()->mapTo(screen, QPoint(0, 0)));
  EXPECT_FALSE(button.intersects(body))
      << "button " << button.y() << " body ends " << body.bottom();
}

TEST_F(DeviceManagerScreenTest, EveryBottomBarActionHasAShortcutShownInItsTooltip) {
  DeviceManagerScreen* screen = open(kNfcDevice, DummyDefaults());
  for (auto* button : screen->findChild<QFrame*>("bottomBar")->findChildren<QToolButton*>()) {
    QAction* action = button->defaultAction();
    EXPECT_FALSE(action->shortcut().isEmpty()) << action->objectName().toStdString();
    // Native text is the form shown to users on the platform, so the tooltip has to hold the same
    // form, not the portable one.
    EXPECT_TRUE(action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)))
        << action->toolTip().toStdString();
  }
}

TEST_F(DeviceManagerScreenTest, UsbDevicesShowTheAttachMarkOthersDoNot) {
  // An empty list, which is different from no value at all: the mark is then present with its
  // "attached" property false.
  usbDeviceList() = std::vector<UsbDeviceRecord>{};
  EXPECT_NE(open(kUsbDevice)->findChild<QLabel*>("attachMark"), nullptr);
  EXPECT_FALSE(open(kUsbDevice)->findChild<QLabel*>("attachMark")->property("attached").toBool());
  EXPECT_EQ(open(kNfcDevice, DummyDefaults())->findChild<QLabel*>("attachMark"), nullptr);
  // The list is reached through a reference that outlives this test, so its value is cleared for
  // the tests that follow.
  usbDeviceList().reset();
}

TEST_F(DeviceManagerScreenTest, ResetWithYesReloadsTheDefaultsAndNoChangesNothing) {
  DeviceManagerScreen* screen = open(kUsbDevice);
  // A copy, since the next line edits the shown model itself.
  const OrvDeviceDsp defaults = *screen->shownModel();
  screen->shownModel()->info.serial = 4242;  // an unsaved edit

  // The yes answer has to come last: it replaces the edited model, and the two other answers are
  // checked by finding the edit, serial 4242, still there.
  for (const char* answer : {"noButton", "backdrop", "yesButton"}) {
    const auto before = screen->shownModel();
    click(screen, "RESET");
    auto* dialog = findVisible<OverlayDialog>(app.get(), "showYesNoAlert");
    ASSERT_NE(dialog, nullptr);
    if (std::string(answer) == "backdrop") {
      // A point near the corner of the overlay, outside its panel, so the click lands on the
      // backdrop and counts as a no.
      QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
      QTest::mouseClick(dialog->findChild<QPushButton*>(answer), Qt::LeftButton);
    }
    // The dialog is still read after its answer, so it must be hidden at once but not deleted
    // before control returns to the event loop.
    EXPECT_FALSE(dialog->isVisible());
    if (std::string(answer) == "yesButton") {
      // A reset puts a new model object in place of the shown one, so a changed pointer is the
      // sign that the reload is done.
      ASSERT_TRUE(processUntil([&] { return screen->shownModel() != before; }));
      EXPECT_EQ(*screen->shownModel(), defaults);
    } else {
      // Gives an unwanted reload time to arrive; without the wait the checks below would pass
      // before it could happen.
      QTest::qWait(50);
      EXPECT_EQ(screen->shownModel(), before) << answer;
      EXPECT_EQ(screen->shownModel()->info.serial, 4242) << answer;
    }
  }
}

TEST_F(DeviceManagerScreenTest, SaveThenLoadGivesTheSameModel) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("saved.txt").toStdString();
  DeviceManagerScreen* screen = open(kUsbDevice);
  screen->shownModel()->info.serial = 1234;
  // Taken after the edit and before SAVE, which itself changes the releases of the shown model.
  const OrvDeviceDsp edited = *screen->shownModel();

  // The one answer serves both steps: SAVE writes to this path and LOAD reads from it.
  services.chooser->setAnswer(path);
  click(screen, "SAVE");
  ASSERT_TRUE(processUntil([&] { return findVisible<QWidget>(app.get(), "toast") != nullptr; }));
  EXPECT_EQ(findVisible<QLabel>(app.get(), "toastText")->text(),
            QString::fromStdString("SAVED\n" + path));  // where it went
  ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));

  screen->shownModel()->info.serial = 1;  // changed after saving: the load must bring 1234 back
  const auto before = screen->shownModel();
  click(screen, "LOAD");
  ASSERT_TRUE(processUntil([&] { return screen->shownModel() != before; }));
  EXPECT_TRUE(processUntil([&] {  // the SAVED toast may still be showing beside it
    for (QLabel* toast : app->findChildren<QLabel*>("toastText")) {
      if (toast->isVisible() && toast->text() == "LOADED: saved.txt") return true;
    }
    return false;
  }));
  OrvDeviceDsp loaded = *screen->shownModel();
  EXPECT_EQ(loaded.info.serial, 1234);
  // Saving sets the releases to 0 in the shown model too, so the whole model matches.
  OrvDeviceDsp expected = edited;
  expected.info.hw = 0;
  expected.info.fw = 0;
  // The image holds the barcode at its full field width, padded with blanks.
  EXPECT_EQ(QString::fromStdString(loaded.info.barcode).trimmed().toStdString(),
            edited.info.barcode);
  // The blanks were checked just above, so the padded barcode is taken over here; otherwise it
  // alone would make the comparison of the whole model fail.
  expected.info.barcode = loaded.info.barcode;
  EXPECT_EQ(loaded.toJson(), expected.toJson());
}

TEST_F(DeviceManagerScreenTest, ACancelledSaveWritesNothingAndAFailedOneSaysSo) {
  DeviceManagerScreen* screen = open(kUsbDevice);
  // No path is what the chooser gives when the user cancels, and that must end silently, without
  // even an error toast.
  services.chooser->setAnswer(std::nullopt);
  click(screen, "SAVE");
  QTest::qWait(50);
  EXPECT_EQ(findVisible<QWidget>(app.get(), "toast"), nullptr);

  // The folder does not exist, so the file cannot be created and the write itself fails.
  services.chooser->setAnswer("/nonexistent-folder/x.txt");
  click(screen, "SAVE");
  ASSERT_TRUE(processUntil([&] { return findVisible<QWidget>(app.get(), "toast") != nullptr; }));
  EXPECT_EQ(findVisible<QLabel>(app.get(), "toastText")->text(), "FILE NOT SAVED!");
}

// The PDF button is "Export report…": the fields asked first (typed into the dialog), then the
// file, then the report holding them; the next export starts from the values given last.
TEST_F(DeviceManagerScreenTest, ExportReportAsksTheFieldsThenWritesTheReport) {
  QStandardPaths::setTestModeEnabled(true);
  // Clears the values remembered from an earlier run. The test types into the fields, so "Roof 3"
  // would otherwise be added to an old value.
  QSettings(QSettings::UserScope, QCoreApplication::applicationName(),
            QCoreApplication::applicationName())
      .remove("report");
  DeviceManagerScreen* screen = open(kNfcDevice, DummyDefaults());
  services.chooser->setAnswer("/tmp/report.pdf");
  QAction* exportAction = screen->commandAction(MenuCommand::ExportReport);
  ASSERT_NE(exportAction, nullptr);
  // The button and the menu command share one action, so the text and shortcut checked below hold
  // for both.
  EXPECT_EQ(screen->findChild<QToolButton*>("bottom_PDF")->defaultAction(), exportAction);
  EXPECT_EQ(exportAction->text(), QStringLiteral("Export report…"));
  EXPECT_EQ(exportAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));

  click(screen, "PDF");
  ReportFieldsDialog* dialog = nullptr;
  // The assignment inside the condition is intended: it polls until the dialog shows and keeps the
  // pointer for the steps below.
  ASSERT_TRUE(processUntil([&] { return (dialog = findVisible<ReportFieldsDialog>(app.get())); }));
  EXPECT_TRUE(services.pdf->requests().empty()) << "nothing is written before the fields";
  auto* site = dialog->findChild<QLineEdit*>("reportSite");
  QTest::keyClicks(site, "Roof 3");
  QTest::keyClicks(dialog->findChild<QLineEdit*>("reportInstaller"), "Ann");
  QTest::keyClicks(dialog->findChild<QPlainTextEdit*>("reportNotes"), "Mast B");
  QTest::mouseClick(dialog->findChild<QPushButton*>("reportFieldsOk"), Qt::LeftButton);

  ASSERT_TRUE(processUntil([&] { return findVisible<QWidget>(app.get(), "snackBar") != nullptr; }));
  EXPECT_EQ(findVisible<QLabel>(app.get(), "snackBarText")->text(), "Pdf Saved");
  // Asserted, because front() on an empty list would be undefined. The report is inspected as it
  // was handed to the PDF service.
  ASSERT_EQ(services.pdf->requests().size(), 1u);
  const InstallationReport& report = services.pdf->requests().front().report;
  EXPECT_EQ(report.deviceName, "DSP 44");
  // The typed fields are the last three header lines, in the order site, installer, notes. This
  // needs a header of at least three lines.
  const std::vector<ReportLine> fields(report.header.end() - 3, report.header.end());
  EXPECT_EQ(fields, (std::vector<ReportLine>{
                        {"Site", "Roof 3"}, {"Installer", "Ann"}, {"Notes", "Mast B"}}));
  EXPECT_FALSE(report.tables.empty());

  // Ctrl+E runs the same action; the dialog remembers; Cancel writes nothing.
  // The offscreen platform gives the activation back to no window once the fields dialog (a
  // window of its own) closes, where a desktop gives it back to the window: the shortcut needs it.
  app->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == app->windowHandle(); }));
  QTest::keyClick(screen, Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return (dialog = findVisible<ReportFieldsDialog>(app.get())); }));
  EXPECT_EQ(dialog->findChild<QLineEdit*>("reportSite")->text(), "Roof 3");
  EXPECT_EQ(dialog->fields().notes, "Mast B");
  QTest::mouseClick(dialog->findChild<QPushButton*>("reportFieldsCancel"), Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return findVisible<ReportFieldsDialog>(app.get()) == nullptr; }));
  // Still the one request of the first export: opening the dialog again and cancelling it added
  // none.
  EXPECT_EQ(services.pdf->requests().size(), 1u);
}

// Every flavour has both report commands, the PDF button or not; printing paints the same report
// on a QPrinter, here one that prints to a file read back with poppler.
TEST_F(DeviceManagerScreenTest, ReportCommandsInEveryFlavourAndPrintingPaintsTheReport) {
  // This flavour has no PDF button in its bar, so it shows that the commands do not depend on the
  // button.
  DeviceManagerScreen* screen = open(kUsbDevice, IxaUsbDefaults());
  ASSERT_NE(screen->commandAction(MenuCommand::ExportReport), nullptr);
  QAction* print = screen->commandAction(MenuCommand::PrintReport);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), QStringLiteral("Print report…"));
  EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));

  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  // The print action is only looked up above; the report is built and painted here directly, so no
  // print dialog has to be answered. The date, application name and version are fixed values.
  const InstallationReport report = buildInstallationReport(
      *screen->shownModel(), screen->channelPlans(), {"Roof 3", "", "", ""},
      {"2026-12-16 10:30", "IXA USB", "1.0.0"});
  ASSERT_EQ(paintInstallationReport(printer, report, reportLookOf(IxaUsbDefaults())), 1);
  QProcess text;
  text.start("pdftotext", {"-layout", dir.filePath("printed.pdf"), "-"});
  // Needs pdftotext on the machine: when the program cannot be started, this returns false and the
  // test fails here. The "-" argument sends the text to standard output, which is read next.
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* wanted : {"Installation report", "DSP 44 USB DAB (4410)", "Roof 3"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(wanted))) << wanted;
  // Accepts "1/1" as well as "1 / 1", and the word boundaries keep "11 / 1" or "1 / 12" from
  // passing as a single page.
  EXPECT_TRUE(printed.contains(QRegularExpression(R"(\b1 ?/ ?1\b)"))) << printed.toStdString();
}

// Every text of a dialog, one per line.
QString textsOf(QWidget* dialog) {
  QStringList texts;
  // Hidden labels are included, while the texts of buttons and line edits are not.
  for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
  return texts.join('\n');
}

TEST_F(DeviceManagerScreenTest, AnUnknownDeviceShowsTheErrorAndButtonsDoNothing) {
  // There is no description for id 999, so loading fails and the screen settles on its error text
  // instead of a body.
  DeviceManagerScreen* screen = open(OrvDevice{"Ghost", 999, OrvDeviceType::DSPUSB});
  EXPECT_EQ(findVisible<QLabel>(screen, "errorText")->text(), "ERROR - Device Manager: Unknown!");
  auto* alert = findVisible<OverlayDialog>(app.get(), "showAlert");
  ASSERT_NE(alert, nullptr);
  // Not a bare "Error": the model, and the file that is missing.
  EXPECT_TRUE(textsOf(alert).contains("Ghost (999): ")) << textsOf(alert).toStdString();
  EXPECT_TRUE(textsOf(alert).contains("assets/configs/devs/ixa/999.json"))
      << textsOf(alert).toStdString();
  // The button is still in the bar, but without a model it must not even ask its question.
  click(screen, "RESET");
  EXPECT_EQ(findVisible<OverlayDialog>(app.get(), "showYesNoAlert"), nullptr);
  EXPECT_EQ(screen->shownModel(), nullptr);
}

TEST_F(DeviceManagerScreenTest, ABrokenDescriptionsAlertNamesTheModelTheFileAndTheKey) {
  QTemporaryDir root;
  const std::filesystem::path assets = std::filesystem::path(root.path().toStdString()) / "assets";
  // A private copy of the assets, so one description can be damaged without touching the files the
  // other tests read.
  std::filesystem::copy(std::filesystem::path(IXA_TEST_ASSET_ROOT) / "assets", assets,
                        std::filesystem::copy_options::recursive);
  const auto description = assets / "configs/devs/ixa/4410.json";
  // The temporary stream is closed at the end of this statement, before the same file is opened
  // for writing two lines below.
  Json json = Json::parse(std::ifstream(description));
  json.erase("inputs");
  std::ofstream(description) << json.dump();
  // Has to come before open(), which reads the description from this folder.
  setAssetRoot(root.path().toStdString());

  open(kUsbDevice);
  auto* alert = findVisible<OverlayDialog>(app.get(), "showAlert");
  // Restored before the assertion that may leave the test early; otherwise later tests would look
  // for their assets in a folder that is deleted with this test.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  ASSERT_NE(alert, nullptr);
  const QString texts = textsOf(alert);
  EXPECT_TRUE(texts.contains("DSP 44 USB DAB (4410): ")) << texts.toStdString();
  EXPECT_TRUE(texts.contains("4410.json")) << texts.toStdString();
  EXPECT_TRUE(texts.contains("inputs")) << texts.toStdString();
}

TEST_F(DeviceManagerScreenTest, ReadWriteAndPasswordOnlyLogForNow) {
  CapturedLog log;
  DeviceManagerScreen* screen = open(kUsbDevice);
  // The three names give three different log lines, so one captured log can serve the whole loop.
  for (const char* name : {"READ", "WRITE", "PSW"}) {
    click(screen, name);
    EXPECT_TRUE(log.contains(
        std::string("_DeviceManagerScreen.bottomNavigationBar -> clicked on ") + name));
    // WRITE first shows its preview; Cancel sends nothing.
    if (auto* preview = findVisible<OverlayDialog>(app.get(), "differencesAlert"))
      QTest::mouseClick(preview->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  }
}

TEST_F(DeviceManagerScreenTest, TheManualButtonOpensTheManualOrShowsItsAddressToCopy) {
  CapturedLog log;
  DeviceManagerScreen* screen = open(kUsbDevice);
  auto* manual = screen->findChild<QToolButton*>("manualButton");
  EXPECT_TRUE(manual->toolTip().startsWith("Manual")) << manual->toolTip().toStdString();
  QTest::mouseClick(manual, Qt::LeftButton);
  const std::string link = screen->shownModel()->link2manual;
  // An empty address would make the comparisons below meaningless, so the test stops here if the
  // description has none.
  ASSERT_FALSE(link.empty());
  // Compares the whole list, so the address has to be launched once and nothing else with it.
  EXPECT_EQ(services.launched, std::vector<std::string>{link});
  EXPECT_FALSE(log.contains("link2manual is null"));
  // The test launcher opens nothing: the address is shown, and COPY puts it on the clipboard.
  auto* alert = findVisible<OverlayDialog>(app.get(), "copyAlert");
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->findChild<QLineEdit*>("copyValue")->text().toStdString(), link);
  // Pressed by keyboard, so this also checks that Return on the focused button copies the address
  // and closes the alert.
  QTest::keyClick(alert->findChild<QPushButton*>("copyButton"), Qt::Key_Return);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), link);
  EXPECT_FALSE(alert->isVisible());
}

}  // namespace
}  // namespace ixa::ui::test

namespace ixa::ui::test {
namespace {

// Builds its own app without the fixture. The keys go to the app window and not to a button, so
// the shortcut has to work from the window as a whole.
TEST(DeviceManagerShortcutsTest, TheResetKeyAsksTheResetQuestion) {
  TestServices services;
  auto app = makeApp(services.context(IxaUsbDefaults()));
  const OrvDevice device{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};
  app->start(std::string(kRouteDeviceManager),
             {{kArgDevice, device}, {kArgCustomValues, IxaUsbDefaults()}});
  auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  ASSERT_TRUE(processUntil([screen] { return screen->settled(); }));
  QTest::keySequence(app.get(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
  auto* question = findVisible<OverlayDialog>(app.get(), "showYesNoAlert");
  ASSERT_NE(question, nullptr);
  // Escape answers the question (no) instead of leaving the page.
  QTest::keyClick(app.get(), Qt::Key_Escape);
  EXPECT_FALSE(question->isVisible());
  // The same screen is still on top: the one Escape was used up by the question and did not also
  // go back a page.
  EXPECT_EQ(app->navigator().top(), screen);
}

}  // namespace
}  // namespace ixa::ui::test
