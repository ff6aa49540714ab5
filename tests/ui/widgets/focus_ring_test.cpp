// Keyboard focus is always visible, and dialogs answer Enter and Escape as desktop dialogs do.
#include "ui/theme/focus_ring.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "navigation/route_generator.h"
#include "ui/dialogs/alerts.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"

namespace ixa::ui::test {
namespace {

// Checks where keyboard focus is shown and how dialogs react to keys. This helper returns the
// visible ring among a widget's direct children, or null, so a ring belonging to a nested control
// is not mistaken for the widget's own. tabThrough() sends Tab to whichever widget has the focus
// and applies the helper to each control it reaches. The dialog test needs an active window,
// because the application has a focus widget only then.
QWidget* ringOf(QWidget* widget) {
  for (QWidget* child : widget->findChildren<QWidget*>("focusRing", Qt::FindDirectChildrenOnly))
    if (child->isVisible()) return child;
  return nullptr;
}

// Tabs through the window `presses` times; each control that takes the focus from the keyboard
// must show the ring. Returns the class names of the controls reached.
std::vector<std::string> tabThrough(QWidget* window, int presses) {
  std::vector<std::string> reached;
  for (int i = 0; i < presses; ++i) {
    // Before anything has the focus, the first Tab goes to the window itself.
    QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(from, Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) continue;
    reached.push_back(focused->metaObject()->className());
    // Controls that declare their own ring, and line edits, are exempt from the check but still
    // count as reached.
    if (focused->property(kOwnFocusRing).toBool() || qobject_cast<QLineEdit*>(focused)) continue;
    EXPECT_NE(ringOf(focused), nullptr)
        << "no ring on " << reached.back() << " '" << focused->objectName().toStdString() << "'";
  }
  return reached;
}

TEST(FocusRingTest, EveryControlReachedByTabShowsTheRingAndAClickDoesNot) {
  TestServices services;
  AppContext context = services.context(IxaUsbDefaults());
  context.makeDeviceBody = deviceEditorBody();
  auto app = makeApp(std::move(context));
  app->start();
  // Waits until the page has settled, so that controls appearing late do not change the tab order
  // halfway.
  ASSERT_TRUE(processUntil([&] { return app->navigator().top()->settled(); }));
  const auto catalogue = tabThrough(app.get(), 6);
  EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), "QTabBar"), catalogue.end());

  app->navigator().push(std::string(kRouteDeviceManager),
                        {{kArgDevice, OrvDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB}},
                         {kArgCustomValues, IxaUsbDefaults()}});
  auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  ASSERT_TRUE(processUntil([&] { return screen->settled() && screen->shownModel(); }));
  const auto device = tabThrough(app.get(), 24);  // past the bars and the filter map
  // Names are counted per stop, so two panels of the same class count as two.
  EXPECT_GE(
      std::count_if(device.begin(), device.end(),
                    [](const std::string& name) { return name.find("Dsp") != std::string::npos; }),
      2)
      << "Tab reaches the panels";

  // A click moves the focus without a ring.
  auto* button = screen->findChild<QToolButton*>("bottom_RESET");
  ASSERT_NE(button, nullptr);
  // Gives the focus for the reason a click would, without pressing RESET and setting off its
  // action.
  button->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(ringOf(button), nullptr);
}

TEST(FocusRingTest, EnterPressesTheFocusedDialogButtonAndEscapeCancels) {
  QMainWindow window;
  window.setCentralWidget(new QWidget);
  window.resize(800, 600);
  window.show();
  window.activateWindow();
  // Key presses below go to QApplication::focusWidget(), which is null while no window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  std::vector<std::string> answers;
  _showYesNoAlert(window.centralWidget(), "Reset", "Are you sure?", "YES", "NO", AppIcon::Trash,
                  [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
  // The focus starts on NO; Tab moves it to YES and Enter presses it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget()->objectName(), "yesButton");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Exactly one answer: Enter pressed the button once and the callback did not run again.
  EXPECT_EQ(answers, std::vector<std::string>{"yes"});

  _showAlert(window.centralWidget(), "Error", "CLOSE", AppIcon::Warning,
             [&] { answers.push_back("closed"); });
  // This alert has a single way out, so Escape runs the same callback as its button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "closed"}));

  _showAlert_withOptions(window.centralWidget(), "DSP 44", "DSP 48", AppIcon::CancelCircle,
                         [&](bool go) { answers.push_back(go ? "go" : "stay"); });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // Escape answers the choice with false, hence "stay". The list keeps growing across the three
  // dialogs, so a late second answer from an earlier one would show here.
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "closed", "stay"}));
}

}  // namespace
}  // namespace ixa::ui::test
