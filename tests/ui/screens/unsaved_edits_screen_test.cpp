// The device screen never drops unsaved edits without asking: LOAD, READ and closing the window
// ask "SAVE", "DISCARD" or "CANCEL" first; and LOAD's failures name their reason.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "navigation/route_generator.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"
#include "utils/cfg_versions.h"

namespace ixa::ui::test {
namespace {

// Drives the device screen of a running App through its bottom bar and checks what becomes of an
// edit when the user answers the question. Each test gets a fresh App opened on one USB device,
// changes the model in memory and then clicks. Results are read back from the model, the window's
// modified flag, the chooser's request list, the log and the toasts. The scripted chooser needs
// its answer before the click that uses it, and reactions are mostly awaited with processUntil.
const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};

class UnsavedEditsScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    AppContext context = services.context(IxaUsbDefaults());
    // services.context leaves the body factory unset, so the fixture plugs in the editor body
    // itself.
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    // edit() and savedFile() dereference the shown model, so no test may begin before it exists; a
    // fatal failure here skips the test body.
    ASSERT_TRUE(processUntil([this] { return screen->settled() && screen->shownModel(); }));
  }

  // An edit as the editor makes it: the value and the title's mark.
  void edit(std::int64_t serial) {
    screen->shownModel()->info.serial = serial;
    app->setWindowModified(true);
  }
  void click(const char* name) {
    auto* button = screen->findChild<QToolButton*>(QStringLiteral("bottom_%1").arg(name));
    // A failed ASSERT leaves only this helper; the test itself goes on.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  OverlayDialog* question() const {
    // Only a visible overlay counts, so null means that no question is on display.
    return findVisible<OverlayDialog>(app.get(), "unsavedEditsAlert");
  }
  void answer(const char* button) {
    ASSERT_TRUE(processUntil([this] { return question() != nullptr; })) << "no question";
    QTest::mouseClick(question()->findChild<QPushButton*>(button), Qt::LeftButton);
  }
  QStringList toasts() const {
    QStringList texts;
    for (QLabel* label : app->findChildren<QLabel*>("toastText"))
      if (label->isVisible()) texts << label->text();
    return texts;
  }
  // A saved configuration of the shown model with `serial`.
  QString savedFile(std::int64_t serial) {
    // Borrows the live model to write the file through the real SAVE, then puts the serial and the
    // modified mark back. savedFile(777) leaves saved_777.txt on disk and the screen as it was.
    const QString path = folder.filePath(QStringLiteral("saved_%1.txt").arg(serial));
    const std::int64_t before = screen->shownModel()->info.serial;
    const bool modified = app->isWindowModified();
    screen->shownModel()->info.serial = serial;
    services.chooser->setAnswer(path.toStdString());
    click("SAVE");
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(processUntil([&] { return QFile::exists(path); }));
    screen->shownModel()->info.serial = before;
    app->setWindowModified(modified);
    return path;
  }

  QTemporaryDir folder;
  TestServices services;
  // Declared after services so that it is destroyed first: the launcher in its context points back
  // into services.
  std::unique_ptr<App> app;
  DeviceManagerScreen* screen = nullptr;
};

TEST_F(UnsavedEditsScreenTest, LoadOverUnsavedEditsAsksAndFollowsTheAnswer) {
  const QString file = savedFile(777);
  edit(4242);
  // savedFile() has already used the chooser once, so the loop compares with this count and not
  // with zero.
  const std::size_t requests = services.chooser->requests().size();

  // CANCEL, the backdrop and Escape: no file chooser, the edit stays.
  for (const char* how : {"cancelButton", "backdrop", "Escape"}) {
    SCOPED_TRACE(how);
    click("LOAD");
    ASSERT_TRUE(processUntil([this] { return question() != nullptr; }));
    if (std::string(how) == "backdrop") {
      // The point is in the overlay's own coordinates, close to its corner, to hit the backdrop
      // and not the card.
      QTest::mouseClick(question(), Qt::LeftButton, {}, QPoint(3, 3));
    } else if (std::string(how) == "Escape") {
      // The key goes to a button inside the question, so Escape has to work from there too.
      QTest::keyClick(question()->findChild<QPushButton*>("saveButton"), Qt::Key_Escape);
    } else {
      answer(how);
    }
    ASSERT_TRUE(processUntil([this] { return question() == nullptr; }));
    // That no chooser opens cannot be waited for; this pause gives a late one time to show up in
    // the count.
    QTest::qWait(30);
    EXPECT_EQ(services.chooser->requests().size(), requests);
    EXPECT_EQ(screen->shownModel()->info.serial, 4242);
    EXPECT_TRUE(app->isWindowModified());
  }

  // DISCARD: the file is loaded over the edit.
  services.chooser->setAnswer(file.toStdString());
  click("LOAD");
  answer("discardButton");
  ASSERT_TRUE(processUntil([this] { return screen->shownModel()->info.serial == 777; }));
  EXPECT_FALSE(app->isWindowModified());
}

