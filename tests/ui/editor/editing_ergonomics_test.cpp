// Editing with few actions: clicks on a slider's track, Page Up / Page Down, channels typed
// beside the channel sliders, the names and reasons the channel rows give, the overlap
// warnings, the group shortcuts and the frame's scroll position across rebuilds.
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolTip>

#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_editor/output_detail_screen.h"
#include "ui/screens/device_editor/slot_detail_screen.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"
#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"
#include "utils/channel_plans.h"

namespace ixa::ui::test {
namespace {

// The tests open this device. Its id 4410 also decides the page step of the channel sliders that
// the page key test expects.
const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};
constexpr std::int64_t kUhf1 = 1;  // inputs of the 4410: VHF/UHF, UHF 1, UHF 2, UHF 3, FM, DAB

// The point of a horizontal slider's track that Qt's absolute set maps to `tick`.
QPoint pointOfTick(const QSlider* slider, int tick) {
  // QSlider::initStyleOption is protected, so the option is filled by hand from the public
  // getters. The style needs the range and position to place the handle rectangle.
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = slider->sliderPosition();
  option.sliderValue = slider->value();
  option.singleStep = slider->singleStep();
  option.pageStep = slider->pageStep();
  option.tickPosition = slider->tickPosition();
  option.tickInterval = slider->tickInterval();
  option.upsideDown = slider->invertedAppearance();
  option.subControls = QStyle::SC_All;
  QStyle* style = slider->style();
  const QRect groove =
      style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
  const QRect handle =
      style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
  // QRect::right() is x + width - 1, so this comes to groove width minus handle width, the
  // distance the handle's left edge can travel. With a groove at x 0 of width 200 and a handle of
  // width 20 it is 199 - 20 + 1 - 0 = 180.
  const int span = groove.right() - handle.width() + 1 - groove.x();
  // An absolute set centres the handle on the click, so half a handle is added to the left edge's
  // position. For tick 36 of 0 to 48, a span of 180 and a handle 20 wide, the left edge is at 135
  // and the click at 135 + 9 = 144.
  const int x = groove.x() + (handle.center() - handle.topLeft()).x() +
                QStyle::sliderPositionFromValue(option.minimum, option.maximum, tick, span);
  return {x, groove.center().y()};
}

// Fixture that drives the real screens through the navigator. A test calls open() first, since the
// other helpers read the app and screen it sets. Slot editors and detail screens then lie on top
// of the device screen until returnToFrame() confirms them, and inCard(), typeChannel() and
// visibleMessage() act on whichever screen is on top.
class EditingErgonomicsTest : public testing::Test {
 protected:
  void open() {
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    // The body is not there at once, so events are processed until it is a DeviceDspManager.
    // frame() is null before that.
    ASSERT_TRUE(processUntil([this] { return frame() != nullptr; }));
  }

  // Looked up on each call and not stored, because RESET puts a new frame in place of the old one.
  DeviceDspManager* frame() const {
    return screen == nullptr ? nullptr : qobject_cast<DeviceDspManager*>(screen->body());
  }
  // A live reference, so tests can change slots and inputs directly. It needs a finished open().
  OrvDeviceDsp& model() const { return *screen->shownModel(); }
  const std::vector<LookUpTableElement>& table() const { return frame()->state().lookUpTable(); }
  // Gives the table index of a channel name. An unknown name records a failure and yields -1, so
  // the test runs on and reports the name.
  std::int64_t channel(const std::string& name) const {
    for (const auto& entry : table())
      if (entry.chName == name) return entry.chIndex;
    ADD_FAILURE() << name;
    return -1;
  }

  // Puts slot `id` on UHF 1 at `name` with `band` extra channels and opens its editor.
  SlotDetailScreen* openSlot(std::int64_t id, const std::string& name, std::int64_t band = 0) {
    // Ids count from 0 while the screens show them from 1, so id 4 appears as #5. at() throws for
    // an id beyond the slots.
    Slot& slot = model().slots.at(static_cast<std::size_t>(id));
    slot.enable = true;
    slot.inNum = kUhf1;
    slot.inIndex = slot.outIndex = channel(name);
    slot.bandIndex = band;
    // The slot was changed behind the widgets' back, so the list is refreshed before the editor
    // opens.
    frame()->refreshSlotsList();
    frame()->openSlot(id);
    auto* editor = qobject_cast<SlotDetailScreen*>(app->navigator().top());
    EXPECT_NE(editor, nullptr);
    return editor;
  }

