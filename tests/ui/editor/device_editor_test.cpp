// The device editor on the device manager screen of a loaded model: the frame's groups and
// panels, one edit through each detail screen, the unsaved-changes mark and question, and a
// SAVE / LOAD round trip of edits made through the screens.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "editor/dsp_panels.h"
#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_editor/extras_detail_screen.h"
#include "ui/screens/device_editor/input_detail_screen.h"
#include "ui/screens/device_editor/output_detail_screen.h"
#include "ui/screens/device_editor/slot_detail_screen.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/theme/theme.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"
#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"
#include "ui/widgets/title_bar.h"
#include "utils/channel_plans.h"

namespace ixa::ui::test {
namespace {

// Drives the editor as a user would: a tap on a panel opens its detail screen, a slider or check
// box changes a value, and leaving the screen keeps or drops the change. After that the tests
// compare the model with the panels shown on the frame. Detail screens work on values of their own
// until they are left, but some actions, such as adding a filter, write to the model at once.
// Saving and loading go through a file chooser with a prepared answer. The work finishes through
// the event loop, so most steps wait for a condition before they look at the result.
const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};

// Starts the app directly on the device manager with the real editor body. The helpers look up
// widgets anew at each call, because a refresh or a load may replace the panels.
class DeviceEditorTest : public testing::Test {
 protected:
  DeviceManagerScreen* open(const CustomDefaults& flavor = IxaUsbDefaults(),
                            const OrvDevice& device = kUsbDevice) {
    AppContext context = services.context(flavor);
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, device}, {kArgCustomValues, flavor}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    // The frame appears only once a model has been loaded, so this wait makes model() and the
    // panel helpers usable.
    EXPECT_TRUE(processUntil([this] { return frame() != nullptr; }));
    return screen;
  }

  DeviceDspManager* frame() const {
    // Null before open() and while the screen shows some other body, which is what the waits test
    // for.
    return screen == nullptr ? nullptr : qobject_cast<DeviceDspManager*>(screen->body());
  }
  // Needs a loaded model. The reference is to the screen's own model, so tests can change it in
  // place, but it must be fetched again after a load.
  OrvDeviceDsp& model() const { return *screen->shownModel(); }

  template <typename S>
  S* top() const {
    // Null when the page on top is of another type; the tests use this to tell whether a detail
    // screen has opened or closed.
    return qobject_cast<S*>(app->navigator().top());
  }

  // The panel of `type` whose title is `title` (or the first one).
  template <typename W>
  W* panel(const std::string& title = {}) const {
    for (W* widget : frame()->findChildren<W*>()) {
      if (title.empty() || widget->shown().title == title) return widget;
    }
    return nullptr;
  }

  SlotDspWidget* slotPanel(std::int64_t id) const {
    // Looks among the panels of the frame only, so null means that the slot has no panel there.
    for (auto* widget : frame()->findChildren<SlotDspWidget*>())
      if (widget->slotId() == id) return widget;
    return nullptr;
  }

  static void tap(QWidget* widget) {
    // A fatal check here ends only this helper, not the test, but it keeps the click from reaching
    // a null widget.
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
  }

  // Moves the slider of card `card` on the top page by `steps` arrow-key presses.
  void pressOnSlider(const char* card, int steps) const {
    auto* slider = app->navigator().top()->findChild<QWidget*>(card)->findChild<SettingSlider*>();
    ASSERT_NE(slider, nullptr) << card;
    // Arrow keys act on the focused slider and move it one step per press, so the result does not
    // depend on pixel positions. A positive count moves right, a negative one left.
    slider->setFocus();
    for (int i = 0; i < std::abs(steps); ++i)
      QTest::keyClick(slider, steps > 0 ? Qt::Key_Right : Qt::Key_Left);
  }

  QString cardText(const char* card) const {
    return app->navigator()
        .top()
        ->findChild<QWidget*>(card)
        ->findChild<QLabel*>("cardText")
        ->text();
  }

  void clickButton(const char* name) const {
    tap(app->navigator().top()->findChild<QPushButton*>(name));
  }
  void backArrow() const { tap(app->navigator().top()->findChild<QToolButton*>("backButton")); }

