// The filter map's content: a table of configurations and the lanes, bars and marks each gives,
// the axis of every shipped plan, and the label and keyboard orders.
#include "map/filter_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "codec/device_plan.h"
#include "core/codec/shipped_models.h"
#include "core/editor/editor_fixtures.h"
#include "editor/dsp_panels.h"

namespace ixa {
namespace {

using namespace editor_test;

// EUROPE test plan: VHF 0-7 (E05..E12), DAB 8, UHF 9-57 (E21..E69); 4G limit 48, 5G 36.
constexpr std::size_t kDab = 8;
// Turns a UHF channel number into its column: E21 gives 9, E40 gives 28 and E69 gives 57. Only 21
// to 69 make sense; below 12 the difference is negative and the cast wraps to a huge column.
constexpr std::size_t uhf(int channel) { return static_cast<std::size_t>(channel - 21 + 9); }

// A bar of the map in a form that is easy to write in a table: the lane stands by name instead of
// by index, and the marks default to false so that a row names only what it needs. Rows are filled
// by position, so the order of the four flags matters.
struct BarSpan {
  std::int64_t slotId;
  std::string lane;
  std::size_t first;
  std::size_t last;
  bool output = false;
  bool overlap = false;
  bool lteBlocked = false;
  bool dabFunction = false;

