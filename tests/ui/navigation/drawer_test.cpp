// The drawer: entries by flavour, the routes they open, the mail button and the version line.
#include "ui/widgets/drawer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "navigation/drawer_menu_generator.h"
#include "navigation/route_generator.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/title_bar.h"

namespace ixa::ui::test {
namespace {

// Clicks the drawer button of the page on top and returns the drawer if it is visible, otherwise
// null. The top page must have a title bar with that button.
Drawer* openDrawer(App& app) {
  auto* button = app.navigator().top()->titleBar()->findChild<QToolButton*>("drawerButton");
  QTest::mouseClick(button, Qt::LeftButton);
  return findVisible<Drawer>(&app);
}

// findChildren returns the buttons in the order they were added to their parent, so the titles
// also fix which index the other tests click.
std::vector<QString> entryTitles(Drawer* drawer) {
  std::vector<QString> titles;
  for (auto* entry : drawer->findChildren<QPushButton*>("drawerEntry"))
    titles.push_back(entry->text());
  return titles;
}

TEST(DrawerTest, ShowsTheEntriesOfTheFlavour) {
  const struct {
    const CustomDefaults* flavor;
    std::vector<QString> titles;
  } cases[] = {
      {&IxaUsbDefaults(), {"Home"}},
      {&DummyDefaults(), {"Home", "NFC Test", "ZEPD-02 WHOIS?"}},
  };
  for (const auto& c : cases) {
    // Declared before the app and so destroyed after it; the app can use the services until its
    // end. A new pair is made for each flavour.
    TestServices services;
    auto app = makeApp(services.context(*c.flavor));
    app->start(std::string(kRouteDevicesBrowser), homeRouteArgs(*c.flavor));
    Drawer* drawer = openDrawer(*app);
    ASSERT_NE(drawer, nullptr);
    // Compares the whole list, so an extra entry or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(entryTitles(drawer), c.titles) << c.flavor->appFlavor;
    EXPECT_EQ(drawer->findChild<QLabel*>("versionLine")->text(), "Version: 1.0.0");
  }
}

TEST(DrawerTest, EachEntryOpensItsRouteOnTopWithItsTitle) {
  // Entry 0 is Home, which has a test of its own; these indices address the two entries that only
  // the dummy flavour shows.
  const struct {
    int entry;
    QString route;
    QString title;
    std::string logLine;
  } cases[] = {
      {1, "test-nfc", "NFC Test", "DrawerMenuGenerator.BUILD -> NFC TEST button"},
      {2, "test-zepd", "ZEPD-02 WHOIS?", "DrawerMenuGenerator.BUILD -> ZEPD-02 TEST button"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a line logged by the previous entry cannot satisfy the
    // check.
    CapturedLog log;
    TestServices services;
    auto app = makeApp(services.context(DummyDefaults()));
    app->start(std::string(kRouteDevicesBrowser), homeRouteArgs(DummyDefaults()));
    Page* first = app->navigator().top();
    Drawer* drawer = openDrawer(*app);
    QTest::mouseClick(drawer->findChildren<QPushButton*>("drawerEntry").at(c.entry),
                      Qt::LeftButton);
    EXPECT_TRUE(log.contains(c.logLine));
    EXPECT_FALSE(drawer->isVisible());
    // The catalogue plus the opened page make 2: the entry pushes its page and does not replace
    // the one below.
    ASSERT_EQ(app->navigator().depth(), 2) << c.route.toStdString();
    EXPECT_NE(app->navigator().top(), first);
    EXPECT_EQ(app->navigator().top()->property("routeName").toString(), c.route);
    EXPECT_EQ(app->navigator().top()->titleBar()->titleLabel()->text(), c.title);
    // The route must receive the flavour's values, since a page opened this way takes them from
    // its arguments.
    EXPECT_EQ(routeCustomValues(app->navigator().top()->args())->appFlavor, "dummy");
  }
}

// Covers the three places Home can be pressed from: the catalogue itself, a page above it, and a
// stack that has no catalogue at all.
TEST(DrawerTest, HomeGoesBackToTheCatalogueAndNeverStacksOne) {
  CapturedLog log;
  TestServices services;
  auto app = makeApp(services.context(DummyDefaults()));
  app->start(std::string(kRouteDevicesBrowser), homeRouteArgs(DummyDefaults()));
  Page* catalogue = app->navigator().top();
  // From the catalogue itself: nothing stacks.
  QTest::mouseClick(openDrawer(*app)->findChildren<QPushButton*>("drawerEntry").at(0),
                    Qt::LeftButton);
  EXPECT_TRUE(log.contains("DrawerMenuGenerator.BUILD -> HOME button"));
  EXPECT_EQ(app->navigator().depth(), 1);
  // The same pointer as before, so the catalogue was neither rebuilt nor replaced.
  EXPECT_EQ(app->navigator().top(), catalogue);
  // From a page opened on top: back to that catalogue.
  QTest::mouseClick(openDrawer(*app)->findChildren<QPushButton*>("drawerEntry").at(1),
                    Qt::LeftButton);
  ASSERT_EQ(app->navigator().depth(), 2);
  QTest::mouseClick(openDrawer(*app)->findChildren<QPushButton*>("drawerEntry").at(0),
                    Qt::LeftButton);
  // From depth 2, Home goes back down to 1 instead of pushing a second catalogue, which would give
  // 3.
  EXPECT_EQ(app->navigator().depth(), 1);
  EXPECT_EQ(app->navigator().top(), catalogue);

  // A device screen opened straight (--device): Home puts the catalogue in its place.
  auto direct = makeApp(services.context(IxaUsbDefaults()));
  direct->start(std::string(kRouteDeviceManager),
                {{kArgDevice, OrvDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB}},
                 {kArgCustomValues, IxaUsbDefaults()}});
  // The device screen finishes its start through the event loop; the drawer is opened after it has
  // settled.
  ASSERT_TRUE(processUntil([&] { return direct->navigator().top()->settled(); }));
  QTest::mouseClick(openDrawer(*direct)->findChildren<QPushButton*>("drawerEntry").at(0),
                    Qt::LeftButton);
  // Here there is no catalogue to go back to. A push would give depth 2, so 1 shows that the
  // device screen was replaced.
  EXPECT_EQ(direct->navigator().depth(), 1);
  EXPECT_EQ(direct->navigator().top()->property("routeName").toString(), "devices_browser");
}

TEST(DrawerTest, BackdropAndBackRequestCloseIt) {
  TestServices services;
  auto app = makeApp(services.context(IxaUsbDefaults()));
  app->start();
  Drawer* drawer = openDrawer(*app);
  ASSERT_NE(drawer, nullptr);
  // The drawer widget covers the backdrop as well as the panel. A point 10 pixels from the right
  // edge, for example x = 790 at a width of 800, lies outside the panel and hits the backdrop.
  QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, drawer->height() / 2));
  EXPECT_FALSE(drawer->isVisible());

