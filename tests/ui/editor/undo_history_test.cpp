// The undo history of the device screen, driven with real keys: edits through two detail
// screens undone and redone with Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, the step names on the actions,
// the unsaved mark following the history, LOAD and RESET as steps, and Compare with file… with
// the map's outlines.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <algorithm>

#include "editor/dsp_panels.h"
#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "ui/dialogs/overlay_dialog.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_editor/output_detail_screen.h"
#include "ui/screens/device_editor/slot_detail_screen.h"
#include "ui/screens/device_manager/config_history.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"
#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"
#include "ui/widgets/filter_map/filter_map_canvas.h"
#include "ui/widgets/filter_map/filter_map_widget.h"

namespace ixa::ui::test {
namespace {

const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};

// Nothing runs until a test calls open(). The edits then go through the detail screens with clicks
// and keys, and each confirmed edit is expected to be one step of the history.
class UndoHistoryTest : public testing::Test {
 protected:
  void open() {
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(processUntil([this] { return frame() != nullptr; }));
  }

  // Usable before open() has found the screen and while the body is still being built; it gives
  // null in both cases.
  DeviceDspManager* frame() const {
    return screen == nullptr ? nullptr : qobject_cast<DeviceDspManager*>(screen->body());
  }
  OrvDeviceDsp& model() const { return *screen->shownModel(); }
  // The same action objects that the menu uses, so their text, tooltip and enabled state are what
  // the user sees.
  QAction* undo() const { return screen->commandAction(MenuCommand::Undo); }
  QAction* redo() const { return screen->commandAction(MenuCommand::Redo); }

  // Slot ids count from 0, so Filter 3 has id 2. The panels are searched anew on each call, so no
  // pointer is held across a step that may replace the body.
  SlotDspWidget* slotPanel(std::int64_t id) const {
    for (auto* widget : frame()->findChildren<SlotDspWidget*>())
      if (widget->slotId() == id) return widget;
    return nullptr;
  }
  OutputDspWidget* outputPanel(const std::string& title) const {
    for (auto* widget : frame()->findChildren<OutputDspWidget*>())
      if (widget->shown().title == title) return widget;
    return nullptr;
  }

  // The null check turns a failed lookup into a test failure instead of a crash. It ends tap()
  // alone; the caller goes on.
  static void tap(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
  }
  // Moves the slider inside the named card by one key press per step. The card must exist on the
  // page that is on top, so the detail screen has to be open first.
  void keys(const char* card, Qt::Key key, int times) const {
    auto* slider = app->navigator().top()->findChild<QWidget*>(card)->findChild<SettingSlider*>();
    ASSERT_NE(slider, nullptr) << card;
    slider->setFocus();
    for (int i = 0; i < times; ++i) QTest::keyClick(slider, key);
  }
  void confirm() const {
    tap(app->navigator().top()->findChild<QPushButton*>("confirmButton"));
    // The detail screen closes through the event loop; returning earlier would let the next helper
    // look for panels on the wrong page.
    ASSERT_TRUE(
        processUntil([&] { return qobject_cast<DeviceManagerScreen*>(app->navigator().top()); }));
  }
  // A key pressed on the device screen, where the focus is.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : app.get(), key, modifiers);
  }

  // OUT 1's slope lowered by one step, confirmed.
  void editOutput() {
    tap(outputPanel("OUT 1"));
    ASSERT_NE(qobject_cast<OutputDetailScreen*>(app->navigator().top()), nullptr);
    keys("slopeCard", Qt::Key_Right, 1);
    confirm();
  }
  // Filter 3 switched on and moved one channel up, confirmed.
  void editFilter3() {
    tap(slotPanel(2));
    auto* editor = qobject_cast<SlotDetailScreen*>(app->navigator().top());
    ASSERT_NE(editor, nullptr);
    tap(editor->findChild<QWidget*>("enableCard")->findChild<QCheckBox*>());
    keys("inputChannelCard", Qt::Key_Right, 1);
    confirm();
  }

  TestServices services;
  std::unique_ptr<App> app;
  DeviceManagerScreen* screen = nullptr;
};

