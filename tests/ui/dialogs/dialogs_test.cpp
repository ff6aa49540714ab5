// The alerts, the password pad, the floating button and the toasts, on real widgets.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <functional>

#include "dialogs/fab_geometry.h"
#include "dialogs/password_entry.h"
#include "ui/app/qt_translations.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/expandable_fab.h"
#include "ui/widgets/toast.h"

namespace ixa::ui::test {
namespace {

// Shows dialogs, buttons and toasts over the central widget of a visible window and drives them
// with simulated clicks and keys. Answers arrive through callbacks, which the tests collect in
// local variables to check what was reported and how often. Since dialogs share one parent, some
// tests stack several of them, and the keyboard tests check what happens to the page below while
// they are open and after they have gone. Those tests need the window to be active, as focus and
// shortcuts depend on it. A few tests without the fixture check plain functions for the password,
// the button geometry and Qt's translations.
class DialogsTest : public testing::Test {
 protected:
  DialogsTest() {
    window.setCentralWidget(new QWidget);
    window.resize(800, 600);
    window.show();
  }
  // The common parent of the dialogs, so they cover the page area and are destroyed with the
  // window at the latest.
  QWidget* context() { return window.centralWidget(); }
  QMainWindow window;
};

TEST_F(DialogsTest, TapOutsideDoesNothingExceptOnTheYesNoQuestion) {
  std::vector<std::string> answers;
  OverlayDialog* alert = _showAlert(context(), "Error", "CLOSE", AppIcon::Warning,
                                    [&] { answers.push_back("alert closed"); });
  OverlayDialog* options =
      _showAlert_withOptions(context(), "DSP 44", "DSP 48", AppIcon::Warning,
                             [&](bool go) { answers.push_back(go ? "go" : "stay"); });
  OverlayDialog* question =
      _showYesNoAlert(context(), "Reset Graphics", "Are you sure?", "YES", "NO", AppIcon::Trash,
                      [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
  // From the topmost dialog down. The point lies in the corner, on the backdrop and outside the
  // card, and the click is sent directly to each dialog, so the stacking does not matter.
  for (OverlayDialog* dialog : {question, options, alert}) {
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
  }
  EXPECT_FALSE(question->isVisible());
  EXPECT_TRUE(options->isVisible());
  EXPECT_TRUE(alert->isVisible());
  // The click outside counts as "no" on the question, while the other two must not have called
  // back at all.
  EXPECT_EQ(answers, std::vector<std::string>{"no"});

  QTest::mouseClick(options->findChild<QPushButton*>("goToDeviceButton"), Qt::LeftButton);
  QTest::mouseClick(alert->findChild<QPushButton*>("alertButton"), Qt::LeftButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"no", "go", "alert closed"}));
}

TEST_F(DialogsTest, TheWrongDeviceQuestionNamesBothDevices) {
  OverlayDialog* options =
      _showAlert_withOptions(context(), "DSP 44", "DSP 48", AppIcon::Warning, {});
  // The two spaces before the name belong to the expected text.
  EXPECT_EQ(options->findChild<QPushButton*>("goToDeviceButton")->text(), "Go to  DSP 48");
  bool found = false;
  for (auto* label : options->findChildren<QLabel*>()) {
    found |= label->text() == "Requested Device: \nDSP 44\n\nConnected Device: \nDSP 48";
  }
  EXPECT_TRUE(found);
}

TEST_F(DialogsTest, ThePasswordPadHandsBackTheNumberOnTheThirdDigit) {
  const struct {
    // Leading zeros are typed digits but vanish in the number: "042" gives 42, and "000" gives 0,
    // which is a real answer and not an empty one.
    QString typed;
    std::optional<std::int64_t> password;
  } cases[] = {{"000", 0}, {"042", 42}, {"999", 999}};
  for (const auto& c : cases) {
    std::vector<std::optional<std::int64_t>> answers;
    auto* pad =
        PasswordReqWidget::open(context(), "Insert password", 3,
                                [&](std::optional<std::int64_t> p) { answers.push_back(p); });
    // Two digits must neither close the pad nor call back; the third does both without a confirm
    // button.
    QTest::keyClicks(pad->field(), c.typed.left(2));
    EXPECT_TRUE(pad->isVisible());
    EXPECT_TRUE(answers.empty());
    QTest::keyClicks(pad->field(), c.typed.mid(2));
    EXPECT_FALSE(pad->isVisible()) << c.typed.toStdString();
    EXPECT_EQ(answers, std::vector<std::optional<std::int64_t>>{c.password});
  }
}

TEST_F(DialogsTest, ThePasswordPadTakesPastedDigitsAndIgnoresOtherKeys) {
  std::optional<std::int64_t> answer;
  auto* pad = PasswordReqWidget::open(context(), "Insert password", 3,
                                      [&](std::optional<std::int64_t> p) { answer = p; });
  QTest::keyClicks(pad->field(), "a-");
  EXPECT_TRUE(pad->field()->text().isEmpty());
  // The "x" is dropped from the pasted text, which leaves 712: three digits, so pasting completes
  // the entry just as typing does.
  QApplication::clipboard()->setText("7x12");
  QTest::keySequence(pad->field(), QKeySequence::Paste);
  EXPECT_EQ(answer, 712);
}

TEST_F(DialogsTest, LeavingThePasswordPadHandsBackNothing) {
  for (const bool byBackdrop : {true, false}) {
    int calls = 0;
    // Starts with a value, so an empty result proves that the callback wrote it. The counter shows
    // that leaving reports once and not twice.
    std::optional<std::int64_t> answer = 5;
    auto* pad = PasswordReqWidget::open(context(), "Insert password", 3,
                                        [&](std::optional<std::int64_t> p) {
                                          ++calls;
                                          answer = p;
                                        });
    QTest::keyClicks(pad->field(), "12");
    if (byBackdrop) {
      QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(3, 3));
    } else {
      QTest::keyClick(pad->field(), Qt::Key_Escape);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, std::nullopt);
  }
}

// Exactly three characters are accepted and all must be digits, so the sign in "-12" is refused
// even though the length fits.
TEST(PasswordEntryTest, OnlyAllDigitsMakeANumber) {
  EXPECT_EQ(passwordFromPad("000"), 0);
  EXPECT_EQ(passwordFromPad("007"), 7);
  EXPECT_EQ(passwordFromPad("12"), std::nullopt);
  EXPECT_EQ(passwordFromPad("1234"), std::nullopt);
  EXPECT_EQ(passwordFromPad("1a2"), std::nullopt);
  EXPECT_EQ(passwordFromPad("-12"), std::nullopt);
}

// The actions spread over a quarter circle from left to up: with two, index 0 lies at 0 degrees
// and index 1 at 90; with three, index 1 lies at 45. The last argument scales the distance, so 100
// at 0.5 gives 50, and both offsets are about -35.4. Negative values point left and up, since
// widget coordinates grow to the right and down.
TEST(FabGeometryTest, TwoButtonsOpenLeftAndUp) {
  const FabOffset left = fabActionOffset(0, 2, 100, 1.0);
  const FabOffset up = fabActionOffset(1, 2, 100, 1.0);
  EXPECT_NEAR(left.dx, -100, 1e-9);
  EXPECT_NEAR(left.dy, 0, 1e-9);
  EXPECT_NEAR(up.dx, 0, 1e-9);
  EXPECT_NEAR(up.dy, -100, 1e-9);
  const FabOffset half = fabActionOffset(1, 3, 100, 0.5);
  EXPECT_NEAR(half.dx, -50 * std::cos(M_PI / 4), 1e-9);
  EXPECT_NEAR(half.dy, -50 * std::sin(M_PI / 4), 1e-9);
}

TEST_F(DialogsTest, TheFloatingButtonOpensRunsActionsAndStaysOpen) {
  int reads = 0;
  // Owned by its parent, the central widget. "write" has no callback because only "read" is
  // tapped.
  auto* fab = new ExpandableFab(
      AppIcon::Nfc, 100, {{AppIcon::Book, "read", [&] { ++reads; }}, {AppIcon::Pen, "write", {}}},
      Qt::red, Qt::blue, context());
  fab->show();
  EXPECT_FALSE(fab->actionButtons().front()->isVisible());
  QTest::mouseClick(fab->openButton(), Qt::LeftButton);
  // The change is awaited instead of checked at once, because the buttons need not have swapped by
  // the time the click returns.
  ASSERT_TRUE(processUntil([&] {
    return fab->actionButtons().front()->isVisible() && !fab->openButton()->isVisible();
  }));
  const QPoint first = fab->actionButtons()[0]->geometry().center();
  const QPoint second = fab->actionButtons()[1]->geometry().center();
  EXPECT_LT(first.x(), second.x());  // the first opens to the left
  EXPECT_LT(second.y(), first.y());  // the second upwards
  QTest::mouseClick(fab->actionButtons().front(), Qt::LeftButton);
  EXPECT_EQ(reads, 1);
  // Running an action does not fold the buttons; only the close button does that below.
  EXPECT_TRUE(fab->isOpen());
  QTest::mouseClick(fab->findChild<QToolButton*>("fabCloseButton"), Qt::LeftButton);
  EXPECT_TRUE(processUntil([&] {
    return fab->openButton()->isVisible() && !fab->actionButtons().front()->isVisible();
  }));
}

TEST_F(DialogsTest, ToastsAndSnackBarsLeaveTheWindowUsableAndHideByThemselves) {
  auto* field = new QLineEdit(context());
  field->setGeometry(0, 0, 800, 600);
  field->show();
  field->setFocus();
  QWidget* toast =
      showToastMessage(context(), "SAVED",
                       {Qt::green, Qt::white, AppIcon::Usb, 1.6, std::chrono::milliseconds(100)});
  QWidget* snack = showSnackBar(context(), "Pdf Saved");
  // Mouse events pass through to the widgets below, while the typed "ok" shows that the toast did
  // not take the focus either.
  EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
  QTest::keyClicks(field, "ok");
  EXPECT_EQ(field->text(), "ok");
  // The toast deletes itself after its time, so only a guarded pointer may be looked at while
  // waiting. The snack bar has to outlast the toast's 100 ms.
  QPointer<QWidget> gone = toast;
  EXPECT_TRUE(processUntil([&] { return gone.isNull(); }));
  EXPECT_TRUE(snack->isVisible());
}

// A toast shown before the window has its size (at start) or a window resized under it: the
// toast stays centred, the snack bar along the bottom.
TEST_F(DialogsTest, ToastsAndSnackBarsFollowTheWindowsSize) {
  QWidget* host = context();
  // Ten seconds keep the toast alive through both resizes.
  QWidget* toast = showToastMessage(
      host, "LOADED", {Qt::green, Qt::white, AppIcon::Usb, 1.6, std::chrono::seconds(10)});
  QWidget* snack = showSnackBar(host, "Pdf Saved");
  for (const QSize size : {QSize(1024, 768), QSize(720, 540)}) {
    window.resize(size);
    ASSERT_TRUE(processUntil([&] { return host->size() != QSize() && window.size() == size; }));
    EXPECT_EQ(toast->geometry().center().x(), host->rect().center().x()) << size.width();
    // At most four fifths of the width, but 240 is allowed in a narrow window: a host 1024 wide
    // gives 819, one 720 wide gives 576.
    EXPECT_LE(toast->width(), std::max(240, host->width() * 4 / 5));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1 beside the margin of
    // 16: a host 768 high gives 751. The width below leaves the same margin on both sides.
    EXPECT_EQ(snack->geometry().bottom(), host->height() - 16 - 1) << size.width();
    EXPECT_EQ(snack->width(), host->width() - 32);
  }
}

// The page under an open dialog takes no keys: neither its shortcuts nor Tab reach it, until the
// last dialog over it has gone (closed or destroyed). What the page disabled itself stays so.
TEST_F(DialogsTest, AnOpenDialogKeepsTheKeyboardOffThePageUnderneath) {
  auto* page = new QWidget(context());
  page->setGeometry(0, 0, 800, 600);
  auto* confirm = new QPushButton("CONFIRM", page);
  confirm->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  auto* field = new QLineEdit(page);
  field->move(0, 60);
  // Disabled before any dialog opens and lying beside the page, it shows that closing does not
  // simply enable everything again.
  auto* lockedByPage = new QPushButton("WRITE", context());
  lockedByPage->setEnabled(false);
  page->show();
  lockedByPage->show();
  int confirmed = 0;
  QObject::connect(confirm, &QPushButton::clicked, [&] { ++confirmed; });
  window.activateWindow();  // shortcuts answer in the active window only
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // Tries the shortcut first and then eight Tab presses, enough to go round the few widgets here.
  // `confirmed` is never set back, so once the shortcut has worked this keeps returning true; the
  // calls expected to fail must therefore come first.
  const auto pageReachable = [&] {
    // Without a focus widget the key goes to the window itself.
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Return,
                    Qt::ControlModifier);
    bool focused = false;
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Tab);
      focused |= page->isAncestorOf(window.focusWidget());
    }
    return confirmed > 0 || focused;
  };

  OverlayDialog* question = _showYesNoAlert(context(), "Reset Graphics", "Are you sure?", "YES",
                                            "NO", AppIcon::Trash, {});
  OverlayDialog* alert = _showAlert(context(), "Error", "CLOSE", AppIcon::Warning, {});
  EXPECT_FALSE(pageReachable());
  // With two dialogs open, closing one must not release the page; that happens only when the
  // second has gone too.
  alert->finish(0);
  EXPECT_FALSE(pageReachable()) << "the question is still open";
  delete question;  // as when its screen is left while it asks
  EXPECT_TRUE(page->isEnabled());
  EXPECT_FALSE(lockedByPage->isEnabled());
  field->setFocus();
  EXPECT_TRUE(pageReachable());
}

