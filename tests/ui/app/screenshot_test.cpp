// The window's first page and its picture (--screenshot, the README pictures): the window appears
// with the page drawn, and once the page has settled and been painted, the picture is the whole
// page, the same as the window rendered anew.
#include "ui/app/screenshot.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../../core/device_manager/device_manager_test_support.h"
#include "navigation/route_generator.h"
#include "ui/app/app.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_editor/open_editor.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"

namespace ixa::ui::test {
namespace {

const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};

class ScreenshotTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
  static void TearDownTestSuite() { QStandardPaths::setTestModeEnabled(false); }

  // The window as the program builds it: not shown yet.
  void buildApp() {
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceBody = deviceEditorBody();
    app = std::make_unique<App>(std::move(context));
    app->resize(1024, 768);
  }
  // The window, not shown yet, opening the catalogue or the device screen of 4410.
  void startOn(bool device) {
    buildApp();
    if (!device) {
      app->start();
      return;
    }
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
  }
  void loadConfiguration() {
    prepareEditorWhenSettled(*app, configuration(), std::nullopt, std::chrono::seconds(10),
                             [](bool, const QString&) {});
  }
  // A saved configuration of model 4410 whose serial number tells it apart.
  std::string configuration() {
    OrvDeviceDsp saved = device_manager_test::description(4410, IxaUsbDefaults());
    saved.info.serial = 4321;
    const QString path = folder.filePath("saved.ixa");
    device_manager_test::writeBytes(path.toStdString(), device_manager_test::imageOf(saved));
    return path.toStdString();
  }
  DeviceManagerScreen* deviceScreen() const {
    return qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  }

  QTemporaryDir folder;
  TestServices services;
  std::unique_ptr<App> app;
};

TEST_F(ScreenshotTest, TheWindowAppearsWithItsFirstPageDrawn) {
  struct Case {
    const char* name;
    bool device;
    bool file;
  };
  for (const Case& c : {Case{"catalogue", false, false}, Case{"device", true, false},
                        Case{"device with a file", true, true}}) {
    SCOPED_TRACE(c.name);
    startOn(c.device);
    if (c.file) loadConfiguration();
    app->showWhenDrawn();
    // Nothing else has run yet: the first paint to come is the page.
    EXPECT_TRUE(app->isVisible());
    EXPECT_TRUE(app->navigator().top()->settled());
    if (c.device) {
      ASSERT_NE(deviceScreen(), nullptr);
      EXPECT_NE(qobject_cast<DeviceDspManager*>(deviceScreen()->body()), nullptr);
      ASSERT_NE(deviceScreen()->shownModel(), nullptr);
      EXPECT_EQ(deviceScreen()->shownModel()->info.serial, c.file ? 4321 : 0);
    }
    app.reset();
  }
}

TEST_F(ScreenshotTest, ThePictureIsTheWholeSettledPage) {
  struct Case {
    const char* name;
    bool device;
    bool fileAfterShowing;  // a new body set after the window's first paint
  };
  for (const Case& c : {Case{"catalogue", false, false}, Case{"device", true, false},
                        Case{"file loaded once shown", true, true}}) {
    SCOPED_TRACE(c.name);
    startOn(c.device);
    app->showWhenDrawn();
    if (c.fileAfterShowing) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
      QTest::qWait(50);  // painted at least once with the description's values
      loadConfiguration();
    }
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(c.name));
    QImage rendered;
    bool ended = false;
    bool ok = false;
    saveScreenshotWhenSettled(*app, path, std::chrono::seconds(10),
                              [&](bool success, const QString&) {
                                ok = success;
                                ended = true;
                                rendered = app->grab().toImage();
                              });
    ASSERT_TRUE(processUntil([&] { return ended; }, 10000));
    EXPECT_TRUE(ok);
    if (c.fileAfterShowing) EXPECT_EQ(deviceScreen()->shownModel()->info.serial, 4321);
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB32) ==
                rendered.convertToFormat(QImage::Format_RGB32))
        << "the picture is not what the window shows";
    app.reset();
  }
}

// The picture goes through the programs' one writer: a disk that fills up midway (here a file
// size limit) leaves the old picture whole, as do a read-only picture and a pipe in its place
// (never waited on); a link gets the picture in the file it points to.
TEST_F(ScreenshotTest, APictureThatCannotBeWrittenWholeLeavesTheOldOne) {
  startOn(false);
  app->showWhenDrawn();
  const auto text = [](const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  };
  const QString full = folder.filePath("full.png");
  const QString locked = folder.filePath("locked.png");
  const QString pipe = folder.filePath("pipe.png");
  const QString real = folder.filePath("real.png");
  const QString link = folder.filePath("link.png");
  for (const QString& path : {full, locked, real}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old picture");
  }
  QFile::setPermissions(locked, QFileDevice::ReadOwner);
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("real.png", link));

  QString failed;
  {
    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit lowered = before;
    lowered.rlim_cur = 1000;  // far less than the window's picture
    const sighandler_t signal = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    failed = saveWindowPicture(*app, full);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, signal);
  }
  EXPECT_EQ(failed, "Cannot write " + full + ": File too large");
  EXPECT_EQ(text(full), "old picture");
  EXPECT_EQ(saveWindowPicture(*app, locked), "Cannot write " + locked + ": the file is read-only");
  EXPECT_EQ(text(locked), "old picture");
  EXPECT_EQ(saveWindowPicture(*app, pipe), "Cannot write " + pipe + ": Not a regular file");
  EXPECT_EQ(saveWindowPicture(*app, link), QString());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_FALSE(QImage(real).isNull());
  // No temporary file was left by any of them.
  EXPECT_EQ(QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"full.png", "link.png", "locked.png", "pipe.png", "real.png"}));
}

}  // namespace
}  // namespace ixa::ui::test
