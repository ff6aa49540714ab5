// Every interactive control of every screen and dialog has a name a screen reader can read: the
// test walks the widget tree of each screen (catalogue, device screens of both flavours, each
// detail screen, the NFC tool and factory screens) and of each dialog kind, and names each
// control that a screen reader would announce as a bare role.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "collaudo/collaudo_settings.h"
#include "flows/unsaved_edits_guard.h"
#include "i18n/strings.h"
#include "navigation/route_generator.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "platform/qt_post_delayed.h"
#include "platform/qt_poster.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/drawer.h"

namespace ixa::ui::test {
namespace {

// A control the user operates: buttons, sliders (not scroll bars), entries, lists, and any
// other widget that takes the focus from Tab (panels, the password field, the filter map).
bool interactive(const QWidget* widget) {
  // QScrollBar derives from QAbstractSlider, so it has to be turned away before the slider test
  // below would accept it.
  if (qobject_cast<const QScrollBar*>(widget) != nullptr) return false;
  // An editable combo box's own entry is named through the box.
  if (qobject_cast<const QComboBox*>(widget->parentWidget()) != nullptr) return false;
  // These classes count whatever their focus policy. Item views derive from QAbstractScrollArea,
  // so they must be accepted here, before the scroll area rule further down rejects them.
  if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
      qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
      qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QAbstractItemView*>(widget))
    return true;
  // Plain scroll areas take the focus only to scroll; what they hold is walked on its own.
  if (qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) return false;
  // StrongFocus and WheelFocus contain the TabFocus bit, so they match as well; a widget with
  // ClickFocus alone does not.
  return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// A name made only of icon-font glyphs (private-use characters) says nothing.
bool saysNothing(const QString& name) {
  for (const QChar c : name) {
    // One readable character is enough to make a name. QString is walked in UTF-16 units, so a
    // glyph above U+FFFF arrives as two surrogates, and neither half counts as readable.
    if (!c.isSpace() && c.category() != QChar::Other_PrivateUse && !c.isSurrogate()) return false;
  }
  // An empty name also ends here, because the loop has nothing to look at.
  return true;
}

// Builds a label for the failure message from the class name and up to three object names, walking
// from the widget towards its window and skipping unnamed parents. A widget "ok" inside "row"
// inside "page" inside "body" gives "page/row/ok": the second slash stops the walk before "body".
QString describe(const QWidget* widget) {
  QString path;
  for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (!w->objectName().isEmpty()) {
      path = w->objectName() + (path.isEmpty() ? QString() : "/" + path);
      if (path.count('/') >= 2) break;
    }
  }
  return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       path);
}

// Each visible interactive control under `root` without an accessible name, and each unnamed
// item a control draws itself (the bars of the filter map).
std::vector<std::string> unnamedControls(QWidget* root) {
  // Pending show and layout events are delivered first, so that the walk sees the widgets in their
  // current state.
  QApplication::processEvents();
  std::vector<std::string> unnamed;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren returns descendants without the widget it is called on, so the root is added by
  // hand.
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    // isVisibleTo asks whether the widget would show together with its window, so a control on a
    // hidden page or in a hidden parent is left out.
    if (!widget->isVisibleTo(root->window()) || !interactive(widget)) continue;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    // A control without an accessible interface is reported like one with an empty name. Its items
    // are then skipped, so it appears once in the list.
    if (node == nullptr || saysNothing(node->text(QAccessible::Name))) {
      unnamed.push_back(describe(widget).toStdString());
      continue;
    }
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* item = node->child(i);
      // Items without a QObject behind them are drawn by the control itself. Child widgets do have
      // one, and the outer loop reaches them on its own, so testing them here would report them
      // twice.
      if (item != nullptr && item->object() == nullptr &&
          saysNothing(item->text(QAccessible::Name)))
        unnamed.push_back(describe(widget).toStdString() + " item " + std::to_string(i));
    }
  }
  return unnamed;
}

