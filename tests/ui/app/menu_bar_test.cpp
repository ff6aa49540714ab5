// The window's menu bar and files: the menus run the pages' own actions (the same as the
// buttons and keys), entries that do not apply are disabled, the title names the device and the
// file, recent files, and a configuration file opened by name (command line, drop, recent).
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>

#include "../../core/device_manager/device_manager_test_support.h"
#include "navigation/menu_bar_model.h"
#include "navigation/route_generator.h"
#include "ui/app/app_menu_bar.h"
#include "ui/app/app_settings.h"
#include "ui/app/program_options.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_editor/open_editor.h"
#include "ui/screens/device_manager/config_history.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/devices_browser/devices_browser_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/filter_map/filter_map_widget.h"

namespace ixa::ui::test {
namespace {

using device_manager_test::description;
using device_manager_test::imageOf;
using device_manager_test::writeBytes;

// The id is also the model number that tests pass to configuration(), so a file written for 4410
// belongs to this device.
const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};

// Tests build a window with openApp() or openDevice(), write configuration files into a temporary
// folder and script the file chooser's answers. A serial number put into a file serves as its
// marker: once the shown model carries it, that file has been loaded.
class MenuBarTest : public testing::Test {
 protected:
  // Test mode moves the writable locations of QStandardPaths to test folders. It applies to the
  // whole process, so it is switched off again after the suite.
  static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
  static void TearDownTestSuite() { QStandardPaths::setTestModeEnabled(false); }

  void SetUp() override {
    // Stored settings outlive the app object, so recent files or a folded map left by an earlier
    // test would change the menus and the map seen by the next one.
    storeRecentFiles({});
    appSettings().remove(QLatin1String(FilterMapWidget::kFoldedSetting));
  }

  // Builds the window without starting a route, so that a test can still choose between the
  // catalogue, a device and restoring the geometry. Calling it again replaces the previous app,
  // and page pointers taken from that app are then dangling.
  void openApp(const CustomDefaults& flavor = IxaUsbDefaults()) {
    AppContext context = services.context(flavor);
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
  }
  // Starts directly on the device route, without passing through the catalogue.
  DeviceManagerScreen* openDevice(const OrvDevice& device = kUsbDevice) {
    openApp();
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, device}, {kArgCustomValues, IxaUsbDefaults()}});
    return settledScreen();
  }
  // Looks up the top page again at each poll, because loading a file can put a new page in place
  // of the old one. Tests therefore call this again after a load instead of keeping their earlier
  // pointer. On a timeout the failure is recorded and the last page found, possibly null, is
  // returned.
  DeviceManagerScreen* settledScreen() {
    DeviceManagerScreen* screen = nullptr;
    EXPECT_TRUE(processUntil([&] {
      screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
      return screen != nullptr && screen->settled() && screen->shownModel() != nullptr;
    }));
    return screen;
  }
  // A saved configuration of a shipped model, named `name`.
  QString configuration(std::int64_t model, const QString& name, std::int64_t serial = 0,
                        const CustomDefaults& flavor = IxaUsbDefaults()) {
    // Starts from the shipped description and changes the serial alone, so the file stays a valid
    // image of that model. With the default serial 0 it cannot be told from the shipped values,
    // which have serial 0 too; tests that must recognise the file pass a number such as 777.
    OrvDeviceDsp saved = description(model, flavor);
    saved.info.serial = serial;
    const QString path = folder.filePath(name);
    writeBytes(path.toStdString(), imageOf(saved));
    return path;
  }
  // Finds the menu by its object name, which is the title's key ("menu_file"), not the translated
  // text ("&File").
  QMenu* menu(const char* titleKey) const {
    return app->menuBar()->findChild<QMenu*>(QString::fromLatin1(titleKey));
  }
  void reactivate() {
    app->activateWindow();
    // Not qWaitForWindowActive: the window counts as active while its closed popup still holds
    // the focus window.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == app->windowHandle(); }));
  }
  // The window's title as the desktop shows it (the mark resolved).
  QString shownTitle() const { return app->windowHandle()->title(); }
  // Returns null when no visible dialog has this name, so the same call serves to wait for a
  // dialog to open and for it to close.
  OverlayDialog* dialog(const char* name) const {
    return findVisible<OverlayDialog>(app.get(), QString::fromLatin1(name));
  }
  // The serial alone identifies the loaded file, so the value looked for must differ from the one
  // on screen before the step; otherwise this returns true at once.
  bool showsModelWithSerial(std::int64_t serial) {
    return processUntil([&] {
      auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
      return screen != nullptr && screen->shownModel() != nullptr &&
             screen->shownModel()->info.serial == serial;
    });
  }

  // Members are destroyed in reverse order: the app goes first, and the folder with its files is
  // removed last.
  QTemporaryDir folder;
  TestServices services;
  std::unique_ptr<App> app;
};