  // Finds the first descendant of type W in a card of the top screen. Without a name a null
  // QString is passed, which Qt takes as matching every object name.
  template <typename W = QWidget>
  W* inCard(const char* card, const char* name = nullptr) const {
    QWidget* c = app->navigator().top()->findChild<QWidget*>(card);
    EXPECT_NE(c, nullptr) << card;
    return c == nullptr ? nullptr : c->findChild<W*>(name == nullptr ? QString() : name);
  }

  // Types into the entry as a user would and commits with Return. Selecting everything first makes
  // the new text replace whatever an earlier entry left there.
  void typeChannel(const char* card, const QString& text) const {
    auto* entry = inCard<QLineEdit>(card, "channelEntry");
    ASSERT_NE(entry, nullptr);
    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
  }

  // Empty when the label is hidden as well as when it has no text, so comparing with "" checks
  // that the user sees no message.
  QString visibleMessage() const {
    auto* label = findVisible<QLabel>(app->navigator().top(), "channelMessage");
    return label == nullptr ? QString() : label->text();
  }

  // Leaves the top screen by its confirm button and waits until the device screen is on top again.
  // Tests that check the model after an edit do so after this call.
  void returnToFrame() {
    QPushButton* confirm = app->navigator().top()->findChild<QPushButton*>("confirmButton");
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return app->navigator().top() == screen; }));
  }

  // Members are destroyed in reverse order, so the app goes before the services whose context it
  // was built from.
  TestServices services;
  std::unique_ptr<App> app;
  DeviceManagerScreen* screen = nullptr;
};

TEST_F(EditingErgonomicsTest, AClickOnTheTrackLandsOnTheClickedValue) {
  open();
  SlotDetailScreen* editor = openSlot(0, "E30");
  // The input card comes before the output card because setting the input channel moves the output
  // along. In the other order the input clicks would overwrite the output value checked at the
  // end.
  for (const char* card : {"inputChannelCard", "outputChannelCard", "levAdjCard", "freqAdjCard"}) {
    SCOPED_TRACE(card);
    auto* slider = inCard<SettingSlider>(card);
    ASSERT_NE(slider, nullptr);
    // The output slider is enabled only because openSlot() was called without extra channels here;
    // a wider filter fixes its output.
    ASSERT_TRUE(slider->isVisible() && slider->isEnabled());
    // The maximum comes last, which leaves the output channel at the top of its range, E69. For a
    // maximum of 48 the ticks are 36, 9 and 48.
    for (const int tick : {slider->maximum() * 3 / 4, slider->maximum() / 5, slider->maximum()}) {
      QTest::mouseClick(slider, Qt::LeftButton, {}, pointOfTick(slider, tick));
      EXPECT_EQ(slider->value(), tick);
    }
  }
  // The click reached the editor: the output channel sits where the last click put it.
  EXPECT_EQ(editor->editor().slot().outIndex, channel("E69"));
}

TEST_F(EditingErgonomicsTest, PageKeysMoveABandOfChannelsOrTenDecibelsArrowsOneStep) {
  open();
  openSlot(0, "E30");
  auto* input = inCard<SettingSlider>("inputChannelCard");
  input->setFocus();
  const int start = input->value();
  QTest::keyClick(input, Qt::Key_PageUp);
  EXPECT_EQ(input->value(), start + 4);  // the widest filter of the 4410 spans 4 channels
  QTest::keyClick(input, Qt::Key_Right);
  EXPECT_EQ(input->value(), start + 5);
  // From start + 5 a page down takes off 4, leaving start + 1.
  QTest::keyClick(input, Qt::Key_PageDown);
  EXPECT_EQ(input->value(), start + 1);
  // The slot editor has to close first: the output widget clicked next lies in the frame, and
  // inCard() searches the top screen only.
  returnToFrame();

  QTest::mouseClick(frame()->findChildren<OutputDspWidget*>().front(), Qt::LeftButton);
  auto* output = qobject_cast<OutputDetailScreen*>(app->navigator().top());
  ASSERT_NE(output, nullptr);
  auto* slope = inCard<SettingSlider>("slopeCard");
  slope->setFocus();
  // The steps are measured from whatever value the slope starts with. It must lie at least 10
  // below the upper end, or the slider would cut the page step short.
  const double before = slope->settingValue();
  QTest::keyClick(slope, Qt::Key_PageUp);
  EXPECT_DOUBLE_EQ(slope->settingValue() - before, 10.0);
  QTest::keyClick(slope, Qt::Key_Left);
  EXPECT_DOUBLE_EQ(slope->settingValue() - before, 9.0);
}

