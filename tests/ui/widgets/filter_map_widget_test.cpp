// The filter map on the device screen of a loaded configuration: its bars, the hover tooltip,
// a click and Enter opening the right filter editor, the arrow keys, the fold (remembered) and
// the map following a confirmed edit.
#include "ui/widgets/filter_map/filter_map_widget.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "codec/device_plan.h"
#include "map/filter_map.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "navigation/route_generator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_editor/slot_detail_screen.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/filter_map/filter_map_canvas.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa::ui::test {
namespace {

// Exercises the filter map with real data: openLoaded() encodes three filters into a file, loads
// it through the LOAD button and waits for the rebuilt editor. The tests then find bars by slot id
// with barOf(), act on the canvas by mouse or keyboard, and read from the navigator which editor
// opened. Slot ids count from zero while the map's numbers count from one, so slot 2 is filter #3.
// The fold state is kept in the settings and outlives an app, which is why it is cleared before
// each test.
const OrvDevice kUsbDevice{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};

class FilterMapWidgetTest : public testing::Test {
 protected:
  // Test mode points the writable standard locations at test directories. It holds for the whole
  // process, so it is switched off again after the suite.
  static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
  static void TearDownTestSuite() { QStandardPaths::setTestModeEnabled(false); }

  // Removes a fold remembered from an earlier test; a folded map hides the canvas that most of
  // these tests click on.
  void SetUp() override {
    QSettings(QSettings::UserScope, QCoreApplication::applicationName(),
              QCoreApplication::applicationName())
        .remove(QLatin1String(FilterMapWidget::kFoldedSetting));
  }

  // Opens model 4410's screen and loads a configuration with filters #1 (E24 on VHF/UHF),
  // #3 (E32 to E34 on UHF 1) and #5 (E40 on UHF 2, converted to E45).
  void openLoaded() {
    AppContext context = services.context(IxaUsbDefaults());
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, kUsbDevice}, {kArgCustomValues, IxaUsbDefaults()}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    ASSERT_TRUE(processUntil([this] { return frame() != nullptr; }));

    // Works on a copy, so the model on screen stays as it was until the file is loaded.
    OrvDeviceDsp device = *screen->shownModel();
    const auto plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
    const Plan& plan = plans->getPlan(device.extras.plans.value);
    // Fills slot s but keeps its id and flags. Input and output channel are separate, and a filter
    // whose two channels differ converts.
    const auto put = [&](std::size_t s, std::int64_t in, std::int64_t channel, std::int64_t out,
                         std::int64_t band) {
      device.slots[s] = Slot{.id = device.slots[s].id,
                             .enable = true,
                             .inNum = in,
                             .inIndex = channel,
                             .outIndex = out,
                             .bandIndex = band,
                             .overlap = std::nullopt,
                             .flags = device.slots[s].flags};
    };
    // Channels are indices into the plan, and the UHF range starts at E21. Adding 3 gives E24, 11
    // gives E32, 19 gives E40 and 24 gives E45.
    const std::int64_t e21 = plan.uhf.lower;
    put(0, 0, e21 + 3, e21 + 3, 0);
    // Band index 2 widens the filter to three channels, E32 to E34; index 0 in the other two keeps
    // a single channel.
    put(2, 1, e21 + 11, e21 + 11, 2);
    put(4, 2, e21 + 19, e21 + 24, 0);
    const CFG_versions versions = CFG_versions::getFromJsonAsset();
    // Layout and plan both come from the same model, so that LOAD can decode what is encoded here.
    const auto image = device.encodeImage(versions.getVersionFromName(device.cfgversion), plan);
    const QString path = folder.filePath("loaded.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    // Closing flushes the data to disk before the program opens the file by its path.
    file.close();

    const auto before = screen->shownModel();
    // The chooser service returns this path when LOAD asks for a file, so no dialog has to be
    // operated.
    services.chooser->setAnswer(path.toStdString());
    QTest::mouseClick(screen->findChild<QToolButton*>("bottom_LOAD"), Qt::LeftButton);
    // Loading replaces the model and rebuilds the body; a test starting after only one of them
    // could hold an old editor.
    ASSERT_TRUE(processUntil([&] { return screen->shownModel() != before && frame() != nullptr; }));
  }