TEST_F(MenuBarTest, OnTheCatalogueEveryCommandIsShownDisabledAndQuitWorks) {
  openApp();
  app->start();
  ASSERT_TRUE(processUntil([&] { return app->navigator().top()->settled(); }));
  QStringList titles;
  for (QAction* action : app->menuBar()->actions()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Device", "&View", "&Help"}));
  for (const MenuModel& model : menuBarModel()) {
    for (const MenuEntry& entry : model.entries) {
      // Entries without a command have no action to look up through entryAction().
      if (!entry.command) continue;
      QAction* action = app->menus().entryAction(*entry.command);
      EXPECT_FALSE(action->isEnabled()) << entry.labelKey;
      // The disabled action has to be the very object placed in the menu under this title; an
      // equal label on another action would not do.
      EXPECT_TRUE(menu(model.titleKey.data())->actions().contains(action)) << entry.labelKey;
    }
  }
  // Qt menus show the part after the tab in the shortcut column.
  EXPECT_EQ(app->menus().entryAction(MenuCommand::SaveAs)->text(), "Save &as…\tCtrl+Shift+S");
  EXPECT_EQ(shownTitle().toStdString(), "IXA USB");
  // Ctrl+Q closes the window.
  QTest::keyClick(app.get(), Qt::Key_Q, Qt::ControlModifier);
  // Closing hides the window, but the App object lives on in the fixture, so it can still be
  // asked.
  EXPECT_FALSE(app->isVisible());
}

TEST_F(MenuBarTest, MenusRunTheButtonsActionsAndFollowThePage) {
  DeviceManagerScreen* screen = openDevice();
  // One action each: the menu entry is the button's action.
  const std::pair<MenuCommand, const char*> buttons[] = {{MenuCommand::OpenConfiguration, "LOAD"},
                                                         {MenuCommand::Save, "SAVE"},
                                                         {MenuCommand::Read, "READ"},
                                                         {MenuCommand::Write, "WRITE"},
                                                         {MenuCommand::ChangePassword, "PSW"},
                                                         {MenuCommand::Reset, "RESET"}};
  for (const auto& [command, name] : buttons) {
    auto* button = screen->findChild<QToolButton*>(QStringLiteral("bottom_%1").arg(name));
    ASSERT_NE(button, nullptr) << name;
    // Comparing the action pointers shows more than equal texts would: with one shared QAction,
    // enabling, checking and triggering cannot differ between the button and the menu.
    EXPECT_EQ(app->menus().entryAction(command), button->defaultAction()) << name;
  }
  // The button keeps its own label, the menu shows the entry's.
  EXPECT_EQ(screen->findChild<QToolButton*>("bottom_LOAD")->text(), "LOAD");
  EXPECT_EQ(app->menus().entryAction(MenuCommand::OpenConfiguration)->text(),
            "&Open configuration…");
  for (const MenuCommand command : {MenuCommand::SaveAs, MenuCommand::BackToDevices,
                                    MenuCommand::ToggleFilterMap, MenuCommand::Manual}) {
    EXPECT_TRUE(app->menus().entryAction(command)->isEnabled()) << static_cast<int>(command);
  }

  // Alt+F, then O (the entry's mnemonic) asks for a file, as the LOAD button does.
  const QString saved = configuration(4410, "loaded.ixa", 777);
  // The scripted chooser replies from what was set beforehand, so the answer must be in place
  // before the keys that open it.
  services.chooser->setAnswer(saved.toStdString());
  QTest::keyClick(app.get(), Qt::Key_F, Qt::AltModifier);
  QMenu* file = nullptr;
  // The popup must be up before the next key, because the mnemonic O is sent to the menu and not
  // to the window.
  ASSERT_TRUE(processUntil([&] {
    file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return file != nullptr;
  }));
  EXPECT_EQ(file, menu("menu_file"));
  QTest::keyClick(file, Qt::Key_O);
  ASSERT_TRUE(showsModelWithSerial(777));
  // Requests add up over the whole test: one after this load, two after Ctrl+O, and four after the
  // two save shortcuts. The indexes used below rely on that order.
  ASSERT_EQ(services.chooser->requests().size(), 1u);
  EXPECT_EQ(services.chooser->requests()[0].kind, ScriptedFileChooser::Request::Kind::Open);
  EXPECT_EQ(shownTitle().toStdString(), "DSP 44 USB DAB \u2014 loaded.ixa \u2014 IXA USB");

  // Ctrl+O on the new page's button reaches the same flow; a cancel changes nothing.
  screen = settledScreen();
  // An empty answer stands for a cancelled chooser, so the request is recorded and the page stays.
  services.chooser->setAnswer(std::nullopt);
  // The offscreen platform leaves no window active once a menu's popup closes (a desktop gives
  // the activation back to the window): the keys below need it back.
  reactivate();
  QTest::keyClick(app.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(processUntil([&] { return services.chooser->requests().size() == 2u; }));
  EXPECT_EQ(app->menus().entryAction(MenuCommand::OpenConfiguration),
            screen->action(BottomBarAction::Load));

  // An edit marks the title after the file's name.
  screen->shownModel()->info.serial = 4242;
  // The model is changed directly, past the undo history, so the modified flag has to be set by
  // hand as well.
  app->setWindowModified(true);
  EXPECT_EQ(shownTitle().toStdString(), "DSP 44 USB DAB \u2014 loaded.ixa* \u2014 IXA USB");

  // Save as offers the file shown; Save (Ctrl+S) suggests NAME_YYYYMMDD.ixa.
  services.chooser->setAnswer(std::nullopt);
  // Both shortcuts are sent before waiting, and both choosers are cancelled, so no file is
  // written. Request 2 then belongs to Save as and request 3 to Save.
  QTest::keyClick(app.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(app.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return services.chooser->requests().size() == 4u; }));
  EXPECT_EQ(services.chooser->requests()[2].suggestedName, saved.toStdString());
  const std::string suggested = services.chooser->requests()[3].suggestedName;
  // rfind with position 0 tests for a prefix. The date in the middle is left unchecked because it
  // changes with the day of the run.
  EXPECT_EQ(suggested.rfind("DSP 44 USB DAB_", 0), 0u) << suggested;
  EXPECT_EQ(suggested.substr(suggested.size() - 4), ".ixa") << suggested;

  // Device > Back to devices (Alt+D, B) asks about the edit first; CANCEL stays.
  QTest::keyClick(app.get(), Qt::Key_D, Qt::AltModifier);
  QMenu* device = nullptr;
  ASSERT_TRUE(processUntil([&] {
    device = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return device != nullptr;
  }));
  QTest::keyClick(device, Qt::Key_B);
  OverlayDialog* question = nullptr;
  // The assignment inside the condition keeps the dialog that ended the wait, so the click below
  // can use it.
  ASSERT_TRUE(processUntil([&] { return (question = dialog("unsavedEditsAlert")) != nullptr; }));
  EXPECT_FALSE(app->menuBar()->isEnabled());  // the menus wait for the answer too
  QTest::mouseClick(question->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  // The same page object is still on top, so the cancel neither left the page nor rebuilt it.
  EXPECT_EQ(app->navigator().top(), screen);
  EXPECT_TRUE(app->menuBar()->isEnabled());
}

TEST_F(MenuBarTest, FilterMapEntryFoldsTheMapAndFollowsItsButton) {
  DeviceManagerScreen* screen = openDevice();
  QAction* entry = app->menus().entryAction(MenuCommand::ToggleFilterMap);
  auto* map = screen->findChild<FilterMapWidget*>();
  ASSERT_NE(map, nullptr);
  // SetUp removed the stored fold setting, so the map starts open. A checked entry means that the
  // map is unfolded.
  EXPECT_TRUE(entry->isChecked());
  entry->trigger();
  EXPECT_TRUE(map->folded());
  // The choice is stored as soon as the entry is triggered, without waiting for the window to
  // close.
  EXPECT_TRUE(appSettings().value(QLatin1String(FilterMapWidget::kFoldedSetting)).toBool());
  // The way back goes through the map's own button, to show that the menu entry follows a change
  // it did not make.
  QTest::mouseClick(map->findChild<QToolButton*>("filterMapFold"), Qt::LeftButton);
  EXPECT_FALSE(map->folded());
  EXPECT_TRUE(entry->isChecked());
}

TEST_F(MenuBarTest, LoadAndSaveFillTheRecentFilesWhichOpenTheirDevice) {
  DeviceManagerScreen* screen = openDevice();
  const QString first = configuration(4410, "first.ixa", 11);
  const QString saved = folder.filePath("saved.ixa");
  services.chooser->setAnswer(first.toStdString());
  screen->action(BottomBarAction::Load)->trigger();
  ASSERT_TRUE(showsModelWithSerial(11));
  // The load may have replaced the page, so the Save action is taken from the page now on top.
  screen = settledScreen();
  services.chooser->setAnswer(saved.toStdString());
  screen->action(BottomBarAction::Save)->trigger();
  ASSERT_TRUE(processUntil([&] { return QFile::exists(saved); }));
  // The newest file comes first: the save followed the load, so saved.ixa stands before first.ixa.
  EXPECT_EQ(storedRecentFiles(),
            (std::vector<std::string>{saved.toStdString(), first.toStdString()}));
  QMenu* recent = app->menus().recentMenu();
  // The entries are numbered from 1, with the digit as mnemonic, and show the file name without
  // its folder.
  EXPECT_EQ(recent->actions().at(0)->text(), "&1 saved.ixa");
  EXPECT_EQ(recent->actions().at(1)->text(), "&2 first.ixa");
  EXPECT_EQ(shownTitle().toStdString(), "DSP 44 USB DAB \u2014 saved.ixa \u2014 IXA USB");

  // From the catalogue, a recent file opens its device with the file loaded.
  app->menus().entryAction(MenuCommand::BackToDevices)->trigger();
  ASSERT_TRUE(processUntil(
      [&] { return qobject_cast<DevicesBrowserScreen*>(app->navigator().top()) != nullptr; }));
  EXPECT_EQ(shownTitle().toStdString(), "IXA USB");
  // Going back to the catalogue leaves the list as it was, so index 1 is still first.ixa. Its
  // serial 11 then shows that the file, and not just the device, was opened.
  recent->actions().at(1)->trigger();
  ASSERT_TRUE(showsModelWithSerial(11));
  EXPECT_EQ(shownTitle().toStdString(), "DSP 44 USB DAB \u2014 first.ixa \u2014 IXA USB");

  // Clear empties the list, here and for the next run.
  recent->findChild<QAction*>("recentClear")->trigger();
  // The stored list is what the next run reads; the line below checks the menu of this run.
  EXPECT_TRUE(storedRecentFiles().empty());
  EXPECT_FALSE(recent->actions().at(0)->isEnabled());  // "No recent files"
}

// An entry whose file went away says so and offers to go: KEEP leaves it, REMOVE takes it out.
TEST_F(MenuBarTest, RecentFileThatCannotBeOpenedSaysSoAndOffersToRemoveIt) {
  const QString kept = configuration(4410, "kept.ixa");
  const QString gone = configuration(4410, "gone.ixa");
  // Stored before the app is built, so its menu starts with this list. The file is deleted only
  // after its path has been recorded, which leaves an entry pointing at nothing.
  storeRecentFiles({gone.toStdString(), kept.toStdString()});
  QFile::remove(gone);
  openApp();
  app->start();
  QMenu* recent = app->menus().recentMenu();
  // KEEP has to come first: it leaves the missing file at index 0 for the second round, whereas
  // REMOVE would put kept.ixa there.
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "REMOVE" : "KEEP");
    recent->actions().at(0)->trigger();
    OverlayDialog* question = nullptr;
    ASSERT_TRUE(processUntil([&] { return (question = dialog("showYesNoAlert")) != nullptr; }));
    EXPECT_TRUE(question->findChild<QLabel*>() != nullptr);
    QTest::mouseClick(question->findChild<QPushButton*>(remove ? "yesButton" : "noButton"),
                      Qt::LeftButton);
    // Waiting for the question to close keeps the next round from finding this dialog instead of
    // its own.
    ASSERT_TRUE(processUntil([&] { return dialog("showYesNoAlert") == nullptr; }));
    const std::vector<std::string> expected =
        remove ? std::vector<std::string>{kept.toStdString()}
               : std::vector<std::string>{gone.toStdString(), kept.toStdString()};
    EXPECT_EQ(storedRecentFiles(), expected);
    EXPECT_EQ(recent->actions().at(0)->text(), remove ? "&1 kept.ixa" : "&1 gone.ixa");
  }
  // Nothing was opened meanwhile: the catalogue is still shown.
  EXPECT_NE(qobject_cast<DevicesBrowserScreen*>(app->navigator().top()), nullptr);
}