TEST_F(EditingErgonomicsTest, TypingAChannelSetsItOrSaysWhyNot) {
  open();
  // Set before the editor opens, so that the editor starts with the limit in force.
  model().inputs[kUhf1].lte.value = 1;  // "5G": the highest channel is E48
  SlotDetailScreen* editor = openSlot(0, "E30");

  typeChannel("inputChannelCard", "E40");
  EXPECT_EQ(editor->editor().slot().inIndex, channel("E40"));
  // A typed input channel takes the output with it. The output entry further down does not work
  // the other way: the input stays at E40.
  EXPECT_EQ(editor->editor().slot().outIndex, channel("E40"));
  EXPECT_EQ(inCard<QLabel>("inputChannelCard", "cardText")->text(), "CH: E40 (626.0MHz)");
  EXPECT_EQ(inCard<QLineEdit>("inputChannelCard", "channelEntry")->text(), "");
  EXPECT_EQ(visibleMessage(), "");

  typeChannel("inputChannelCard", "E05");
  EXPECT_EQ(visibleMessage(), "E05: outside the range of input UHF 1 (E21\u2013E48)");
  EXPECT_EQ(editor->editor().slot().inIndex, channel("E40"));
  // E50 also lies outside E21 to E48, but the limit is what rules it out, so the message names the
  // limit and not the range.
  typeChannel("inputChannelCard", "E50");
  EXPECT_EQ(visibleMessage(), "E50: beyond the limit 5G (E48)");
  EXPECT_EQ(editor->editor().slot().inIndex, channel("E40"));

  // A frequency is accepted in place of a name. UHF channels are 8 MHz apart with centres at 306 +
  // 8 x number, so 538 MHz is E29, just as E40 is 626 MHz. The accepted entry also clears the
  // message of the refused one.
  typeChannel("outputChannelCard", "538 MHz");
  EXPECT_EQ(visibleMessage(), "");
  EXPECT_EQ(editor->editor().slot().outIndex, channel("E29"));
  EXPECT_EQ(editor->editor().slot().inIndex, channel("E40"));

  returnToFrame();
  EXPECT_EQ(model().slots[0].inIndex, channel("E40"));
  EXPECT_EQ(model().slots[0].outIndex, channel("E29"));
}

TEST_F(EditingErgonomicsTest, ChannelRowsAreNamedAndAFixedOutputSaysWhy) {
  open();
  // Two extra channels make a filter of three, which is what locks the output row.
  openSlot(0, "E30", 2);
  for (const auto& [card, name] : {std::pair{"inputChannelCard", "Input channel"},
                                   std::pair{"outputChannelCard", "Output channel"}}) {
    QWidget* row = app->navigator().top()->findChild<QWidget*>(card);
    EXPECT_EQ(row->accessibleName(), name);
    EXPECT_TRUE(row->toolTip().startsWith(name));
    EXPECT_EQ(inCard<SettingSlider>(card)->accessibleName(), name);
    EXPECT_EQ(inCard<QLineEdit>(card, "channelEntry")->accessibleName(), name);
  }
  // The reason must appear on both the slider and the entry, as each is disabled.
  const QString why = "A filter of several channels keeps its output on its input channels";
  auto* output = inCard<SettingSlider>("outputChannelCard");
  EXPECT_FALSE(output->isEnabled());
  EXPECT_EQ(output->toolTip(), why);
  EXPECT_EQ(inCard<QLineEdit>("outputChannelCard", "channelEntry")->toolTip(), why);
  EXPECT_FALSE(inCard<QLineEdit>("outputChannelCard", "channelEntry")->isEnabled());
}

