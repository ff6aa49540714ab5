// "Plan filters…" on the device screen, driven with real keys: channels typed per input, the
// proposal drawn as it is typed, a line the planner cannot read, Apply as one undo step.
#include "ui/screens/plan_filters/plan_filters_page.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <array>

#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/config_history.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/plan_filters/channel_list_field.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"
#include "ui/widgets/filter_map/filter_map_canvas.h"
#include "ui/widgets/filter_map/filter_map_widget.h"

namespace ixa::ui::test {
namespace {

const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};
constexpr std::int64_t kUhf1 = 1;
constexpr std::int64_t kUhf2 = 2;

// SetUp starts the app directly on the device screen and returns once its body exists, so a test
// can use frame() and model() at once. The planner is not open yet; openPlanner() puts it on top.
class PlanFiltersPageTest : public testing::Test {
 protected:
  void SetUp() override {
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    ASSERT_NE(screen, nullptr);
    // The body arrives through the event loop after start(), so a null frame() is normal until
    // then and the wait is needed.
    ASSERT_TRUE(processUntil([this] { return frame() != nullptr; }));
  }

  DeviceDspManager* frame() const { return qobject_cast<DeviceDspManager*>(screen->body()); }
  // Null whenever another screen is on top; the helpers use that to tell whether the planner has
  // opened, and must not call it after Apply or Escape.
  PlanFiltersPage* page() const { return qobject_cast<PlanFiltersPage*>(app->navigator().top()); }
  // Refers to whatever model is shown at the time of the call. Copy the result to keep a state for
  // a later comparison.
  OrvDeviceDsp& model() const { return *screen->shownModel(); }

  // Triggers the menu command and waits for the page. It reports with EXPECT and returns null,
  // because ASSERT cannot be used in a function that returns a value; callers assert on the
  // result.
  PlanFiltersPage* openPlanner() {
    QAction* plan = screen->commandAction(MenuCommand::PlanFilters);
    EXPECT_NE(plan, nullptr);
    if (plan == nullptr) return nullptr;
    plan->trigger();
    EXPECT_TRUE(processUntil([this] { return page() != nullptr; }));
    return page();
  }
  // Sends real key events, so the field's completer and the proposal react as they do to a user.
  // The keys go in at the cursor and do not clear what the field holds. A failed ASSERT leaves
  // this helper, not the calling test.
  void type(std::int64_t input, const QString& text) const {
    QLineEdit* field = page()->field(input);
    ASSERT_NE(field, nullptr) << input;
    field->setFocus();
    QTest::keyClicks(field, text);
  }
  // The enabled slots as (input, first channel, width, output) of the shown model.
  static std::vector<std::array<std::int64_t, 4>> enabledSlots(const OrvDeviceDsp& device) {
    std::vector<std::array<std::int64_t, 4>> slots;
    for (const Slot& slot : device.slots) {
      // Disabled slots are skipped, so a position in the result is not a slot number, though slot
      // order is kept.
      if (slot.enable) slots.push_back({slot.inNum, slot.inIndex, slot.bandIndex, slot.outIndex});
    }
    return slots;
  }