  // Declared before `app` and therefore destroyed after it, as the app's context comes from these
  // services.
  TestServices services;
  std::unique_ptr<App> app;
  // Not owned: the page belongs to the app and must not be used after the app has been replaced or
  // reset.
  DeviceManagerScreen* screen = nullptr;
};

TEST_F(DeviceEditorTest, GroupsComeInOrderAndTheTopGroupStaysPinned) {
  open();
  std::vector<std::string> headers;
  for (auto* header : frame()->findChildren<QLabel*>("groupHeader"))
    headers.push_back(header->text().toStdString());
  EXPECT_EQ(headers,
            (std::vector<std::string>{"<Info>", "<Inputs>", "<Output>", "<Extras>", "<Filters>"}));
  EXPECT_EQ(frame()->findChildren<InputDspWidget*>().size(), model().inputs.size());

  QScrollBar* bar = frame()->list()->verticalScrollBar();
  // The pinned title follows the scroll position: at the top it names the first group, at the end
  // the last.
  EXPECT_EQ(frame()->pinnedHeader(), "<Info>");
  bar->setValue(bar->maximum());
  EXPECT_EQ(frame()->pinnedHeader(), "<Filters>");
  // Scrolls until the Extras panel touches the upper edge, when its own header has already moved
  // out of view.
  bar->setValue(panel<ExtrasDspWidget>()->y());
  EXPECT_EQ(frame()->pinnedHeader(), "<Extras>");
}

TEST_F(DeviceEditorTest, AnUnsupportedInputAndAHiddenDabSlotHaveNoPanel) {
  open();
  // The index of the plan's DAB entry; a slot using it for both input and output is what the frame
  // hides.
  const std::int64_t dab = frame()->state().currentPlan().dab.index;
  model().inputs[1].support = false;
  Slot& reserved = model().slots[28];
  reserved.enable = true;
  reserved.inIndex = dab;
  reserved.outIndex = dab;
  // The model was changed behind the frame's back, so the panels have to be rebuilt before they
  // are checked.
  frame()->refreshSlotsList();

  EXPECT_EQ(panel<InputDspWidget>(model().inputs[1].name), nullptr);
  EXPECT_EQ(frame()->findChildren<InputDspWidget*>().size(), model().inputs.size() - 1);
  EXPECT_EQ(slotPanel(28), nullptr);
  ASSERT_NE(slotPanel(29), nullptr);  // reserved, but not in use
  // A hidden slot leaves a placeholder that remembers its id and takes no height, so exactly one
  // is expected, for slot 28.
  const auto placeholders = frame()->findChildren<SlotDabWidget*>();
  ASSERT_EQ(placeholders.size(), 1u);
  EXPECT_EQ(placeholders.front()->slotId(), 28);
  EXPECT_EQ(placeholders.front()->height(), 0);
}

// Each flavour's own colour on its detail screens: the icons, the sliders and CONFIRM.
TEST_F(DeviceEditorTest, DetailScreensWearTheFlavoursColour) {
  const std::pair<CustomDefaults, OrvDevice> cases[] = {
      {IxaUsbDefaults(), kUsbDevice}, {DummyDefaults(), {"DSP 44", 44, OrvDeviceType::DSPNFC}}};
  for (const auto& [flavor, device] : cases) {
    SCOPED_TRACE(device.name);
    // Starts a new app for each flavour, so no palette or style sheet is carried over from the
    // previous one.
    open(flavor, device);
    const QColor primary = argb(flavor.colorPrimary);
    tap(panel<OutputDspWidget>());
    auto* page = top<OutputDetailScreen>();
    ASSERT_NE(page, nullptr);
    // The accent colour is checked in two places because it gets there in two ways: through the
    // palette and through the button's own style sheet.
    EXPECT_EQ(page->palette().color(QPalette::Highlight), primary);
    auto* confirm = page->findChild<QPushButton*>("confirmButton");
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->styleSheet().contains(cssColor(primary))) << confirm->styleSheet().toStdString();
    backArrow();
    ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  }
}