  bool operator==(const BarSpan&) const = default;
};

// GoogleTest uses this in failure messages. Slot ids count from 0 while the map numbers its
// filters from 1, hence the + 1.
std::ostream& operator<<(std::ostream& os, const BarSpan& b) {
  return os << "#" << b.slotId + 1 << " " << b.lane << " " << b.first << ".." << b.last
            << (b.output ? " out" : "") << (b.overlap ? " red" : "") << (b.lteBlocked ? " lte" : "")
            << (b.dabFunction ? " dab" : "");
}

// A column that several filters pass, with the ids of their slots in the expected order.
struct ClashAt {
  std::size_t column;
  std::vector<std::int64_t> slotIds;
  bool operator==(const ClashAt&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ClashAt& c) {
  os << "clash@" << c.column << " {";
  for (auto id : c.slotIds) os << " #" << id + 1;
  return os << " }";
}

// One row of the table: setup changes a fresh device, and the other fields say what the map built
// from it must hold. The name also becomes part of the test's name.
struct MapCase {
  std::string name;
  std::function<void(OrvDeviceDsp&)> setup;
  std::vector<std::string> lanes;
  std::vector<BarSpan> bars;
  std::vector<ClashAt> clashes;
  std::string message;
};

// Puts slot id, counted from 0, into use on input inNum. Equal in and out mean a plain filter,
// different ones a converting filter. The band index widens the filter upwards from in: the values
// 0, 2, 3 and 5 used in this file cover 1, 3, 4 and 6 channels. An id beyond the device's slots
// throws from at().
void put(OrvDeviceDsp& d, std::int64_t id, std::int64_t inNum, std::int64_t in, std::int64_t out,
         std::int64_t band = 0) {
  Slot& s = d.slots.at(static_cast<std::size_t>(id));
  s.enable = true;
  s.inNum = inNum;
  s.inIndex = in;
  s.outIndex = out;
  s.bandIndex = band;
}

// Slots hold signed indexes while columns are std::size_t, so the table converts in this one
// place.
std::int64_t i(std::size_t v) { return static_cast<std::int64_t>(v); }

std::vector<MapCase> cases() {
  return {
      {"empty", [](OrvDeviceDsp&) {}, {"VHF/UHF", "UHF"}, {}, {}, "No filter assigned"},
      {"plain",
       [](OrvDeviceDsp& d) {
         // Slot 0 on input 0 and slot 2 on input 1 land in the lanes VHF/UHF and UHF. Neither
         // converts, so there is no Output lane.
         put(d, 0, 0, 2, 2);
         put(d, 2, 1, i(uhf(40)), i(uhf(40)));
         d.slots[3].inIndex = 30;  // disabled: not drawn
       },
       {"VHF/UHF", "UHF"},
       {{0, "VHF/UHF", 2, 2}, {2, "UHF", uhf(40), uhf(40)}},
       {},
       ""},
      {"wide over its neighbour's channel",
       [](OrvDeviceDsp& d) {
         // Band 2 makes this filter cover E32 to E34, where it meets the next one at E34. The
         // shared channel is reported as a clash, but neither bar gets the overlap mark.
         put(d, 0, 1, i(uhf(32)), i(uhf(32)), 2);
         put(d, 1, 1, i(uhf(34)), i(uhf(34)));
       },
       {"VHF/UHF", "UHF"},
       {{0, "UHF", uhf(32), uhf(34)}, {1, "UHF", uhf(34), uhf(34)}},
       {{uhf(34), {0, 1}}},
       ""},
      {"converting",
       [](OrvDeviceDsp& d) {
         // A converting filter gives two bars, one where it takes the channel in and, right after
         // it, one in the Output lane, which exists only when some filter converts.
         put(d, 0, 1, i(uhf(32)), i(uhf(40)));
         put(d, 1, 0, 3, 3);
       },
       {"VHF/UHF", "UHF", "Output"},
       {{0, "UHF", uhf(32), uhf(32)}, {0, "Output", uhf(40), uhf(40), true}, {1, "VHF/UHF", 3, 3}},
       {},
       ""},
      {"overlapping on the output",
       [](OrvDeviceDsp& d) {
         // Slots 0 and 1 take in different channels, E25 and E30, but both put out E25. Each of
         // their bars is marked, the input bars too, and the clash stands at the output column E25
         // and not at E30.
         put(d, 0, 0, i(uhf(25)), i(uhf(25)));
         put(d, 1, 1, i(uhf(30)), i(uhf(25)));
         put(d, 2, 1, i(uhf(50)), i(uhf(50)));
       },
       {"VHF/UHF", "UHF", "Output"},
       {{0, "VHF/UHF", uhf(25), uhf(25), false, true},
        {1, "UHF", uhf(30), uhf(30), false, true},
        {1, "Output", uhf(25), uhf(25), true, true},
        {2, "UHF", uhf(50), uhf(50)}},
       {{uhf(25), {0, 1}}},
       ""},
      {"DAB function and a DAB filter",
       [](OrvDeviceDsp& d) {
         // Slots 4 and 5 must be reserved before they are used, so that their bars count as the
         // DAB function. Both lie on the same column, yet the case expects neither an overlap mark
         // nor a clash for them. Using input 3 also adds the DAB lane.
         d.newLib.support = true;
         d.newLib.slotdab = {4, 5};
         put(d, 4, 3, i(kDab), i(kDab));  // reserved slots on the DAB input: the DAB function
         put(d, 5, 3, i(kDab), i(kDab));
         put(d, 1, 1, i(uhf(22)), i(uhf(22)));
       },
       {"VHF/UHF", "UHF", "DAB"},
       {{1, "UHF", uhf(22), uhf(22)},
        {4, "DAB", kDab, kDab, false, false, false, true},
        {5, "DAB", kDab, kDab, false, false, false, true}},
       {},
       ""},
      {"DAB filter over a VHF filter",
       [](OrvDeviceDsp& d) {
         // The two filters share no column, 8 against 4, so there is no clash, but both bars are
         // still marked as overlapping.
         put(d, 0, 0, i(kDab), i(kDab));
         put(d, 1, 0, 4, 4);
       },
       {"VHF/UHF", "UHF"},
       {{0, "VHF/UHF", kDab, kDab, false, true}, {1, "VHF/UHF", 4, 4, false, true}},
       {},
       ""},
      {"LTE 4G blocks the top of UHF",
       [](OrvDeviceDsp& d) {
         d.inputs[0].lte.value = 2;  // "4G" of OFF, 5G, 4G; one setting for every input
         put(d, 0, 1, i(uhf(67)), i(uhf(67)));
         // E60 is column 60 - 21 + 9 = 48, exactly the 4G limit, and still passes; blocking starts
         // one column above it. E67 in the line before is column 55 and is blocked.
         put(d, 1, 1, i(uhf(60)), i(uhf(60)));
         // The start is 56 - 2 = 54, and band 3 covers columns 54 to 57. All of them lie above the
         // limit 48, and column 55 is shared with slot 0, which gives the clash at E67.
         put(d, 2, 1, i(uhf(68)) - 2, i(uhf(68)) - 2, 3);  // E66..E69: also passes blocked ones
       },
       {"VHF/UHF", "UHF"},
       {{0, "UHF", uhf(67), uhf(67), false, false, true},
        {1, "UHF", uhf(60), uhf(60)},
        {2, "UHF", uhf(66), uhf(69), false, false, true}},
       {{uhf(67), {0, 2}}},
       ""},
  };
}

class FilterMapCases : public testing::TestWithParam<MapCase> {};

TEST_P(FilterMapCases, GiveTheirLanesBarsAndMarks) {
  const English english;
  const QuietLog quiet;
  const MapCase& c = GetParam();
  // Each case gets its own device, so a setup never sees the changes of another row.
  auto device = usbModel();
  c.setup(*device);
  const FilterMap map = buildFilterMap(*device, currentPlan(*device));

  std::vector<std::string> lanes;
  for (const FilterMapLane& lane : map.lanes) lanes.push_back(lane.name);
  EXPECT_EQ(lanes, c.lanes);

  std::vector<BarSpan> bars;
  // The lane index is replaced by the lane's name, so a failure can be read without the lane list.
  // Lanes were compared before this, and at this point each b.lane must be a valid index.
  for (const FilterMapBar& b : map.bars)
    bars.push_back({b.slotId, map.lanes[b.lane].name, b.firstColumn, b.lastColumn, b.output,
                    b.overlap, b.lteBlocked, b.dabFunction});
  EXPECT_EQ(bars, c.bars);

  std::vector<ClashAt> clashes;
  for (const FilterMapClash& clash : map.clashes) clashes.push_back({clash.column, clash.slotIds});
  EXPECT_EQ(clashes, c.clashes);
  EXPECT_EQ(map.message, c.message);

  // A converting filter's two bars point at each other; every other bar stands alone.
  for (std::size_t b = 0; b < map.bars.size(); ++b) {
    const FilterMapBar& bar = map.bars[b];
    if (!bar.pairedBar) continue;
    // The index is checked before it is used in the next two lines. They then ask that the partner
    // points back to this bar and that exactly one of the two is the output bar.
    ASSERT_LT(*bar.pairedBar, map.bars.size());
    EXPECT_EQ(map.bars[*bar.pairedBar].pairedBar, b);
    EXPECT_NE(map.bars[*bar.pairedBar].output, bar.output);
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, FilterMapCases, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<MapCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so everything else is dropped: "LTE 4G blocks the top of UHF"
                           // becomes LTE4GblocksthetopofUHF. Names must still differ from each
                           // other afterwards.
                           std::string name;
                           // The cast to unsigned char is needed because isalnum is undefined for
                           // negative values, which a plain char can hold.
                           for (char ch : info.param.name)
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

TEST(FilterMap, TextsAreThePanelsTextsAndNameTheMarks) {
  const English english;
  const QuietLog quiet;
  auto device = usbModel();
  device->inputs[0].lte.value = 1;  // "5G" for every input
  // The setup in channels: filter 3 covers E32 to E37, filter 4 passes E37, filter 5 converts E37
  // to E50, and filter 6 passes E50. Four filters give five bars, because filter 5 has bar 2 for
  // its input and bar 3 for its output; filter 6 is therefore bar 4.
  put(*device, 2, 1, static_cast<std::int64_t>(uhf(32)), static_cast<std::int64_t>(uhf(32)), 5);
  put(*device, 3, 1, static_cast<std::int64_t>(uhf(37)), static_cast<std::int64_t>(uhf(37)));
  put(*device, 4, 0, static_cast<std::int64_t>(uhf(37)), static_cast<std::int64_t>(uhf(50)));
  put(*device, 5, 1, static_cast<std::int64_t>(uhf(50)), static_cast<std::int64_t>(uhf(50)));
  const Plan& plan = *currentPlan(*device);
  const FilterMap map = buildFilterMap(*device, &plan);
  ASSERT_EQ(map.bars.size(), 5u);

  const FilterMapBar& wide = map.bars[0];
  EXPECT_EQ(wide.number, "#3");
  EXPECT_EQ(wide.accessibleName, "Filter 3, UHF, E32 to E37");
  // E50 is column 38, above the 5G limit 36, so filter 6 is named as passing blocked channels.
  // Filter 5 takes in E37, column 25, and its name below carries no LTE words although it puts out
  // E50.
  EXPECT_EQ(map.bars[4].accessibleName,
            "Filter 6, UHF, E50, Overlaps on the output, Passes channels blocked by LTE 5G");
  EXPECT_NE(map.bars[4].tooltip.find("Passes channels blocked by LTE 5G"), std::string::npos);
  // The expected texts are taken from the slot panel itself, so the tooltip is compared with what
  // the panel shows and not with a second copy of the wording.
  const SlotPanelContent panel =
      slotPanel(device->slots[2], *device, plan, plan.buildLookUpTable());
  for (const std::string& text : {panel.title, panel.frequencies, panel.subtitle, panel.inputBox})
    EXPECT_NE(wide.tooltip.find(text), std::string::npos) << text << " in " << wide.tooltip;
  // Filter 5 also takes in E37 but puts out E50, so it is not among the filters that pass E37.
  EXPECT_NE(wide.tooltip.find("Channel E37 passed by: Filter 3, Filter 4"), std::string::npos);

  const FilterMapBar& converting = map.bars[2];
  EXPECT_EQ(converting.accessibleName,
            "Filter 5, VHF/UHF, E37, Output E50, Overlaps on the output");
  EXPECT_NE(converting.tooltip.find("Overlaps on the output: Filter 6"), std::string::npos);
  EXPECT_EQ(map.bars[3].accessibleName, "Filter 5, Output, E50, Overlaps on the output");

  // One clash at E37 for filters 3 and 4, one at E50 for filters 5 and 6, in the order of their
  // columns.
  ASSERT_EQ(map.clashes.size(), 2u);
  EXPECT_EQ(map.clashes[1].tooltip, "Channel E50 passed by: Filter 5, Filter 6");
  EXPECT_EQ(map.clashes[1].bars, (std::vector<std::size_t>{3, 4}));  // the output bar of #5
  EXPECT_EQ(map.lanes[1].lteText, "LTE 5G");
  // The blocked range starts one column above the 5G limit, 36 + 1 = 37, which is E49, and reaches
  // to the last column of the plan.
  EXPECT_EQ(map.lanes[1].lteFirst, uhf(49));
  EXPECT_EQ(map.lanes[1].lteLast, uhf(69));

  LocaleSettings::setLocale(AppLocale::fr);
  // The map is built again because its texts are made in the language that is current during
  // buildFilterMap.
  const FilterMap french = buildFilterMap(*device, &plan);
  EXPECT_EQ(french.lanes.back().name, "Sortie");
  // rfind with position 0 finds the text only at the very start, so this checks the beginning of
  // the name and leaves open what follows it.
  EXPECT_EQ(french.bars[0].accessibleName.rfind("FILTRE 3, UHF, E32 à E37", 0), 0u)
      << french.bars[0].accessibleName;
}

TEST(FilterMap, WithoutAPlanThereIsOnlyTheMessage) {
  const English english;
  auto device = usbModel();
  put(*device, 0, 0, 2, 2);
  // A filter is assigned, so the empty bars come from the missing plan alone, and the message
  // differs from the one for a device without filters.
  const FilterMap map = buildFilterMap(*device, nullptr);
  EXPECT_TRUE(map.columns.empty());
  EXPECT_TRUE(map.bars.empty());
  EXPECT_EQ(map.message, "No channel plan available: the device cannot be shown.");
}

TEST(FilterMap, ChannelsOutsideThePlanStayOnTheAxis) {
  const English english;
  const QuietLog quiet;
  auto device = usbModel();
  // The plan ends at column 57, so 70 is drawn at the last column, and the -3 below is drawn at
  // column 0. The filters stay visible instead of being dropped or read outside the table.
  put(*device, 0, 1, 70, 70, 2);
  put(*device, 1, 9, -3, -3);  // an input the device does not have
  const FilterMap map = buildFilterMap(*device, currentPlan(*device));
  ASSERT_EQ(map.bars.size(), 2u);
  EXPECT_EQ(map.bars[0].firstColumn, map.columns.size() - 1);
  EXPECT_EQ(map.bars[1].firstColumn, 0u);
  // An input that the device does not have gets a lane of its own, placed last and named "?".
  EXPECT_EQ(map.lanes.back().name, "?");
}

// Every shipped plan: one column per channel with the plan's label, three bands with their edges.
TEST(FilterMap, AxisOfEveryShippedPlan) {
  const English english;
  const QuietLog quiet;
  const auto& data = codec_test::shippedData();
  // With an empty list of plans the loop below would check nothing and the test would pass.
  ASSERT_FALSE(data.plans->plans.empty());
  auto device = usbModel();
  for (const Plan& plan : data.plans->plans) {
    SCOPED_TRACE(plan.name);
    const FilterMap map = buildFilterMap(*device, &plan);
    const auto table = plan.buildLookUpTable();
    ASSERT_EQ(map.columns.size(), table.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
      EXPECT_EQ(map.columns[k].label, table[k].chName);
      EXPECT_LT(map.columns[k].x0, map.columns[k].x1);
      // Neighbouring columns may touch or leave a gap, but they must never overlap.
      if (k > 0) EXPECT_GE(map.columns[k].x0, map.columns[k - 1].x1);
    }
    ASSERT_EQ(map.bands.size(), 3u);
    EXPECT_EQ(map.bands[0].name, "VHF");
    EXPECT_EQ(map.bands[1].name, "DAB");
    EXPECT_EQ(map.bands[2].name, "UHF");
    // The DAB band starts at the plan's own DAB index, and the UHF band ends at the last column,
    // whatever the number of channels in the plan.
    EXPECT_EQ(map.bands[1].firstColumn, static_cast<std::size_t>(plan.dab.index));
    EXPECT_EQ(map.bands[2].lastColumn, table.size() - 1);
    EXPECT_EQ(map.bands[1].lowMHz, "174.0 MHz");
    EXPECT_EQ(map.bands[1].highMHz, "240.0 MHz");
    EXPECT_EQ(map.bands[2].lowMHz, "470.0 MHz");
    EXPECT_DOUBLE_EQ(map.width, map.columns.back().x1);
  }
  // In the first plan VHF reaches up to 230 MHz although DAB starts at 174 MHz. The two bands
  // overlap in frequency, so the edges of one cannot be worked out from the other.
  EXPECT_EQ(buildFilterMap(*device, &data.plans->plans[0]).bands[0].highMHz, "230.0 MHz");
}

// Every shipped model with every filter in use: one lane per input that can hold filters, each
// enabled filter a bar in its input's lane.
TEST(FilterMap, ShippedModelsWithEveryFilterInUse) {
  const English english;
  const QuietLog quiet;
  const auto& data = codec_test::shippedData();
  for (const auto& shipped : data.models) {
    SCOPED_TRACE(shipped.label);
    // Works on a copy, since the shipped models are shared data and the loop below changes the
    // slots.
    OrvDeviceDsp device = shipped.device;
    device.setChannelPlans(data.plans);
    const auto available = device.getAvailableInputs();
    for (std::size_t s = 0; s < device.slots.size(); ++s) {
      // Spreads the slots over the inputs in turn: with three inputs, slots 0, 3 and 6 go to the
      // first. The device must have at least one input, otherwise this divides by zero.
      const Input& input = available[s % available.size()];
      // VHF inputs get columns 0 to 7 again and again, the others start at 9, so slot 10 lands on
      // column 19. Input and output channel are equal below, so no filter converts and each gives
      // exactly one bar.
      const auto channel = static_cast<std::int64_t>(input.type == InputType::VHF ? s % 8 : 9 + s);
      put(device, static_cast<std::int64_t>(s), input.id, channel, channel);
    }
    const FilterMap map = buildFilterMap(device, currentPlan(device));
    // More lanes than inputs are allowed, but the first ones must be the available inputs in their
    // order, as the next loop checks.
    ASSERT_GE(map.lanes.size(), available.size());
    for (std::size_t l = 0; l < available.size(); ++l)
      EXPECT_EQ(map.lanes[l].name, available[l].name);
    // One bar for each slot; the loop after this ties each bar back to its slot and asks that its
    // lane belongs to the input the slot uses.
    ASSERT_EQ(map.bars.size(), device.slots.size());
    for (const FilterMapBar& bar : map.bars)
      EXPECT_EQ(map.lanes[bar.lane].inputId,
                device.slots[static_cast<std::size_t>(bar.slotId)].inNum);
    EXPECT_TRUE(map.message.empty());
  }
}

TEST(FilterMapLabels, EveryLabelWhenThereIsRoomElseEveryFewWithTheEnds) {
  EXPECT_EQ(visibleColumnLabels(5, 30, 20), std::vector<bool>(5, true));
  // Labels of 20 on columns of 10 need every second place, and with seven columns the last one
  // falls on that step by itself.
  EXPECT_EQ(visibleColumnLabels(7, 10, 20),
            (std::vector<bool>{true, false, true, false, true, false, true}));
  // Stride 3 over 8 columns: 0, 3, then 6 gives way to the last one.
  EXPECT_EQ(visibleColumnLabels(8, 10, 25),
            (std::vector<bool>{true, false, false, true, false, false, false, true}));
  // A single column keeps its label even when the label is far wider than the column, and no
  // columns give an empty list.
  EXPECT_EQ(visibleColumnLabels(1, 1, 50), std::vector<bool>{true});
  EXPECT_TRUE(visibleColumnLabels(0, 10, 5).empty());
}

TEST(FilterMapFocus, ReadingOrderSkipsOutputBarsAndTheDabFunction) {
  const English english;
  const QuietLog quiet;
  auto device = newLibModel();
  // Slot 0 lies furthest right on purpose, at column 28 of the UHF lane, so an order by slot
  // number would fail. Slot 1 at column 3 of the first lane comes first, then slot 2 at column 12
  // of the UHF lane, then slot 0. Its output bar and slot 4 on the DAB input must not appear.
  put(*device, 0, 1, static_cast<std::int64_t>(uhf(40)), static_cast<std::int64_t>(uhf(45)));
  put(*device, 1, 0, 3, 3);
  put(*device, 2, 1, 3 + 9, 3 + 9);
  put(*device, 4, 3, static_cast<std::int64_t>(kDab), static_cast<std::int64_t>(kDab));
  const FilterMap map = buildFilterMap(*device, currentPlan(*device));
  std::vector<std::int64_t> ids;
  // focusOrder gives indexes into map.bars, which are turned into slot ids here so that the
  // expectation does not depend on the order of the bars.
  for (const std::size_t b : focusOrder(map)) ids.push_back(map.bars[b].slotId);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 0}));
}

TEST(FilterMapOutlines, AnotherConfigurationsFiltersLieOnTheShownLanesAndChannels) {
  const English english;
  const QuietLog quiet;
  auto shown = usbModel();
  put(*shown, 0, 1, static_cast<std::int64_t>(uhf(32)), static_cast<std::int64_t>(uhf(32)));
  auto other = usbModel();
  // Band 2 makes this filter cover E40 to E42, so its outline must span three columns and not just
  // the first.
  put(*other, 0, 1, static_cast<std::int64_t>(uhf(40)), static_cast<std::int64_t>(uhf(40)), 2);
  // Converting: its output bar has no lane on the shown map, which converts nothing.
  put(*other, 3, 0, static_cast<std::int64_t>(uhf(30)), static_cast<std::int64_t>(uhf(45)));
  const FilterMap shownMap = buildFilterMap(*shown, currentPlan(*shown));
  const FilterMap otherMap = buildFilterMap(*other, currentPlan(*other));
  // The expected outlines below name lanes by index, so the test first makes sure that 0 and 1 are
  // the lanes it means.
  ASSERT_EQ(shownMap.lanes[0].name, "VHF/UHF");
  ASSERT_EQ(shownMap.lanes[1].name, "UHF");

  // Each outline holds the lane of the shown map, the first and last column, and the filter's
  // number in the other configuration. Slot 3 therefore appears as "#4", only with its input bar
  // at E30.
  EXPECT_EQ(filterMapOutlines(shownMap, otherMap),
            (std::vector<FilterMapOutline>{{1, uhf(40), uhf(42), "#1"}, {0, uhf(30), uhf(30), "#4"}}));
  // A map built without a plan has no bars, so there is nothing to outline.
  EXPECT_TRUE(filterMapOutlines(shownMap, buildFilterMap(*shown, nullptr)).empty());
  // The other way round: the shown configuration's one filter over the file's map.
  const auto back = filterMapOutlines(otherMap, shownMap);
  // The other map has an Output lane as well, but the shown configuration has one plain filter, so
  // one outline is all it can give.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].firstColumn, uhf(32));
}

}  // namespace
}  // namespace ixa