  TestServices services;
  std::unique_ptr<App> app;
  DeviceManagerScreen* screen = nullptr;
};

TEST_F(PlanFiltersPageTest, TypedChannelsAreProposedOnTheMapAndApplyIsOneUndoStep) {
  const OrvDeviceDsp opened = model();
  // With no slot enabled at the start, whatever is enabled after Apply comes from the plan.
  ASSERT_TRUE(enabledSlots(opened).empty());
  ASSERT_NE(openPlanner(), nullptr);

  // 22 stands alone and 25-27 becomes one filter; on the other input 34 and 35 join and 40 stands
  // alone, which makes 2 + 2 = 4. The second line also shows that blanks separate channels as
  // commas do.
  type(kUhf1, "22, 25-27");
  type(kUhf2, "34 35 40");
  // The proposal follows the keys: four filters, the adjacent channels sharing one.
  EXPECT_EQ(page()->plan().filters.size(), 4u);
  EXPECT_TRUE(page()->plan().complete());
  std::size_t inputBars = 0;
  // Bars flagged as output are left out, so the count compares with the number of filters.
  for (const FilterMapBar& bar : page()->filterMap()->canvas()->map().bars)
    inputBars += !bar.output;
  EXPECT_EQ(inputBars, 4u);
  const QString shown = page()->findChild<QLabel*>("plannedFilters")->text();
  EXPECT_TRUE(shown.contains("E25<->E27")) << shown.toStdString();
  EXPECT_TRUE(page()->applyAction()->isEnabled());

  QTest::mouseClick(page()->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
  // Apply closes the planner; the model is read after the device screen is back on top.
  ASSERT_TRUE(processUntil([&] { return app->navigator().top() == screen; }));
  // Channel indices of the European plan: E21 is 9.
  const std::vector<std::array<std::int64_t, 4>> planned{
      {kUhf1, 10, 0, 10}, {kUhf1, 13, 2, 13}, {kUhf2, 22, 1, 22}, {kUhf2, 28, 0, 28}};
  EXPECT_EQ(enabledSlots(model()), planned);
  EXPECT_EQ(screen->history().undoAction()->text(), "Undo Plan filters");
  std::size_t enabledPanels = 0;
  for (auto* panel : frame()->findChildren<SlotDspWidget*>())
    enabledPanels += panel->shown().enabled;
  EXPECT_EQ(enabledPanels, 4u) << "the body shows the planned filters";
  EXPECT_TRUE(app->isWindowModified());

  // The key goes to the focused widget as it would from a keyboard, or to the window when nothing
  // has the focus.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : app.get(), Qt::Key_Z,
                  Qt::ControlModifier);
  EXPECT_TRUE(enabledSlots(model()).empty()) << "one Ctrl+Z takes the whole plan back";
  // Compares the disabled slots too, so undo must restore their stored values and not just switch
  // the filters off.
  EXPECT_EQ(model().slots, opened.slots);
  EXPECT_FALSE(app->isWindowModified());
}

TEST_F(PlanFiltersPageTest, AnUnreadableLineSaysWhyAndKeepsApplyOffAndBackChangesNothing) {
  ASSERT_NE(openPlanner(), nullptr);
  // 22 can be read and 9x cannot; one bad item is enough to keep the whole plan from being
  // applied.
  type(kUhf1, "22, 9x");
  QLabel* error = nullptr;
  // Hidden labels of the same name are passed over, since the message counts only if the user can
  // see it.
  for (QLabel* label : page()->findChildren<QLabel*>("wantError"))
    if (label->isVisible()) error = label;
  ASSERT_NE(error, nullptr);
  EXPECT_FALSE(error->text().isEmpty());
  EXPECT_FALSE(page()->applyAction()->isEnabled());

  QTest::keyClick(page()->field(kUhf1), Qt::Key_Escape);
  ASSERT_TRUE(processUntil([&] { return app->navigator().top() == screen; }));
  EXPECT_TRUE(enabledSlots(model()).empty());
  // Nothing to undo means that opening the planner, typing and leaving pushed no step.
  EXPECT_FALSE(screen->history().undoAction()->isEnabled());
}

TEST_F(PlanFiltersPageTest, ChannelsAreCompletedAfterWhatWasTypedOrPickedFromTheMenu) {
  ASSERT_NE(openPlanner(), nullptr);
  // The typing help completes the channel being typed and keeps the items before it.
  type(kUhf1, "22, 3");
  QCompleter* completer = page()->field(kUhf1)->completer();
  ASSERT_NE(completer, nullptr);
  ASSERT_TRUE(processUntil([&] { return completer->popup()->isVisible(); }));
  // The completion is the whole line, not just the channel, because accepting it replaces the
  // field's text. The typed 3 matches inside the name, so E23 is offered.
  EXPECT_EQ(completer->currentCompletion(), "22, E23");
  // The open popup takes the keys: Down selects its first row and Return accepts it.
  QTest::keyClick(completer->popup(), Qt::Key_Down);
  QTest::keyClick(completer->popup(), Qt::Key_Return);
  EXPECT_EQ(page()->field(kUhf1)->text(), "22, E23");

  // The menu beside a line adds the channel it names.
  auto* line = qobject_cast<ChannelListField*>(page()->field(kUhf2)->parentWidget());
  ASSERT_NE(line, nullptr);
  QAction* e40 = nullptr;
  // The blank after E40 ends the channel name, so the match does not depend on the frequency that
  // follows it.
  for (QAction* action : line->pickButton()->menu()->findChildren<QAction*>())
    if (action->text().startsWith("E40 ")) e40 = action;
  ASSERT_NE(e40, nullptr);
  // UHF channels are 8 MHz wide and centred on 306 + 8 * n MHz, which gives 626 for channel 40.
  EXPECT_TRUE(e40->text().contains("626.0 MHz")) << e40->text().toStdString();
  // Triggered twice on purpose: the text keeps both entries, while the plan below merges them into
  // one filter.
  e40->trigger();
  e40->trigger();
  EXPECT_EQ(page()->field(kUhf2)->text(), "E40, E40");
  EXPECT_EQ(page()->plan().filters.size(), 2u) << "E22-E23 share a filter; E40 asked twice is one";
  EXPECT_TRUE(page()->plan().complete());

  // For looking at it: IXA_SCREENSHOT_DIR=DIR keeps a picture of the page, with warnings, in each
  // language.
  if (const QString dir = qEnvironmentVariable("IXA_SCREENSHOT_DIR"); !dir.isEmpty()) {
    // Escape leaves the planner before the language changes, so openPlanner() builds a new page
    // with texts in the new language.
    for (const AppLocale locale : LocaleSettings::supportedLocales) {
      QTest::keyClick(page()->field(kUhf1), Qt::Key_Escape);
      ASSERT_TRUE(processUntil([&] { return app->navigator().top() == screen; }));
      LocaleSettings::setLocale(locale);
      ASSERT_NE(openPlanner(), nullptr);
      type(kUhf1, "22, 25-27, 61");
      type(kUhf2, "22, 34>40");
      page()->field(kUhf2)->completer()->popup()->hide();
      QApplication::processEvents();
      // The first two characters of the language tag name the file, so they have to differ between
      // locales for each to keep its picture.
      app->grab().save(dir + "/plan_filters_" + QString::fromUtf8(languageTag(locale).data(), 2) +
                       ".png");
    }
    // The locale is global to the process and would otherwise carry over into later tests.
    LocaleSettings::setLocale(AppLocale::en);
  }
}

}  // namespace
}  // namespace ixa::ui::test