TEST_F(DeviceEditorTest, OutputEditConfirmedShowsOnThePanelAndBackArrowKeepsTheModel) {
  open();
  // A copy, since the model's output is changed by CONFIRM.
  const Output before = model().outputs[0];
  tap(panel<OutputDspWidget>("OUT 1"));
  ASSERT_NE(top<OutputDetailScreen>(), nullptr);
  pressOnSlider("attCard", -3);  // LEVEL: left lowers the level, the value goes up by 3
  EXPECT_EQ(cardText("attCard"), "LEVEL: 112dBuV");
  clickButton("confirmButton");
  ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  EXPECT_EQ(model().outputs[0].att.value, before.att.value + 3);
  // The expected contents are computed from the changed model, so a panel that was not refreshed
  // would differ.
  EXPECT_EQ(panel<OutputDspWidget>("OUT 1")->shown(), outputPanel(model().outputs[0], model()));

  // Taken after the first edit, so the second part shows that the back arrow returns to the
  // confirmed state and not to the initial one.
  const Output confirmed = model().outputs[0];
  tap(panel<OutputDspWidget>("OUT 1"));
  pressOnSlider("slopeCard", 4);
  // Proves that the page did show the change which the back arrow then drops.
  EXPECT_EQ(cardText("slopeCard"), "SLOPE: -4dB");
  backArrow();
  ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  EXPECT_EQ(model().outputs[0], confirmed);
}

TEST_F(DeviceEditorTest, InputEditConfirmedOrLeftBySystemBackIsKeptBackArrowIsNot) {
  open();
  const Input before = model().inputs[0];
  // Escape (the system's back request) returns the edit as CONFIRM does.
  for (const char* leave : {"confirm", "escape", "back"}) {
    tap(panel<InputDspWidget>("VHF/UHF"));
    ASSERT_NE(top<InputDetailScreen>(), nullptr);
    tap(top<InputDetailScreen>()->findChild<QWidget*>("dcCard")->findChild<QCheckBox*>());
    // The model keeps its old value while the page is open, so the page must show the opposite of
    // it.
    EXPECT_EQ(cardText("dcCard"), model().inputs[0].dc.value ? "DC: OFF" : "DC: ON") << leave;
    // Worked out before leaving the page, because CONFIRM and Escape change the model value it is
    // derived from.
    const bool dcShown = !model().inputs[0].dc.value;
    if (std::string(leave) == "confirm") clickButton("confirmButton");
    if (std::string(leave) == "escape") QTest::keyClick(app.get(), Qt::Key_Escape);
    if (std::string(leave) == "back") backArrow();
    ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; })) << leave;
    const bool kept = std::string(leave) != "back";
    // For the back arrow the model must still hold the opposite of what the page showed.
    EXPECT_EQ(model().inputs[0].dc.value, kept ? dcShown : !dcShown) << leave;
    EXPECT_EQ(panel<InputDspWidget>("VHF/UHF")->shown(), inputPanel(model().inputs[0])) << leave;
  }
  // Switched on and confirmed, off and kept by Escape, on and dropped by the back arrow.
  EXPECT_EQ(model().inputs[0].dc.value, before.dc.value);
}

TEST_F(DeviceEditorTest, AFilterAddedFromTheInputEditorShowsEnabledAfterTheBackArrow) {
  open();
  const Input before = model().inputs[0];
  // The filter has to be off at the start, or finding it enabled at the end would prove nothing.
  ASSERT_FALSE(slotPanel(0)->shown().enabled);
  tap(panel<InputDspWidget>("VHF/UHF"));
  auto* editor = top<InputDetailScreen>();
  // An ordinary edit made beside the new filter: the back arrow must drop this one while the
  // filter stays.
  pressOnSlider("attCard", -2);
  tap(editor->findChild<QToolButton*>("addFilterButton"));
  ASSERT_EQ(editor->findChild<QWidget*>("filterList")->findChildren<SlotDspWidget*>().size(), 1u);
  backArrow();
  ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  EXPECT_TRUE(model().slots[0].enable);
  // The new filter is tied to the input whose editor added it, index 0.
  EXPECT_EQ(model().slots[0].inNum, 0);
  EXPECT_TRUE(slotPanel(0)->shown().enabled);
  EXPECT_EQ(model().inputs[0], before);  // the input's own values were not confirmed
}