// Puts each name on an indented line of its own, starting with a line break, so the list can
// follow the message text directly. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  " + name;
  return text;
}

const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};
const OrvDevice kNfcDevice{"DSP 44", 44, OrvDeviceType::DSPNFC};

// One test goes through several screens by calling start() again: the app is replaced, while the
// services and the simulated reader stay the same for the whole test.
class AccessibleNamesTest : public testing::Test {
 protected:
  // Builds the app without showing a page; the caller picks the route with App::start. The new app
  // is complete before the assignment destroys the previous one, so pointers into the earlier
  // app's pages end here.
  App& start(const CustomDefaults& flavor) {
    AppContext context = services.context(flavor);
    context.nfcTagAccess = reader;
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    return *app;
  }

  DeviceManagerScreen* openDevice(const CustomDefaults& flavor, const OrvDevice& device) {
    start(flavor).start(std::string(kRouteDeviceManager),
                        {{kArgDevice, device}, {kArgCustomValues, flavor}});
    auto* screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    // The callers cast the body to DeviceDspManager and open details on it, so the wait is for
    // that type. EXPECT is used because GoogleTest's ASSERT macros cannot leave a function that
    // returns a value.
    EXPECT_TRUE(processUntil([screen] {
      return qobject_cast<DeviceDspManager*>(screen->body()) != nullptr;
    }));
    return screen;
  }

  // Walks from the window itself, so a drawer or dialog laid over the page is checked together
  // with the page beneath it. `what` tells the failure message which screen was shown.
  void expectAllNamed(const std::string& what) {
    ASSERT_TRUE(app);
    const std::vector<std::string> unnamed = unnamedControls(app.get());
    EXPECT_TRUE(unnamed.empty()) << what << ": controls without an accessible name:"
                                 << joined(unnamed);
  }

  TestServices services;
  std::shared_ptr<SimulatedNfcReader> reader = std::make_shared<SimulatedNfcReader>(
      qtPoster(QCoreApplication::instance()), qtPostDelayed(QCoreApplication::instance()));
  // Declared last and so destroyed first, while the services and the reader it was built with
  // still exist.
  std::unique_ptr<App> app;
};

TEST_F(AccessibleNamesTest, CataloguesAndTheDrawerNameEveryControl) {
  for (const CustomDefaults* flavor : {&IxaUsbDefaults(), &DummyDefaults()}) {
    start(*flavor).start();
    // Waits for the catalogue to settle, so that the walk meets its final controls.
    ASSERT_TRUE(processUntil([this] { return app->navigator().top()->settled(); }));
    expectAllNamed("catalogue " + flavor->appFlavor);
    Drawer::open(*app->navigator().top());
    QTest::qWait(350);  // the drawer slides in
    expectAllNamed("drawer " + flavor->appFlavor);
  }
}

TEST_F(AccessibleNamesTest, DeviceScreensAndEveryDetailScreenNameEveryControl) {
  const struct {
    const CustomDefaults& flavor;
    OrvDevice device;
  } cases[] = {{IxaUsbDefaults(), kUsbDevice}, {DummyDefaults(), kNfcDevice}};
  for (const auto& c : cases) {
    DeviceManagerScreen* screen = openDevice(c.flavor, c.device);
    ASSERT_NE(screen, nullptr);
    const std::string name = c.device.name;
    expectAllNamed(name);
    auto* frame = qobject_cast<DeviceDspManager*>(screen->body());
    // The actions run later, in the loop below, on the frame of this device. That frame stays
    // valid because details are stacked over its screen and popped again.
    const std::vector<std::pair<std::string, std::function<void()>>> details = {
        {"input", [frame] { frame->openInput(0); }},
        {"output", [frame] { frame->openOutput(0); }},
        {"extras", [frame] { frame->openExtras(); }},
        {"filter", [frame] { frame->open(EditorTarget{EditorTarget::Kind::Slot, 1}); }},
    };
    for (const auto& [detail, open] : details) {
      open();
      // A depth above 1 proves that a detail page was pushed. Without this check a failed open
      // would walk the device screen a second time and pass.
      ASSERT_GT(app->navigator().depth(), 1) << name << " " << detail;
      expectAllNamed(name + ", " + detail + " screen");
      // Going back lets the next detail open over the device screen. Left on the stack, this page
      // would satisfy the next depth check even if nothing new had opened.
      app->navigator().maybePop();
      QApplication::processEvents();
    }
  }
}