TEST_F(EditingErgonomicsTest, OverlapsAreNamedInTheEditorAndOnTheTriangle) {
  open();
  // Slot 4 is placed on E40 before slot 0 opens on E30, so the editor starts without an overlap
  // and the warning can be seen to appear.
  Slot& other = model().slots[4];
  other.enable = true;
  other.inNum = kUhf1;
  other.inIndex = other.outIndex = channel("E40");
  SlotDetailScreen* editor = openSlot(0, "E30");
  auto* warning = editor->findChild<QLabel*>("overlapWarning");
  EXPECT_FALSE(warning->isVisible());
  typeChannel("inputChannelCard", "E40");
  EXPECT_TRUE(warning->isVisible());
  EXPECT_EQ(warning->text(), "Overlaps filters #5");
  returnToFrame();

  // The overlap is reported from both sides: the editor of slot 0 named #5, and the panel of slot
  // 4 must name #1.
  SlotDspWidget* overlapping = nullptr;
  for (auto* panel : frame()->findChildren<SlotDspWidget*>())
    if (panel->slotId() == 4) overlapping = panel;
  ASSERT_NE(overlapping, nullptr);
  EXPECT_TRUE(overlapping->accessibleName().endsWith(". Overlaps filters #1"))
      << overlapping->accessibleName().toStdString();
  // The triangle's tooltip, and none beside it.
  const auto tooltipAt = [&](QPoint at) {
    // A tip may stay up briefly after hideText(), so the wait keeps the tip of one call from being
    // read by the next.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    // Sending the event directly avoids depending on the pointer's position and the hover delay.
    QHelpEvent help(QEvent::ToolTip, at, overlapping->mapToGlobal(at));
    QApplication::sendEvent(overlapping, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tooltipAt(overlapping->discRect().center()), "Overlaps filters #1");
  EXPECT_EQ(tooltipAt(overlapping->rect().center()), QString());
}

TEST_F(EditingErgonomicsTest, ControlDigitsShowTheirGroups) {
  open();
  const auto headers = frame()->findChildren<QLabel*>("groupHeader");
  ASSERT_EQ(headers.size(), 5);
  // Headers count from 0 and the digits from 1, so the fifth header carries Ctrl+5.
  EXPECT_TRUE(headers[4]->toolTip().endsWith("Ctrl+5")) << headers[4]->toolTip().toStdString();
  QTest::keyClick(app.get(), Qt::Key_5, Qt::ControlModifier);
  EXPECT_EQ(frame()->pinnedHeader(), "<Filters>");
  EXPECT_TRUE(qobject_cast<SlotDspWidget*>(QApplication::focusWidget()) != nullptr);
  QTest::keyClick(app.get(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(frame()->pinnedHeader(), "<Inputs>");
  EXPECT_TRUE(qobject_cast<InputDspWidget*>(QApplication::focusWidget()) != nullptr);
  // Checked last, after the jumps to other groups, so that position 0 is a place the list has to
  // return to.
  QTest::keyClick(app.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(frame()->list()->verticalScrollBar()->value(), 0);
}

TEST_F(EditingErgonomicsTest, TheListKeepsItsPlaceAcrossADetailScreenAndAReset) {
  open();
  QScrollBar* bar = frame()->list()->verticalScrollBar();
  // The list must be long enough that its middle is clearly neither end: above 400, half is at
  // least 200.
  ASSERT_GT(bar->maximum(), 400);
  bar->setValue(bar->maximum() / 2);
  const int kept = bar->value();

  frame()->openSlot(3);
  returnToFrame();
  // Polled, because the position may be restored only once the list has its layout again.
  EXPECT_TRUE(processUntil([&] { return frame()->list()->verticalScrollBar()->value() == kept; }))
      << frame()->list()->verticalScrollBar()->value();

  // RESET (like READ and LOAD) replaces the frame with a new one.
  const QPointer<DeviceDspManager> before = frame();
  screen->action(BottomBarAction::Reset)->trigger();
  QPushButton* yes = nullptr;
  // The lambda stores the button as it finds it, so the pointer is set once the wait succeeds.
  ASSERT_TRUE(
      processUntil([&] { return (yes = findVisible<QPushButton>(app.get(), "yesButton")); }));
  QTest::mouseClick(yes, Qt::LeftButton);
  ASSERT_TRUE(processUntil([&] { return before.isNull() && frame() != nullptr; }));
  EXPECT_TRUE(processUntil([&] { return frame()->list()->verticalScrollBar()->value() == kept; }))
      << frame()->list()->verticalScrollBar()->value();
}

}  // namespace
}  // namespace ixa::ui::test