TEST_F(UndoHistoryTest, EditsThroughTwoScreensAreUndoneAndRedoneOneByOneWithTheirKeys) {
  open();
  // A copy, because model() refers to the live model that the edits below change.
  const OrvDeviceDsp opened = model();
  EXPECT_FALSE(undo()->isEnabled());
  EXPECT_FALSE(redo()->isEnabled());
  EXPECT_TRUE(undo()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
  EXPECT_TRUE(redo()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
  EXPECT_TRUE(redo()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));

  editOutput();
  const OrvDeviceDsp afterOutput = model();
  // Makes sure the edit really changed the output; otherwise the undo checks below would pass
  // without proving anything.
  ASSERT_NE(afterOutput.outputs[0], opened.outputs[0]);
  editFilter3();
  const OrvDeviceDsp afterFilter = model();
  ASSERT_TRUE(afterFilter.slots[2].enable);
  // The step is named with the number the user sees, which is the slot index 2 plus one.
  EXPECT_EQ(undo()->text(), "Undo Filter 3");
  EXPECT_TRUE(undo()->toolTip().startsWith("Undo Filter 3 (Ctrl+Z"))
      << undo()->toolTip().toStdString();

  // Each undo puts back the model before the step and redraws the panels and the map.
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const OrvDeviceDsp* expected;
    const char* undoText;
    const char* redoText;
  };
  // The walk starts at afterFilter with two steps done. Two undos lead over afterOutput to opened,
  // a third changes nothing, and the two redo shortcuts lead back up to afterFilter. The plain
  // texts Undo and Redo stand for an end of the history, where no step can be named.
  const Step steps[] = {
      {Qt::Key_Z, Qt::ControlModifier, &afterOutput, "Undo Output OUT 1", "Redo Filter 3"},
      {Qt::Key_Z, Qt::ControlModifier, &opened, "Undo", "Redo Output OUT 1"},
      {Qt::Key_Z, Qt::ControlModifier, &opened, "Undo", "Redo Output OUT 1"},  // nothing left
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, &afterOutput, "Undo Output OUT 1",
       "Redo Filter 3"},
      {Qt::Key_Y, Qt::ControlModifier, &afterFilter, "Undo Filter 3", "Redo"},
  };
  for (const Step& step : steps) {
    const std::string label = step.undoText + std::string(" / ") + step.redoText;
    press(step.key, step.modifiers);
    // The two edits touched outputs[0] and slots[2], so comparing these two tells the three states
    // apart.
    EXPECT_EQ(model().outputs[0], step.expected->outputs[0]) << label;
    EXPECT_EQ(model().slots[2], step.expected->slots[2]) << label;
    // The qualified name is needed: inside the fixture, outputPanel would find the member that
    // looks up a widget by title. The free function computes what the panel should show for the
    // current model, so a panel that was not redrawn is caught.
    EXPECT_EQ(outputPanel("OUT 1")->shown(), ixa::outputPanel(model().outputs[0], model()))
        << label;
    EXPECT_EQ(slotPanel(2)->shown().enabled, step.expected->slots[2].enable) << label;
    const auto& bars = frame()->filterMap()->canvas()->map().bars;
    // Looks for the input bar of slot 2; a bar on the output side must not count as a match.
    const bool barOfFilter3 = std::any_of(bars.begin(), bars.end(), [](const FilterMapBar& bar) {
      return bar.slotId == 2 && !bar.output;
    });
    EXPECT_EQ(barOfFilter3, step.expected->slots[2].enable) << label;
    EXPECT_EQ(undo()->text(), step.undoText) << label;
    EXPECT_EQ(redo()->text(), step.redoText) << label;
  }

  // A new edit after an undo drops what could be redone.
  press(Qt::Key_Z, Qt::ControlModifier);
  // After the undo one step is done and Filter 3 waits to be redone. Pushing a new step onto a
  // QUndoStack deletes the undone ones.
  editOutput();
  EXPECT_FALSE(redo()->isEnabled());
  // 2 steps - 1 dropped + 1 new = 2. It also shows that two edits of the same output in a row stay
  // separate steps; merged, they would leave 1.
  EXPECT_EQ(screen->history().stack().count(), 2);
}

// The unsaved mark depends on the position in the history, not on whether an edit was ever made.
// Saving moves the clean position, which the second half checks from both sides.
TEST_F(UndoHistoryTest, TheMarkFollowsTheHistoryBackToWhatWasLastSaved) {
  QTemporaryDir folder;
  open();
  EXPECT_FALSE(app->isWindowModified());
  editOutput();
  EXPECT_TRUE(app->isWindowModified());
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(app->isWindowModified()) << "back to the opened state";
  press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(app->isWindowModified());

  // The chooser answers with this path when SAVE asks for a file, so it must be set before the
  // button is clicked.
  services.chooser->setAnswer(folder.filePath("saved.txt").toStdString());
  tap(screen->findChild<QToolButton*>("bottom_SAVE"));
  // The mark goes away when saving has finished, which makes it the signal to wait for.
  ASSERT_TRUE(processUntil([&] { return !app->isWindowModified(); }));
  editFilter3();
  EXPECT_TRUE(app->isWindowModified());
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(app->isWindowModified()) << "back to the saved state";
  // This undoes the output edit and returns to the opened state. That state was clean at first,
  // but the file now holds the output edit, so it counts as modified.
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(app->isWindowModified()) << "before the saved state";
}