  // Null until the body is a DSP editor. The body is replaced on loading, so callers ask again and
  // do not keep the pointer.
  DeviceDspManager* frame() const {
    return screen == nullptr ? nullptr : qobject_cast<DeviceDspManager*>(screen->body());
  }
  FilterMapCanvas* canvas() const { return frame()->filterMap()->canvas(); }

  // A converting filter has two bars with the same slot id, and output chooses between them. If
  // nothing matches, the failure is recorded and 0 returned, so the test goes on with the first
  // bar.
  std::size_t barOf(std::int64_t slotId, bool output = false) const {
    const auto& bars = canvas()->map().bars;
    for (std::size_t i = 0; i < bars.size(); ++i)
      if (bars[i].slotId == slotId && bars[i].output == output) return i;
    ADD_FAILURE() << "no bar of slot " << slotId;
    return 0;
  }

  // Empty while the top page is not a filter editor, which lets the tests wait for has_value()
  // after a click or a key.
  std::optional<std::int64_t> openedSlot() const {
    auto* editor = qobject_cast<SlotDetailScreen*>(app->navigator().top());
    if (editor == nullptr) return std::nullopt;
    return editor->editor().slot().id;
  }

  void backToFrame() {
    app->navigator().pop();
    ASSERT_TRUE(
        processUntil([&] { return qobject_cast<DeviceManagerScreen*>(app->navigator().top()); }));
  }

  QTemporaryDir folder;
  TestServices services;
  std::unique_ptr<App> app;
  DeviceManagerScreen* screen = nullptr;
};

TEST_F(FilterMapWidgetTest, ShowsTheLoadedFiltersAboveTheList) {
  openLoaded();
  FilterMapWidget* map = frame()->filterMap();
  ASSERT_TRUE(map->isVisible());
  EXPECT_EQ(map->height(), FilterMapWidget::kHeight);
  // Qt's bottom() is the last row inside the rectangle: a map at y 0 with height 100 ends at 99,
  // and the list may start at 100.
  EXPECT_LT(map->geometry().bottom(), frame()->list()->geometry().top() + 1);
  EXPECT_EQ(map->width(), frame()->width());

  std::vector<std::string> bars;
  for (const FilterMapBar& bar : canvas()->map().bars)
    bars.push_back(bar.number + (bar.output ? " out" : ""));
  // Three filters give four bars, because #5 converts E40 to E45 and also appears in the output
  // lane.
  EXPECT_EQ(bars, (std::vector<std::string>{"#1", "#3", "#5", "#5 out"}));
  std::vector<std::string> lanes;
  for (const FilterMapLane& lane : canvas()->map().lanes) lanes.push_back(lane.name);
  // UHF 3 has no filter here and still keeps its lane.
  EXPECT_EQ(lanes, (std::vector<std::string>{"VHF/UHF", "UHF 1", "UHF 2", "UHF 3", "Output"}));

  // Each bar is an accessible child named after its filter.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(canvas());
  ASSERT_NE(iface, nullptr);
  ASSERT_EQ(iface->childCount(), 4);
  // Accessible children are numbered like the bars, so the index from barOf() serves for both.
  EXPECT_EQ(iface->child(static_cast<int>(barOf(2)))->text(QAccessible::Name),
            "Filter 3, UHF 1, E32 to E34");
  EXPECT_EQ(iface->child(static_cast<int>(barOf(4)))->text(QAccessible::Name),
            "Filter 5, UHF 2, E40, Output E45");
}

TEST_F(FilterMapWidgetTest, HoverShowsThePanelTextsAsTooltip) {
  openLoaded();
  const QPoint centre = canvas()->barRect(barOf(2)).center();
  QTest::mouseMove(canvas(), centre);
  // Sending the help event directly avoids waiting for the tooltip delay. It needs the point in
  // canvas and in screen coordinates.
  QHelpEvent help(QEvent::ToolTip, centre, canvas()->mapToGlobal(centre));
  QApplication::sendEvent(canvas(), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  const QString tip = QToolTip::text();
  EXPECT_TRUE(tip.startsWith("#3 \u00b7 UHF 1\nE32<->E34 --> E32<->E34")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("BW: ")) << tip.toStdString();
  // A point at the left edge, halfway down, lies on no bar and must give no text.
  EXPECT_TRUE(canvas()->tooltipAt(QPoint(1, canvas()->height() / 2)).isEmpty());
}

TEST_F(FilterMapWidgetTest, ClickAndEnterOpenThatFiltersEditor) {
  openLoaded();
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, canvas()->barRect(barOf(2)).center());
  ASSERT_TRUE(processUntil([&] { return openedSlot().has_value(); }));
  EXPECT_EQ(openedSlot(), 2);
  backToFrame();

  // The output bar of a converting filter opens the same filter.
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, canvas()->barRect(barOf(4, true)).center());
  ASSERT_TRUE(processUntil([&] { return openedSlot().has_value(); }));
  EXPECT_EQ(openedSlot(), 4);
  backToFrame();