TEST_F(UnsavedEditsScreenTest, SaveFirstSavesThenLoadsAndACancelledSaveLoadsNothing) {
  const QString file = savedFile(777);
  edit(4242);

  // SAVE whose chooser is cancelled: nothing saved, nothing loaded.
  services.chooser->setAnswer(std::nullopt);
  const std::size_t requests = services.chooser->requests().size();
  click("LOAD");
  // Answers by keyboard and, unlike answer(), without waiting: it counts on the question being up
  // when click() returns.
  QTest::keyClick(findVisible<QPushButton>(app.get(), "saveButton"), Qt::Key_Return);
  // The cancelled save ends (on a slow machine later than at once) and the screen is free again.
  ASSERT_TRUE(processUntil([&] {
    // The request count comes first because the screen may still look settled before the save has
    // begun.
    return services.chooser->requests().size() > requests && screen->settled() &&
           screen->findChild<QToolButton*>("bottom_LOAD")->isEnabled();
  }));
  QTest::qWait(50);
  EXPECT_EQ(services.chooser->requests().size(), requests + 1);  // only the save chooser
  EXPECT_EQ(services.chooser->requests().back().kind, ScriptedFileChooser::Request::Kind::Save);
  EXPECT_EQ(screen->shownModel()->info.serial, 4242);
  EXPECT_TRUE(app->isWindowModified());

  // SAVE that writes the file: the edit is on disk, then LOAD goes on (the same file here).
  services.chooser->setAnswer(file.toStdString());
  click("LOAD");
  answer("saveButton");
  // With N requests before, the cancelled save took index N, so this round adds a save at N+1 and
  // an open at N+2, N+3 in all.
  ASSERT_TRUE(processUntil([&] { return services.chooser->requests().size() == requests + 3; }));
  EXPECT_EQ(services.chooser->requests()[requests + 1].kind,
            ScriptedFileChooser::Request::Kind::Save);
  EXPECT_EQ(services.chooser->requests()[requests + 2].kind,
            ScriptedFileChooser::Request::Kind::Open);
  ASSERT_TRUE(processUntil([this] { return !app->isWindowModified(); }));
  // saved_777.txt now holds 4242, as the save wrote over it. A load without that save would have
  // brought back 777.
  EXPECT_EQ(screen->shownModel()->info.serial, 4242);
}

TEST_F(UnsavedEditsScreenTest, ReadAndClosingAskToo) {
  CapturedLog log;
  edit(4242);
  click("READ");
  answer("cancelButton");
  EXPECT_TRUE(processUntil([&] { return log.contains("READ: cancelled, the edits stay"); }));
  // The cancelled READ kept the edit, so the second click must ask again without a new edit().
  click("READ");
  answer("discardButton");
  EXPECT_TRUE(processUntil([&] { return log.contains("READ: unsaved changes discarded"); }));

  // answer() fails when no question appears, so the discarded READ is expected to leave the window
  // marked as modified.
  app->close();
  answer("cancelButton");
  EXPECT_TRUE(app->isVisible());
  services.chooser->setAnswer(folder.filePath("on_close.txt").toStdString());
  app->close();
  answer("saveButton");
  ASSERT_TRUE(processUntil([this] { return !app->isVisible(); }));
  EXPECT_TRUE(QFile::exists(folder.filePath("on_close.txt")));
}

TEST_F(UnsavedEditsScreenTest, LoadNamesWhyAFileIsRefusedAndACancelDoesNothing) {
  // Another model's file: its model byte differs.
  const QString file = savedFile(777);
  QFile bytes(file);
  ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
  QByteArray image = bytes.readAll();
  bytes.close();
  const cfg_version& layout =
      screen->cfgVersions()->requireVersion(screen->shownModel()->cfgversion);
  ASSERT_TRUE(layout.model.has_value());
  // The layout's offset indexes the file's bytes directly. Adding one always gives a different
  // byte, since 255 wraps to 0.
  image[static_cast<int>(*layout.model)] =
      static_cast<char>(image[static_cast<int>(*layout.model)] + 1);
  const QString other = folder.filePath("other.txt");
  QFile out(other);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(image);
  out.close();

  // Kept to compare the model object itself: a reload with equal values would still count as a
  // change.
  const auto before = screen->shownModel();
  services.chooser->setAnswer(other.toStdString());
  click("LOAD");
  ASSERT_TRUE(
      processUntil([this] { return toasts().contains("The file belongs to another model"); }));
  EXPECT_EQ(screen->shownModel(), before);

  // A cancelled chooser: no load, no rebuild, no message.
  ASSERT_TRUE(processUntil([this] { return toasts().isEmpty(); }, 10000));
  QWidget* body = screen->body();
  services.chooser->setAnswer(std::nullopt);
  click("LOAD");
  QTest::qWait(100);
  EXPECT_EQ(screen->shownModel(), before);
  EXPECT_EQ(screen->body(), body);
  EXPECT_TRUE(toasts().isEmpty());
}

}  // namespace
}  // namespace ixa::ui::test