TEST_F(DeviceEditorTest, SlotEnabledAndConfirmedShowsItsChannelBackArrowLeavesItOff) {
  open();
  // The back arrow comes first: it leaves the slot off, so the second round starts from the same
  // state.
  for (const bool confirm : {false, true}) {
    tap(slotPanel(2));
    auto* editor = top<SlotDetailScreen>();
    ASSERT_NE(editor, nullptr);
    // Titles count from 1 and slot ids from 0, so slot 2 is "Filter 3".
    EXPECT_EQ(editor->titleBar()->findChild<QLabel*>("pageTitle")->text(), "Filter 3");
    // The channel can be chosen only while the filter is enabled, so its card appears with the
    // check box.
    EXPECT_FALSE(editor->findChild<QWidget*>("inputChannelCard")->isVisible());
    tap(editor->findChild<QWidget*>("enableCard")->findChild<QCheckBox*>());
    EXPECT_TRUE(editor->findChild<QWidget*>("inputChannelCard")->isVisible());
    pressOnSlider("inputChannelCard", 1);
    // Copied now, because the editor goes away with its page.
    const Slot edited = editor->editor().slot();
    confirm ? clickButton("confirmButton") : backArrow();
    ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
    EXPECT_EQ(model().slots[2].enable, confirm);
    if (confirm) {
      EXPECT_EQ(model().slots[2].inIndex, edited.inIndex);
      // The output is compared with the edited input channel on purpose: moving the input takes
      // the output along.
      EXPECT_EQ(model().slots[2].outIndex, edited.inIndex);
    }
    EXPECT_EQ(slotPanel(2)->shown().enabled, confirm);
    // Qualified because the fixture's own slotPanel() hides the free function that computes the
    // expected contents.
    EXPECT_EQ(slotPanel(2)->shown(),
              ixa::slotPanel(model().slots[2], model(), frame()->state().currentPlan(),
                             frame()->state().lookUpTable()));
  }
}

TEST_F(DeviceEditorTest, ExtrasThresholdConfirmedAndTheAutoFilterShapeQuestion) {
  open();
  // A bandwidth adjustment away from its zero, to be reset by "AUTO".
  model().slots[5].flags->bwshift.value = 0;
  tap(panel<ExtrasDspWidget>());
  ASSERT_NE(top<ExtrasDetailScreen>(), nullptr);
  pressOnSlider("thresholdCard", 5);
  // Five steps to the right end at 80, the value that is looked for in the model further down.
  EXPECT_EQ(cardText("thresholdCard"), "THRES: 80 dBuV");

  auto* fir = top<ExtrasDetailScreen>()->findChild<QWidget*>("firCard")->findChild<QComboBox*>();
  // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
  // the signal is emitted by hand to reach the screen's handler.
  const auto choose = [&](const QString& text) {
    const int index = fir->findText(text);
    fir->setCurrentIndex(index);
    Q_EMIT fir->activated(index);
  };
  choose("MAN");
  EXPECT_EQ(cardText("firCard"), "FILTER SHAPE: MAN");
  // Dismissed: the choice stays; no: MAN; yes: AUTO and the adjustments reset at once.
  for (const char* answer : {"backdrop", "noButton", "yesButton"}) {
    // Chosen afresh in each round, since the first two answers leave the shape at MAN. The
    // accepting answer comes last because it resets the adjustment that the others must leave
    // alone.
    choose("AUTO");
    auto* dialog = findVisible<OverlayDialog>(app.get(), "showYesNoAlert");
    ASSERT_NE(dialog, nullptr) << answer;
    if (std::string(answer) == "backdrop") {
      QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
      tap(dialog->findChild<QPushButton*>(answer));
    }
    const bool yes = std::string(answer) == "yesButton";
    EXPECT_EQ(cardText("firCard"), yes ? "FILTER SHAPE: AUTO" : "FILTER SHAPE: MAN") << answer;
    // Read while the detail screen is still open: 2 is the adjustment's zero, and after the first
    // two answers the 0 set above must still be there.
    EXPECT_EQ(model().slots[5].flags->bwshift.value, yes ? 2 : 0) << answer;
  }
  clickButton("confirmButton");
  ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  EXPECT_EQ(model().extras.threshold.value, 80);
  for (const Input& input : model().inputs) {  // the threshold is set for every input
    // Inputs without support for a threshold are left out of the check.
    if (input.thres.support) {
      EXPECT_EQ(input.thres.value, 80);
    }
  }
  EXPECT_EQ(panel<ExtrasDspWidget>()->shown(),
            extrasPanel(model().extras, model(), frame()->state().dabFlags()));

  tap(panel<ExtrasDspWidget>());
  pressOnSlider("thresholdCard", -10);
  backArrow();
  ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  // The back arrow drops the ten steps down, so the confirmed 80 remains.
  EXPECT_EQ(model().extras.threshold.value, 80);
}