// When a dialog closes, the keys go back where they were, so the page's shortcuts answer at once;
// when that widget went meanwhile (its page replaced), the page now shown takes them.
TEST_F(DialogsTest, ClosingADialogGivesTheKeyboardBackToThePage) {
  auto* page = new QWidget(context());
  page->setGeometry(0, 0, 800, 600);
  page->setFocusPolicy(Qt::StrongFocus);
  // A page's command: its key works while the focus is on the page.
  auto* confirm = new QAction("CONFIRM", page);
  confirm->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  confirm->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  page->addAction(confirm);
  auto* field = new QLineEdit(page);
  field->move(0, 60);
  page->show();
  int confirmed = 0;
  QObject::connect(confirm, &QAction::triggered, [&] { ++confirmed; });
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Opens an alert, runs `meanwhile` while it is up and then closes it with its button, so that a
  // test can change the page under an open dialog.
  const auto closeAnAlert = [&](const std::function<void()>& meanwhile) {
    OverlayDialog* alert = _showAlert(context(), "Error", "CLOSE", AppIcon::Warning, {});
    // The alert must have taken the focus, or the checks after closing would prove nothing.
    EXPECT_FALSE(page->isAncestorOf(QApplication::focusWidget()));
    meanwhile();
    QTest::mouseClick(alert->findChild<QPushButton*>("alertButton"), Qt::LeftButton);
  };

  field->setFocus();
  closeAnAlert([] {});
  // The very widget that had the focus gets it back, not just the page.
  EXPECT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(confirmed, 1);

  // A toast shown meanwhile lies above the page, yet takes no keys.
  closeAnAlert([&] {
    // The widget remembered for the focus is destroyed while the alert is open, so the focus must
    // go elsewhere without using it.
    delete field;
    showToastMessage(context(), "SAVED",
                     {Qt::green, Qt::white, AppIcon::Usb, 1.6, std::chrono::milliseconds(2000)});
  });
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  // Either the page or a child of it will do, because the action's shortcut context covers both.
  EXPECT_TRUE(focused == page || page->isAncestorOf(focused));
  QTest::keyClick(focused, Qt::Key_Return, Qt::ControlModifier);
  // Counts on from the first part: one more trigger makes two.
  EXPECT_EQ(confirmed, 2);
}

}  // namespace
}  // namespace ixa::ui::test