TEST_F(UndoHistoryTest, LoadAndResetAreStepsNamedAfterThemAndALoadIsClean) {
  QTemporaryDir folder;
  // The file name matters: the LOAD step is expected to carry it in its text.
  const QString file = folder.filePath("AB_20261215.txt");
  open();
  editFilter3();
  services.chooser->setAnswer(file.toStdString());
  tap(screen->findChild<QToolButton*>("bottom_SAVE"));
  ASSERT_TRUE(processUntil([&] { return !app->isWindowModified(); }));
  // Copied with Filter 3 enabled, to compare with both the loaded model and the model reached by
  // undoing.
  const OrvDeviceDsp saved = model();

  // RESET: the description's values, not saved anywhere.
  screen->action(BottomBarAction::Reset)->trigger();
  auto* question = findVisible<OverlayDialog>(app.get(), "showYesNoAlert");
  ASSERT_NE(question, nullptr);
  tap(question->findChild<QPushButton*>("yesButton"));
  // The default values have Filter 3 switched off, so this tells that the reset has been carried
  // out.
  ASSERT_TRUE(processUntil([&] { return !model().slots[2].enable; }));
  EXPECT_EQ(undo()->text(), "Undo RESET");
  EXPECT_TRUE(app->isWindowModified());

  // LOAD of the saved file over the reset model (asks first: the reset is not saved).
  const auto shown = screen->shownModel();
  // The pointer taken before the click serves to notice that LOAD has put another model in place.
  tap(screen->findChild<QToolButton*>("bottom_LOAD"));
  auto* ask = findVisible<OverlayDialog>(app.get(), "unsavedEditsAlert");
  ASSERT_NE(ask, nullptr);
  tap(ask->findChild<QPushButton*>("discardButton"));
  // Both conditions are needed: the new model may be there before the body that draws it, and the
  // checks below need both.
  ASSERT_TRUE(processUntil([&] { return screen->shownModel() != shown && frame() != nullptr; }));
  EXPECT_EQ(undo()->text(), "Undo LOAD AB_20261215.txt");
  EXPECT_FALSE(app->isWindowModified());
  EXPECT_EQ(model().slots[2], saved.slots[2]);

  // Undo crosses the LOAD and brings back the reset model, which matches no file, so the unsaved
  // mark returns.
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(model().slots[2].enable) << "the reset model is back";
  EXPECT_TRUE(app->isWindowModified());
  // The history holds Filter 3, RESET and LOAD. This second undo takes back RESET and stops at the
  // state after the Filter 3 edit.
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(model().slots[2], saved.slots[2]) << "the edit before the reset is back";
}

TEST_F(UndoHistoryTest, CompareWithFileListsTheDifferencesAndOutlinesTheFilesFilters) {
  QTemporaryDir folder;
  const QString file = folder.filePath("other.txt");
  open();
  editFilter3();
  services.chooser->setAnswer(file.toStdString());
  tap(screen->findChild<QToolButton*>("bottom_SAVE"));
  ASSERT_TRUE(processUntil([&] { return !app->isWindowModified(); }));
  // The file was written with Filter 3 on. Undoing it here leaves exactly one difference between
  // the shown model and the file.
  press(Qt::Key_Z, Qt::ControlModifier);  // the shown model lacks Filter 3 again

  QAction* compare = screen->commandAction(MenuCommand::CompareWithFile);
  ASSERT_NE(compare, nullptr);
  compare->trigger();
  OverlayDialog* list = nullptr;
  // The dialog opens after the file has been read, so the search is repeated; the assignment
  // inside the condition keeps the pointer once it is found.
  ASSERT_TRUE(processUntil(
      [&] { return (list = findVisible<OverlayDialog>(app.get(), "differencesAlert")); }));
  QStringList lines;
  for (QLabel* line : list->findChildren<QLabel*>("differenceLine")) lines << line->text();
  ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
  // The shown model's value stands left of the arrow and the file's value right of it.
  EXPECT_TRUE(lines[0].startsWith("Filter 3: NOT ASSIGNED → ")) << lines[0].toStdString();
  EXPECT_TRUE(list->findChild<QLabel*>("differencesNote")->text().startsWith("other.txt"));
  const auto& outlines = frame()->filterMap()->canvas()->outlines();
  ASSERT_EQ(outlines.size(), 1u);
  // Outlines are drawn for filters of the file; slot index 2 is labelled #3.
  EXPECT_EQ(outlines[0].number, "#3");
  EXPECT_FALSE(model().slots[2].enable) << "the shown model is left alone";

  QTest::keyClick(list, Qt::Key_Escape);
  ASSERT_TRUE(processUntil(
      [&] { return findVisible<OverlayDialog>(app.get(), "differencesAlert") == nullptr; }));
  // The outlines belong to the open comparison and must go away with the dialog.
  EXPECT_TRUE(frame()->filterMap()->canvas()->outlines().empty());
}

}  // namespace
}  // namespace ixa::ui::test