TEST_F(DeviceEditorTest, TheTitleMarksUnsavedChangesAndClosingAsksFirst) {
  open();
  // Qt shows the modified mark in place of "[*]", so without it in the title the window flag would
  // stay invisible.
  EXPECT_TRUE(app->windowTitle().contains("[*]"));
  EXPECT_FALSE(app->isWindowModified());
  tap(panel<OutputDspWidget>("OUT 1"));
  pressOnSlider("slopeCard", 1);
  clickButton("confirmButton");
  ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  EXPECT_TRUE(app->isWindowModified());

  // "cancelButton" comes first, because after "discardButton" the window is closed and could not
  // ask again.
  for (const char* answer : {"cancelButton", "discardButton"}) {
    app->close();
    auto* dialog = findVisible<OverlayDialog>(app.get(), "unsavedEditsAlert");
    ASSERT_NE(dialog, nullptr) << answer;
    // The close request is held back while the question is open.
    EXPECT_TRUE(app->isVisible()) << answer;
    tap(dialog->findChild<QPushButton*>(answer));
    ASSERT_TRUE(
        processUntil([&] { return app->isVisible() == (std::string(answer) == "cancelButton"); }));
  }
}

TEST_F(DeviceEditorTest, SavingClearsTheMark) {
  QTemporaryDir folder;
  open();
  tap(panel<OutputDspWidget>("OUT 1"));
  pressOnSlider("slopeCard", 1);
  clickButton("confirmButton");
  ASSERT_TRUE(app->isWindowModified());
  // The chooser returns this path instead of asking, so SAVE runs through without a dialog.
  services.chooser->setAnswer(folder.filePath("saved.txt").toStdString());
  tap(screen->findChild<QToolButton*>("bottom_SAVE"));
  // The mark goes once the save has finished, so waiting for it also waits for the write.
  ASSERT_TRUE(processUntil([&] { return !app->isWindowModified(); }));
  app->close();
  // With nothing unsaved the window closes at once and no question appears.
  EXPECT_EQ(findVisible<OverlayDialog>(app.get(), "unsavedEditsAlert"), nullptr);
  EXPECT_FALSE(app->isVisible());
}