namespace ixa::ui::test {
namespace {

TEST_F(DialogsTest, AWaitAlertWithoutPictureHasNoCancelButton) {
  for (const bool spinner : {true, false}) {
    // The options given here name no picture, and without one there is neither a picture label nor
    // a cancel button, with or without the spinner.
    WaitAlert* alert = WaitAlert::open(context(), {"READING DEVICE", "DON'T MOVE", spinner}, {});
    EXPECT_EQ(alert->findChild<QPushButton*>("waitCancelButton"), nullptr);
    EXPECT_EQ(alert->findChild<QLabel*>("waitPicture"), nullptr);
    EXPECT_EQ(alert->findChild<QWidget*>("busyIndicator") != nullptr, spinner);
    alert->finish(0);
  }
}

TEST_F(DialogsTest, CancellingAWaitAlertOnlyAsksTheSessionToStop) {
  CapturedLog log;
  int cancels = 0;
  WaitAlertOptions options{"READING DEVICE", "DON'T MOVE"};
  // Setting a picture is what brings the cancel button into the alert.
  options.picture = QString::fromStdString(IxaUsbDefaults().assetDspHandOver);
  WaitAlert* alert = WaitAlert::open(context(), options, [&] { ++cancels; });
  QTest::mouseClick(alert->findChild<QPushButton*>("waitCancelButton"), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  // Cancelling reports and logs but leaves the alert up, so whoever opened it has to close it with
  // finish(). A click on the backdrop does not close it either.
  EXPECT_TRUE(alert->isVisible());
  EXPECT_TRUE(log.contains("OP Canceled by user"));
  QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(alert->isVisible());
}

TEST(QtTranslationsTest, QtsOwnTextsFollowTheChosenLanguage) {
  QTranslator* french = installQtTranslations(*QCoreApplication::instance(), AppLocale::fr);
  ASSERT_NE(french, nullptr) << "qt6-translations-l10n is not installed";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
  // The translator is taken out of the application before it is deleted, so that later tests see
  // Qt's texts untranslated.
  QCoreApplication::removeTranslator(french);
  delete french;
  // No translator is returned for English, so callers must accept null.
  EXPECT_EQ(installQtTranslations(*QCoreApplication::instance(), AppLocale::en), nullptr);
  // The default locale belongs to the whole process, so it is set to C for the tests that follow.
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace ixa::ui::test