TEST_F(MenuBarTest, FileOnTheCommandLineOpensItsDeviceWithTheFileLoaded) {
  const QString path = configuration(4410, "AB_20261215.ixa", 4321);
  // The first element stands for the program name, as in argv; the path is the first real
  // argument.
  const ParsedOptions parsed = parseProgramOptions({"ixa-usb", path});
  ASSERT_TRUE(parsed.options && parsed.options->file);
  openApp();
  app->start();
  bool ok = false;
  bool ended = false;
  // The call returns Opening while the load is still under way, and the result arrives later
  // through the callback. The callback writes to locals of this test, so the test waits for
  // `ended` before it reads them.
  EXPECT_EQ(app->openConfigurationFile(QString::fromStdString(*parsed.options->file),
                                       [&](bool success, const QString&) {
                                         ok = success;
                                         ended = true;
                                       }),
            App::FileOpening::Opening);
  // Every body the new screen settles on: the file's model is the first one drawn.
  auto* opened = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  ASSERT_NE(opened, nullptr);
  std::vector<std::int64_t> drawnSerials;
  // The new page is already on top but has not settled yet, so connecting now catches its first
  // editor body. Bodies without a filter map are not counted, since they draw no model.
  QObject::connect(opened, &Page::settledChanged, [&] {
    if (opened->settled() && opened->body()->findChild<FilterMapWidget*>() != nullptr)
      drawnSerials.push_back(opened->shownModel()->info.serial);
  });
  ASSERT_TRUE(processUntil([&] { return ended; }));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(showsModelWithSerial(4321));
  // One entry means that the editor was drawn once, with the file's values. Had the description
  // been shown first and the file loaded over it, the list would be 0, 4321.
  EXPECT_EQ(drawnSerials, std::vector<std::int64_t>{4321});
  EXPECT_EQ(settledScreen()->catalogueDevice(), kUsbDevice);
  // A depth of 1 shows that the device page took the catalogue's place instead of being stacked
  // over it.
  EXPECT_EQ(app->navigator().depth(), 1);
  EXPECT_EQ(shownTitle().toStdString(), "DSP 44 USB DAB \u2014 AB_20261215.ixa \u2014 IXA USB");
  EXPECT_FALSE(app->isWindowModified());
  // The load is still a step: undo brings the description's values back.
  QUndoStack& steps = opened->history().stack();
  // The load must be the sole step in the history, so that the single undo below leads straight
  // back to the description, whose serial is 0.
  ASSERT_EQ(steps.count(), 1);
  EXPECT_TRUE(steps.undoText().contains("AB_20261215.ixa")) << steps.undoText().toStdString();
  steps.undo();
  EXPECT_EQ(opened->shownModel()->info.serial, 0);
}

