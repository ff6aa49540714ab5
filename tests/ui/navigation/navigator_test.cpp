// Routes, the error screen, the page stack and the back request, on a real App.
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "navigation/route_generator.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/devices_browser/devices_browser_screen.h"
#include "ui/screens/error_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/title_bar.h"

namespace ixa::ui::test {
namespace {

// The members are initialised in the order they are declared: app needs services, and nav refers
// into app. Changing the order would break this. No page exists until a test calls start() or
// pushes one.
class NavigatorTest : public testing::Test {
 protected:
  TestServices services;
  std::unique_ptr<App> app = makeApp(services.context(IxaUsbDefaults()));
  Navigator& nav = app->navigator();
};

// A different capital, a trailing blank, an empty name and no name at all each lead to Error, so
// names are neither trimmed nor folded.
TEST(RouteGeneratorTest, NamesAreComparedExactly) {
  const struct {
    std::optional<std::string> name;
    RouteKind kind;
  } cases[] = {
      {"devices_browser", RouteKind::DevicesBrowser},
      {"device_manager", RouteKind::DeviceManager},
      {"dsp-collaudo", RouteKind::DspCollaudo},
      {"dsp-collaudo-extravalues", RouteKind::DspCollaudoExtraValues},
      {"collaudo-graphics", RouteKind::CollaudoGraphics},
      {"test-nfc", RouteKind::TestNfc},
      {"test-zepd", RouteKind::TestZepd},
      {"Devices_browser", RouteKind::Error},
      {"devices_browser ", RouteKind::Error},
      {"", RouteKind::Error},
      {std::nullopt, RouteKind::Error},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RouteGenerator::generateRoute(c.name), c.kind) << c.name.value_or("(none)");
  }
}

TEST_F(NavigatorTest, StartsWithTheCatalogueTitledHome) {
  CapturedLog log;
  app->start();
  auto* page = qobject_cast<DevicesBrowserScreen*>(nav.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleBar()->titleLabel()->text(), "Home");
  // Asks whether the button would show if the page did, so the result does not depend on the
  // window being on screen.
  EXPECT_FALSE(page->titleBar()->findChild<QWidget*>("backButton")->isVisibleTo(page));
  EXPECT_TRUE(log.contains("RouteGenerator.generateRoute -> devices_browser"));
  EXPECT_EQ(app->windowTitle(), "IXA USB");
}

TEST_F(NavigatorTest, UnknownNameOpensTheErrorScreenWithABackArrow) {
  app->start();
  // One capital letter is enough to miss the route; the arguments are valid, so the name alone
  // causes the error.
  nav.push("Devices_browser", homeRouteArgs(IxaUsbDefaults()));
  auto* page = qobject_cast<ErrorScreen*>(nav.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleBar()->titleLabel()->text(), "ERROR");
  EXPECT_EQ(page->findChild<QLabel*>("errorText")->text(), "Screen Not Found!");
  auto* back = page->titleBar()->findChild<QToolButton*>("backButton");
  // Asserted before the click, because the click is meant to go through a button the user can see.
  ASSERT_TRUE(back->isVisible());
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(nav.depth(), 1);
  EXPECT_NE(qobject_cast<DevicesBrowserScreen*>(nav.top()), nullptr);
}

TEST_F(NavigatorTest, KnownRouteWithoutItsScreenSaysNotAvailable) {
  AppContext context = services.context(DummyDefaults());
  Navigator bare(context);  // the program registers every route; this one has none
  bare.push("collaudo-graphics", {{kArgTitle, std::string("Graphics")}, {kArgCustomValues, DummyDefaults()}});
  // The name is known, so this must not be the error screen; the title argument is still used for
  // the page.
  ASSERT_NE(qobject_cast<NotAvailableScreen*>(bare.top()), nullptr);
  EXPECT_EQ(bare.top()->titleBar()->titleLabel()->text(), "Graphics");
}

TEST_F(NavigatorTest, PushKeepsThePageUnderneathAndReplaceDoesNot) {
  app->start();
  Page* first = nav.top();
  nav.push("devices_browser", homeRouteArgs(IxaUsbDefaults()));
  EXPECT_EQ(nav.depth(), 2);
  EXPECT_NE(nav.top(), first);
  // A QPointer turns null when its object is deleted, which makes the end of the replaced page
  // observable.
  QPointer<Page> second = nav.top();
  // An unknown name still produces a page, so the depth stays at 2 instead of falling to 1.
  nav.pushReplacement("nowhere", {});
  EXPECT_EQ(nav.depth(), 2);
  // The replaced page is deleted through a deferred event. Sending these events here makes the
  // deletion happen before the check, without returning to an event loop.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
  EXPECT_TRUE(nav.pop());
  // The same pointer shows that the page underneath was kept alive, not built again.
  EXPECT_EQ(nav.top(), first);
}

TEST_F(NavigatorTest, BackOnTheBottomPageKeepsTheWindowAndItsPage) {
  app->start();
  Page* bottom = nav.top();
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
    QTest::keySequence(app.get(), keys);
    QApplication::processEvents();
    EXPECT_TRUE(app->isVisible());
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_EQ(nav.top(), bottom);
  }
  // With one page left pop() refuses and returns false, so the stack does not become empty.
  EXPECT_FALSE(nav.pop());
}

TEST_F(NavigatorTest, EscapeAndAltLeftGoBackFromAPushedPage) {
  app->start();
  // Each round goes from depth 1 to 2 and back to 1, so the second shortcut starts from the same
  // state as the first.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
    nav.push("collaudo-graphics", {{kArgTitle, std::string("Graphics")}});
    ASSERT_EQ(nav.depth(), 2);
    QTest::keySequence(app.get(), keys);
    EXPECT_EQ(nav.depth(), 1) << keys.toString().toStdString();
  }
}

}  // namespace
}  // namespace ixa::ui::test