  drawer = openDrawer(*app);
  // With the drawer open, the back request has to close it before it concerns the page underneath.
  QTest::keyClick(app.get(), Qt::Key_Escape);
  EXPECT_FALSE(drawer->isVisible());
  EXPECT_EQ(app->navigator().depth(), 1);
}

// One click is checked twice: the address must reach the launcher, and because the launcher of the
// test services does not succeed, the failure must be logged with that address.
TEST(DrawerTest, MailButtonOpensTheSupportAddressAndLogsAFailure) {
  CapturedLog log;
  TestServices services;
  auto app = makeApp(services.context(IxaUsbDefaults()));
  app->start();
  Drawer* drawer = openDrawer(*app);
  QTest::mouseClick(drawer->findChild<QToolButton*>("mailButton"), Qt::LeftButton);
  const std::string address = DrawerMenuGenerator::mailAddress(IxaUsbDefaults());
  // The equality with a list of one also rules out a second launch.
  EXPECT_EQ(services.launched, std::vector<std::string>{address});
  // rfind with position 0 can match at the start alone, so this is a test for the prefix.
  EXPECT_EQ(address.rfind("mailto:", 0), 0u);
  EXPECT_TRUE(log.contains("Could not mail to " + address));
}

}  // namespace
}  // namespace ixa::ui::test