TEST_F(AccessibleNamesTest, NfcToolAndFactoryScreensNameEveryControl) {
  const struct {
    const CustomDefaults& flavor;
    std::string_view route;
  } cases[] = {
      {DummyDefaults(), kRouteTestNfc},
      {DummyDefaults(), kRouteTestZepd},
      {IxaUsbDefaults(), kRouteDspCollaudo},
      {IxaUsbDefaults(), kRouteDspCollaudoExtraValues},
      {IxaUsbDefaults(), kRouteCollaudoGraphics},
  };
  // Set before the loop, so the values are in place when the first screen is built.
  ParametriQuarn() = ParametriPerCollaudo{std::nullopt, 41, "DS01B100001502626-O"};
  for (const auto& c : cases) {
    // The flavour goes in twice: into the context the app is built from and into the arguments of
    // the route.
    start(c.flavor).start(std::string(c.route),
                          {{kArgTitle, std::string("TEST")}, {kArgCustomValues, c.flavor}});
    QTest::qWait(50);
    expectAllNamed(std::string(c.route));
  }
}

TEST_F(AccessibleNamesTest, EveryDialogKindNamesEveryControl) {
  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  // The answer callbacks are empty because no dialog is answered here; opening it is enough to
  // read its names.
  const std::vector<std::pair<std::string, std::function<void(QWidget*)>>> dialogs = {
      {"alert", [&](QWidget* w) { _showAlert(w, q(t().error()), q(t().close()), AppIcon::Warning); }},
      {"yes/no",
       [&](QWidget* w) {
         _showYesNoAlert(w, q(t().resetmask()), q(t().areyousure()), q(t().yes()), q(t().no()),
                         AppIcon::Trash, {});
       }},
      {"options",
       [](QWidget* w) {
         _showAlert_withOptions(w, QStringLiteral("DSP 44"), QStringLiteral("DSP 88"),
                                AppIcon::CancelCircle, {});
       }},
      {"unsaved edits", [](QWidget* w) { showUnsavedEditsAlert(w, unsavedQuestion(), {}); }},
      {"copy",
       [&](QWidget* w) {
         showCopyAlert(w, q(t().nobrowser()), QStringLiteral("https://example.org/manual.pdf"),
                       q(t().copy()),
                       q(t().close()));
       }},
      {"general", [&](QWidget* w) { showGeneralAlert(w, q(t().opresult()), q(t().ok())); }},
      {"wait",
       [](QWidget* w) {
         WaitAlert::open(w,
                         {QStringLiteral("READ"), QStringLiteral("..."), true, Qt::white, Qt::black,
                          QStringLiteral("none")},
                         [] {});
       }},
      {"password pad", [&](QWidget* w) { PasswordReqWidget::open(w, q(t().password_insert()), 3, {}); }},
      {"about", [](QWidget* w) { showAbout(w, aboutContent("IXA USB", {"1", "6", "1", "1"})); }},
  };
  for (const auto& [kind, open] : dialogs) {
    // A fresh app for each kind, because the previous dialog is still open on the old window and
    // its controls would be counted under the next kind.
    start(IxaUsbDefaults()).start();
    open(app->centralWidget());
    QApplication::processEvents();
    expectAllNamed(kind + " dialog");
  }
}

}  // namespace
}  // namespace ixa::ui::test