TEST_F(MenuBarTest, FileRefusedAtStartLeavesTheDescriptionShownAndSaysWhy) {
  openApp();
  app->start(std::string(kRouteDeviceManager),
             {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
  // Three states are kept apart: no value until the callback runs, an empty text on success, and
  // the reason on failure. A load that wrongly succeeded would end the wait and then fail the
  // prefix check.
  std::optional<QString> failure;
  // Called right after start(), without waiting for the page, because this function is meant to
  // hold the file back until the editor settles.
  prepareEditorWhenSettled(
      *app, folder.filePath("missing.ixa").toStdString(), std::nullopt, std::chrono::seconds(10),
      [&](bool success, const QString& message) { failure = success ? QString() : message; });
  ASSERT_TRUE(processUntil([&] { return failure.has_value(); }));
  EXPECT_TRUE(failure->startsWith("the configuration was not loaded")) << failure->toStdString();
  DeviceManagerScreen* screen = settledScreen();
  // The refused file must leave a usable editor behind: the filter map is there, the serial is the
  // description's 0, no file is named and there is nothing to undo.
  EXPECT_NE(screen->body()->findChild<FilterMapWidget*>(), nullptr);
  EXPECT_EQ(screen->shownModel()->info.serial, 0);
  EXPECT_TRUE(screen->shownFile().isEmpty());
  EXPECT_EQ(screen->history().stack().count(), 0);
}

TEST_F(MenuBarTest, DroppedFileGoesThroughTheUnsavedEditsQuestion) {
  DeviceManagerScreen* screen = openDevice();
  // 4242 marks the unsaved edit, so that it can be told from the description's 0 and the dropped
  // file's 99.
  screen->shownModel()->info.serial = 4242;
  app->setWindowModified(true);
  // The file belongs to another model, 4210, so accepting the drop has to change the device as
  // well as the values.
  const QString path = configuration(4210, "other.ixa", 99);

  const auto drop = [&] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = app->rect().center();
    // The enter event goes first, as in a real drag; accepting it is how the window says that it
    // takes the file. The mime data must outlive both events, which hold just a pointer to it.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(app.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(app.get(), &dropped);
  };
  drop();
  OverlayDialog* question = nullptr;
  ASSERT_TRUE(processUntil([&] { return (question = dialog("unsavedEditsAlert")) != nullptr; }));
  QTest::mouseClick(question->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  // Nothing is expected to happen here, so there is no condition to wait for. The pause gives an
  // unwanted load time to show itself before the two checks.
  QTest::qWait(50);
  EXPECT_EQ(app->navigator().top(), screen);
  EXPECT_EQ(screen->shownModel()->info.serial, 4242);

  drop();
  ASSERT_TRUE(processUntil([&] { return (question = dialog("unsavedEditsAlert")) != nullptr; }));
  // Discarding continues with the same drop: the file is opened without being dropped again.
  QTest::mouseClick(question->findChild<QPushButton*>("discardButton"), Qt::LeftButton);
  ASSERT_TRUE(showsModelWithSerial(99));
  EXPECT_EQ(settledScreen()->catalogueDevice().deviceId, 4210);
}

TEST_F(MenuBarTest, FileOfSeveralDevicesAsksWhichAndOfNoneSaysSo) {
  openApp(DummyDefaults());
  app->start();
  const QString shared = configuration(44, "dsp44.ixa", 5, DummyDefaults());
  // The choice dialog is already visible when the call returns, so it is looked up without
  // waiting.
  EXPECT_EQ(app->openConfigurationFile(shared), App::FileOpening::Choosing);
  OverlayDialog* choice = dialog("showChoiceAlert");
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->findChild<QPushButton*>("choice0")->text(), "DSP 44");
  // The second choice is taken on purpose: "DSP 44 V2" on the opened page then proves that the
  // answer decided the device, and not simply the first match.
  QTest::mouseClick(choice->findChild<QPushButton*>("choice1"), Qt::LeftButton);
  ASSERT_TRUE(showsModelWithSerial(5));
  EXPECT_EQ(settledScreen()->catalogueDevice().name, "DSP 44 V2");

  // Written with the default USB flavour while the app runs the other one, so no device in its
  // catalogue matches.
  const QString foreign = configuration(4410, "usb.ixa");
  QString why;
  // A refusal is reported before the call returns, so `why` can be read straight away. The reason
  // goes both to the callback and to an alert in the window.
  EXPECT_EQ(
      app->openConfigurationFile(foreign, [&](bool, const QString& message) { why = message; }),
      App::FileOpening::Refused);
  EXPECT_TRUE(why.contains("not a configuration of any device in the catalogue"))
      << why.toStdString();
  EXPECT_NE(dialog("showAlert"), nullptr);
}

TEST_F(MenuBarTest, WindowGeometryIsRestoredOnTheNextRun) {
  openApp();
  app->start();
  // The size should differ from the one a new window gets by default, or the comparison at the end
  // would pass without a restore.
  app->resize(900, 700);
  app->close();
  // This builds a second window in place of the first; nothing but the stored settings can carry
  // the size over.
  openApp();
  app->restoreWindowSettings();
  EXPECT_EQ(app->size(), QSize(900, 700));
}

}  // namespace
}  // namespace ixa::ui::test