// The paths of the JSON values that differ between two models.
void differences(const Json& a, const Json& b, const std::string& path,
                 std::vector<std::string>& out) {
  // Values of different types, and plain values, are compared as a whole; only two objects or two
  // arrays are followed further down.
  if (a.type() != b.type() || (!a.is_object() && !a.is_array())) {
    if (a != b) out.push_back(path);
    return;
  }
  if (a.is_array()) {
    // Arrays of different length are reported once under their own path, because their elements
    // cannot be paired.
    if (a.size() != b.size()) return out.push_back(path);
    for (std::size_t i = 0; i < a.size(); ++i)
      differences(a[i], b[i], path + "/" + std::to_string(i), out);
    return;
  }
  // The path grows by one key per level, as in "/slots/3/enable". A key that `b` lacks is compared
  // as null.
  for (const auto& [key, value] : a.items())
    differences(value, b.contains(key) ? b[key] : Json(), path + "/" + key, out);
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Saves and loads an unedited model first, so the starting point has passed through a file as
// well. Four edits follow, one per kind of detail screen, and the comparison by path shows that
// those values changed and no others.
TEST_F(DeviceEditorTest, EditsThroughEveryScreenSurviveSaveAndLoadAndNothingElseChanges) {
  QTemporaryDir folder;
  const QString original = folder.filePath("original.txt");
  const QString edited = folder.filePath("edited.txt");
  const QString again = folder.filePath("again.txt");
  const auto save = [&](const QString& path) {
    services.chooser->setAnswer(path.toStdString());
    tap(screen->findChild<QToolButton*>("bottom_SAVE"));
    // Waiting for the file to exist works only with a name not used before, which is why the test
    // has three paths.
    ASSERT_TRUE(processUntil([&] { return QFile::exists(path); }));
    ASSERT_TRUE(processUntil([&] { return !app->isWindowModified(); }));
  };
  const auto load = [&](const QString& path) {
    // Kept for comparison: a load puts a new model in place, and that change shows that it has
    // finished.
    const auto before = screen->shownModel();
    services.chooser->setAnswer(path.toStdString());
    tap(screen->findChild<QToolButton*>("bottom_LOAD"));
    ASSERT_TRUE(processUntil([&] { return screen->shownModel() != before && frame() != nullptr; }));
  };
  const auto backToFrame = [&] {
    ASSERT_TRUE(processUntil([&] { return top<DeviceManagerScreen>() != nullptr; }));
  };

  open();
  save(original);
  load(original);
  // A JSON snapshot, unlike a reference to the model, is not affected by the edits below.
  const Json start = model().toJson();

  tap(panel<InputDspWidget>("UHF 1"));
  pressOnSlider("attCard", -2);
  clickButton("confirmButton");
  backToFrame();
  tap(slotPanel(3));
  tap(top<SlotDetailScreen>()->findChild<QWidget*>("enableCard")->findChild<QCheckBox*>());
  pressOnSlider("inputChannelCard", 2);
  clickButton("confirmButton");
  backToFrame();
  tap(panel<OutputDspWidget>("OUT 1"));
  pressOnSlider("attVhfCard", 3);
  clickButton("confirmButton");
  backToFrame();
  tap(panel<ExtrasDspWidget>());
  tap(top<ExtrasDetailScreen>()->findChild<QWidget*>("monitorCard")->findChild<QCheckBox*>());
  clickButton("confirmButton");
  backToFrame();
  const Json changed = model().toJson();
  save(edited);

  // A fresh screen loads the file.
  app.reset();
  // The page went away with the app. frame() tests this pointer, so it must be null until open()
  // sets it again.
  screen = nullptr;
  open();
  load(edited);
  EXPECT_EQ(model().toJson(), changed);
  std::vector<std::string> paths;
  differences(start, model().toJson(), "", paths);
  // Sorted because the order found follows the keys of the JSON, while the expected list is
  // alphabetical.
  std::sort(paths.begin(), paths.end());
  // Slot 3 accounts for three paths: the check box gives "enable", and the one channel slider
  // moves both the input and the output index.
  EXPECT_EQ(paths, (std::vector<std::string>{"/extras/monitor/value", "/inputs/1/att/value",
                                             "/outputs/0/attvhf/value", "/slots/3/enable",
                                             "/slots/3/inIndex", "/slots/3/outIndex"}));
  save(again);
  // Saving what was just loaded must give the same bytes, so nothing is added, lost or reordered
  // on the way.
  EXPECT_EQ(fileBytes(again), fileBytes(edited));
  EXPECT_NE(fileBytes(original), fileBytes(edited));
  // The edits change the contents of the file but not its length.
  EXPECT_EQ(fileBytes(original).size(), fileBytes(edited).size());
}

}  // namespace
}  // namespace ixa::ui::test
