// The language switch at run time: View > Language chosen with real clicks changes the texts on
// screen at once (the catalogue, a device screen holding unsaved edits, a detail screen in the
// middle of an edit) without losing anything, and the choice is back at the next start.
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "ui/app/language_menu.h"
#include "ui/screens/device_editor/detail_page.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/title_bar.h"

namespace ixa::ui::test {
namespace {

const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};

QString text(const std::string& value) { return QString::fromStdString(value); }

class LanguageSwitchTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
  static void TearDownTestSuite() { QStandardPaths::setTestModeEnabled(false); }
  void SetUp() override { forget(); }
  void TearDown() override {
    app.reset();
    LanguageSwitch::instance().start(AppLocale::en);
    forget();
  }
  static void forget() {
    QSettings(QSettings::UserScope, QCoreApplication::applicationName(),
              QCoreApplication::applicationName())
        .clear();
  }

  App& start() {
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    languageMenu = app->menuBar()->addMenu(QString());
    fillLanguageMenu(*languageMenu);
    return *app;
  }

  // Opens the menu from the menu bar and clicks the entry, as a user does.
  void choose(const char* entryName) {
    QMenuBar* bar = app->menuBar();
    const QPoint title = bar->actionGeometry(languageMenu->menuAction()).center();
    // The first click after a new window can go to the menu bar's own activation: click again.
    for (int tries = 0; tries < 2 && !languageMenu->isVisible(); ++tries) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, title);
      processUntil([this] { return languageMenu->isVisible(); }, 1000);
    }
    ASSERT_TRUE(languageMenu->isVisible());
    auto* entry = languageMenu->findChild<QAction*>(entryName);
    ASSERT_NE(entry, nullptr) << entryName;
    QTest::mouseClick(languageMenu, Qt::LeftButton, {},
                      languageMenu->actionGeometry(entry).center());
    ASSERT_TRUE(processUntil([this] { return !languageMenu->isVisible(); }));
  }

  QString pageTitle() const {
    return app->navigator().top()->titleBar()->titleLabel()->text();
  }

  TestServices services;
  std::unique_ptr<App> app;
  QMenu* languageMenu = nullptr;
};

TEST_F(LanguageSwitchTest, TheCatalogueSpeaksTheChosenLanguageAtOnce) {
  start().start();
  ASSERT_TRUE(processUntil([this] { return app->navigator().top()->settled(); }));
  EXPECT_EQ(pageTitle(), text(Translations::of(AppLocale::en).home()));
  EXPECT_EQ(languageMenu->title(), "Language");

  choose("language_fr");
  EXPECT_EQ(LocaleSettings::currentLocale(), AppLocale::fr);
  EXPECT_EQ(pageTitle(), text(Translations::of(AppLocale::fr).home()));
  EXPECT_EQ(languageMenu->title(), text(Translations::of(AppLocale::fr).language()));
  EXPECT_TRUE(languageMenu->findChild<QAction*>("language_fr")->isChecked());
  EXPECT_FALSE(languageMenu->findChild<QAction*>("language_system")->isChecked());

  choose("language_it");
  EXPECT_EQ(pageTitle(), text(Translations::of(AppLocale::it).home()));
  EXPECT_EQ(languageMenu->findChild<QAction*>("language_system")->text(),
            text(Translations::of(AppLocale::it).language_system()));
}

TEST_F(LanguageSwitchTest, ADeviceScreenKeepsItsUnsavedEditsAndAnEditInProgress) {
  start().start(std::string(kRouteDeviceManager),
                {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
  auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  const auto frame = [screen] { return qobject_cast<DeviceDspManager*>(screen->body()); };
  ASSERT_TRUE(processUntil([&] { return frame() != nullptr; }));
  const OrvDeviceDsp original = *screen->shownModel();

  // One confirmed edit: the window carries the unsaved mark.
  const auto moveFirstSlider = [this] {
    auto* slider = findVisible<SettingSlider>(app->navigator().top());
    ASSERT_NE(slider, nullptr);
    slider->setFocus();
    QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
  };
  frame()->openOutput(0);
  moveFirstSlider();
  QTest::mouseClick(app->navigator().top()->findChild<QPushButton*>("confirmButton"),
                    Qt::LeftButton);
  ASSERT_EQ(app->navigator().top(), screen);
  ASSERT_TRUE(app->isWindowModified());
  const OrvDeviceDsp edited = *screen->shownModel();
  ASSERT_NE(edited.outputs, original.outputs);

  choose("language_fr");
  const Translations& fr = Translations::of(AppLocale::fr);
  EXPECT_EQ(screen->action(BottomBarAction::Save)->iconText(), text(fr.save()));
  EXPECT_EQ(screen->action(BottomBarAction::Write)->iconText(), text(fr.write()));
  bool barShowsIt = false;
  for (auto* button : screen->findChildren<QToolButton*>())
    barShowsIt |= button->isVisible() && button->text() == text(fr.save());
  EXPECT_TRUE(barShowsIt);
  QStringList headers;
  for (auto* header : frame()->findChildren<QLabel*>("groupHeader")) headers << header->text();
  EXPECT_TRUE(headers.contains(QStringLiteral("<%1>").arg(text(fr.inputs())))) << headers.join(",").toStdString();
  EXPECT_TRUE(app->isWindowModified());
  EXPECT_EQ(screen->shownModel()->outputs, edited.outputs);

  // A detail screen in the middle of an edit follows the language and keeps the edit.
  frame()->openOutput(0);
  moveFirstSlider();
  const int moved = findVisible<SettingSlider>(app->navigator().top())->value();
  choose("language_it");
  const Translations& it = Translations::of(AppLocale::it);
  auto* confirm = app->navigator().top()->findChild<QPushButton*>("confirmButton");
  EXPECT_EQ(confirm->text(), text(it.confirm()));
  EXPECT_EQ(findVisible<SettingSlider>(app->navigator().top())->value(), moved);
  QTest::mouseClick(confirm, Qt::LeftButton);
  EXPECT_NE(screen->shownModel()->outputs, edited.outputs);
  // Two steps from the state last saved: the mark stays even when the values came back.
  EXPECT_TRUE(app->isWindowModified());
  EXPECT_EQ(screen->action(BottomBarAction::Save)->iconText(), text(it.save()));
}

TEST_F(LanguageSwitchTest, TheChoiceIsBackAtTheNextStartUnlessTheCommandLineSaysOtherwise) {
  start().start();
  choose("language_it");
  app.reset();
  EXPECT_EQ(LanguageSwitch::remembered(), LanguageChoice::Italian);

  // The next start, as the program makes it.
  LocaleSettings::setLocale(AppLocale::en);
  EXPECT_EQ(LanguageSwitch::instance().start(std::nullopt), AppLocale::it);
  EXPECT_EQ(LocaleSettings::currentLocale(), AppLocale::it);
  EXPECT_EQ(LanguageSwitch::instance().start(AppLocale::fr), AppLocale::fr);
  EXPECT_EQ(LanguageSwitch::remembered(), LanguageChoice::Italian);

  // A new menu shows the language of this run checked.
  start();
  EXPECT_TRUE(languageMenu->findChild<QAction*>("language_fr")->isChecked());
  choose("language_system");
  EXPECT_EQ(LanguageSwitch::remembered(), LanguageChoice::System);
  EXPECT_EQ(LocaleSettings::currentLocale(), AppLocaleUtils::findDeviceLocale());
}

}  // namespace
}  // namespace ixa::ui::test