  // Keyboard: the bars in reading order #1 (E24), #3 (E32), #5 (E40).
  canvas()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(processUntil([&] { return canvas()->hasFocus(); }));
  // The keys then go from slot 0 to 2 to 4, stay on 4 at the third Right, and Up returns to 2, the
  // bar in the lane above.
  canvas()->focusFilter(0);
  QTest::keyClick(canvas(), Qt::Key_Right);
  EXPECT_EQ(canvas()->map().bars[*canvas()->focusedBar()].slotId, 2);
  QTest::keyClick(canvas(), Qt::Key_Right);
  QTest::keyClick(canvas(), Qt::Key_Right);  // stays on the last one
  EXPECT_EQ(canvas()->map().bars[*canvas()->focusedBar()].slotId, 4);
  QTest::keyClick(canvas(), Qt::Key_Up);  // UHF 2 -> UHF 1
  EXPECT_EQ(canvas()->map().bars[*canvas()->focusedBar()].slotId, 2);
  QTest::keyClick(canvas(), Qt::Key_Return);
  ASSERT_TRUE(processUntil([&] { return openedSlot().has_value(); }));
  EXPECT_EQ(openedSlot(), 2);
}

TEST_F(FilterMapWidgetTest, FollowsAConfirmedEditAtOnce) {
  openLoaded();
  QTest::mouseClick(canvas(), Qt::LeftButton, {}, canvas()->barRect(barOf(0)).center());
  ASSERT_TRUE(processUntil([&] { return openedSlot().has_value(); }));
  auto* editor = qobject_cast<SlotDetailScreen*>(app->navigator().top());
  // The filter was loaded as enabled, so one click on its check box disables it.
  QTest::mouseClick(editor->findChild<QWidget*>("enableCard")->findChild<QCheckBox*>(),
                    Qt::LeftButton);
  QTest::mouseClick(editor->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
  ASSERT_TRUE(
      processUntil([&] { return qobject_cast<DeviceManagerScreen*>(app->navigator().top()); }));
  std::vector<std::string> bars;
  for (const FilterMapBar& bar : canvas()->map().bars) bars.push_back(bar.number);
  // A disabled filter loses its bar. #5 appears twice, once for its input and once for its output,
  // since the suffix is not added here.
  EXPECT_EQ(bars, (std::vector<std::string>{"#3", "#5", "#5"}));
}

TEST_F(FilterMapWidgetTest, FoldIsRemembered) {
  openLoaded();
  auto* fold = frame()->filterMap()->findChild<QToolButton*>("filterMapFold");
  ASSERT_NE(fold, nullptr);
  QTest::mouseClick(fold, Qt::LeftButton);
  EXPECT_TRUE(frame()->filterMap()->folded());
  EXPECT_FALSE(canvas()->isVisible());
  // Only a low strip remains when folded, and it still holds the button that unfolds the map.
  EXPECT_LT(frame()->filterMap()->height(), 40);

  // The next device screen starts folded.
  app.reset();
  // The screen went away with the app; null makes frame() report that there is none.
  screen = nullptr;
  openLoaded();
  // A new app and a new widget start folded, so the state can only have come from the settings.
  EXPECT_TRUE(frame()->filterMap()->folded());
  QTest::mouseClick(frame()->filterMap()->findChild<QToolButton*>("filterMapFold"), Qt::LeftButton);
  EXPECT_TRUE(canvas()->isVisible());
  EXPECT_EQ(frame()->filterMap()->height(), FilterMapWidget::kHeight);
}

}  // namespace
}  // namespace ixa::ui::test
