/*
 * Lays out a device's filters as a drawable map: channels as columns, inputs as lanes, filters as
 * bars, with marks for overlaps, LTE blocking and clashes. buildFilterMap gets the channel table
 * from the plan and hands it to MapBuilder, which makes the columns, then the lanes, then the
 * bars, and last the clashes, each step relying on indexes set by the one before. Slots are
 * tracked by their position in the device's list, while texts and results name them by id. The
 * other functions work on a finished map: they pick the labels that fit, order the bars for focus,
 * and project one map's bars onto another.
 */
#include "map/filter_map.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "editor/dab_flags.h"
#include "editor/dsp_panels.h"
#include "editor/dsp_widgets_texts.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

constexpr double kBandGap = 0.5;   // units between two bands
constexpr double kDabWidth = 2.0;  // the DAB block is wider than a channel: it stands for a band

// Ids count from 0 but are shown from 1, so slot id 0 reads as number 1.
std::string filterName(std::int64_t slotId) {
  return t().slot() + " " + std::to_string(slotId + 1);
}

std::string joinNames(const std::vector<std::int64_t>& ids) {
  std::string text;
  for (const std::int64_t id : ids) {
    if (!text.empty()) text += ", ";
    text += filterName(id);
  }
  return text;
}

// The frame's overlap check (OrvDeviceDsp::checkSlotsOverlap) on a model it must not change,
// with the filters each one collides with, for the tooltips.
struct OverlapResult {
  // The three vectors run parallel to the device's slots by position; the partners inside are slot
  // ids.
  std::vector<bool> flagged;
  std::vector<std::vector<std::int64_t>> partners;
  std::vector<bool> dabSwitch;
};

// Keeps the list free of repeats, so that a tooltip names a filter once.
void addPartner(std::vector<std::int64_t>& list, std::int64_t id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

OverlapResult checkOverlaps(const OrvDeviceDsp& device, const Plan& plan) {
  const auto& slots = device.slots;
  const std::size_t n = slots.size();
  OverlapResult r{std::vector<bool>(n, false), std::vector<std::vector<std::int64_t>>(n),
                  std::vector<bool>(n, false)};
  const std::int64_t dab = plan.dab.index;
  // Each pair is visited in both orders, so each side gets its own flag and its own partner.
  for (std::size_t a = 0; a < n; ++a) {
    if (!slots[a].enable) continue;
    for (std::size_t b = 0; b < n; ++b) {
      if (a == b || !slots[b].enable) continue;
      // Only the first output channels are compared, not the widths. A filter on outputs 30 to 32
      // and one on 31 are not flagged here; addClashes finds their shared channel 31.
      const bool sameOutput = slots[a].id != slots[b].id && slots[a].outIndex == slots[b].outIndex;
      // A DAB filter collides with every VHF filter: the DAB band lies inside VHF band III.
      const bool dabOverVhf = (slots[a].outIndex == dab && slots[b].outIndex < dab) ||
                              (slots[b].outIndex == dab && slots[a].outIndex < dab);
      if (sameOutput || dabOverVhf) {
        r.flagged[a] = true;
        addPartner(r.partners[a], slots[b].id);
      }
    }
  }
  const std::int64_t dabInput = device.getInputIndexFromName("DAB");
  if (dabInput != OrvDeviceDsp::kNoInput) {
    const Input& input = device.inputs[static_cast<std::size_t>(dabInput)];
    // With the DAB input's switch on, each enabled filter with its output at or below the DAB
    // index is flagged, even with no partner. dabSwitch records this cause so that the tooltip can
    // name DAB instead of a filter.
    if (input.switchdab && input.switchdab->value) {
      for (std::size_t a = 0; a < n; ++a) {
        if (slots[a].enable && slots[a].outIndex <= dab) {
          r.flagged[a] = true;
          r.dabSwitch[a] = true;
        }
      }
    }
  }
  return r;
}

// The slot must be reserved, enabled, and have both input and output on the DAB index. Its bar is
// then neither marked as overlapping nor put in the focus order.
bool isDabFunctionSlot(const OrvDeviceDsp& device, const Slot& slot, const Plan& plan) {
  return device.newLib.support && isReservedDabSlot(device, slot.id) && slot.enable &&
         slot.inIndex == plan.dab.index && slot.outIndex == plan.dab.index;
}

std::string mhzText(double mhz) { return formatMHz(mhz) + " MHz"; }

// Places the columns from left to right in abstract units. Two VHF channels, DAB and one UHF
// channel give 0 to 1, 1 to 2, 2.5 to 4.5 and 5 to 6, so the width is 6.
void buildAxis(FilterMap& map, const Plan& plan, const std::vector<LookUpTableElement>& table) {
  map.columns.reserve(table.size());
  double x = 0.0;
  auto band = FilterMapColumn::Band::VHF;
  for (const LookUpTableElement& e : table) {
    FilterMapColumn c;
    c.chIndex = e.chIndex;
    c.label = e.chName;
    c.freqMHz = e.chFreq;
    c.band = e.chIndex < plan.dab.index    ? FilterMapColumn::Band::VHF
             : e.chIndex == plan.dab.index ? FilterMapColumn::Band::DAB
                                           : FilterMapColumn::Band::UHF;
    // The test for an empty list avoids a gap before the first column when the table does not
    // start with VHF.
    if (!map.columns.empty() && c.band != band) x += kBandGap;
    band = c.band;
    c.x0 = x;
    x += c.band == FilterMapColumn::Band::DAB ? kDabWidth : 1.0;
    c.x1 = x;
    map.columns.push_back(std::move(c));
  }
  map.width = x;

  // Finds the first and last column of a band; a band without columns in the table gets no entry.
  const auto addBand = [&](const char* name, FilterMapColumn::Band which, double low, double high) {
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t i = 0; i < map.columns.size(); ++i) {
      if (map.columns[i].band != which) continue;
      if (!first) first = i;
      last = i;
    }
    if (!first) return;
    map.bands.push_back({name, *first, last, mhzText(low), mhzText(high)});
  };
  // Channel frequencies are centres, so a band's edges lie half a step further out. The cast comes
  // before the division to keep the fraction: a step of 7 gives 3.5.
  const auto halfStep = [](const _vhfPlan& raster) {
    return static_cast<double>(raster.freqStep) / 2;
  };
  // The centre of the last channel: a start of 474, a step of 8 and indexes 10 to 12 give 490, and
  // the band then reads 470 to 494.
  const double vhfLast = plan.vhf.freqStart +
                         static_cast<double>(plan.vhf.freqStep * (plan.vhf.upper - plan.vhf.lower));
  const double uhfLast = plan.uhf.freqStart +
                         static_cast<double>(plan.uhf.freqStep * (plan.uhf.upper - plan.uhf.lower));
  addBand("VHF", FilterMapColumn::Band::VHF, plan.vhf.freqStart - halfStep(plan.vhf),
          vhfLast + halfStep(plan.vhf));
  addBand("DAB", FilterMapColumn::Band::DAB, plan.dab.values.at(0), plan.dab.values.at(1));
  addBand("UHF", FilterMapColumn::Band::UHF, plan.uhf.freqStart - halfStep(plan.uhf),
          uhfLast + halfStep(plan.uhf));
}

// The LTE choice that governs `input`: the device-wide one with singleSet, else its own.
std::string lteChoice(const OrvDeviceDsp& device, const Input& input) {
  const auto& lte = device.extras.lte;
  std::int64_t value = input.lte.value;
  // An index in takefrom that names no input leaves the input's own choice in force.
  if (lte.singleSet && lte.takefrom >= 0 &&
      lte.takefrom < static_cast<std::int64_t>(device.inputs.size()))
    value = device.inputs[static_cast<std::size_t>(lte.takefrom)].lte.value;
  return entryAt(lte.availables, value);
}

std::string channelsText(const FilterMap& map, std::size_t first, std::size_t last) {
  if (first == last) return map.columns[first].label;
  return map.columns[first].label + " " + t().mapto() + " " + map.columns[last].label;
}

}  // namespace

// Picks the column labels that fit without touching. With 11 columns 10 wide and labels 25 wide
// the stride is 3: columns 0, 3, 6 and 9 are chosen, then 9 gives way to the last one, leaving 0,
// 3, 6 and 10.
std::vector<bool> visibleColumnLabels(std::size_t columns, double columnWidth, double labelWidth) {
  std::vector<bool> shown(columns, false);
  if (columns == 0) return shown;
  std::size_t stride = 1;
  if (columnWidth > 0 && labelWidth > columnWidth)
    stride = static_cast<std::size_t>(std::ceil(labelWidth / columnWidth));
  // Without a usable width, only the first and last labels show.
  if (columnWidth <= 0) stride = columns;
  for (std::size_t i = 0; i < columns; i += stride) shown[i] = true;
  const std::size_t last = columns - 1;
  // The last label always shows; a shown neighbour closer than a stride gives way to it.
  for (std::size_t i = last; i > 0 && last - i < stride; --i) {
    if (i != last) shown[i] = false;
  }
  shown[last] = true;
  shown[0] = true;
  return shown;
}

// Returns indexes into map.bars, from left to right and then from the top lane down. A converting
// filter appears once, through its input bar.
std::vector<std::size_t> focusOrder(const FilterMap& map) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < map.bars.size(); ++i) {
    if (!map.bars[i].output && !map.bars[i].dabFunction) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const FilterMapBar& x = map.bars[a];
    const FilterMapBar& y = map.bars[b];
    if (x.firstColumn != y.firstColumn) return x.firstColumn < y.firstColumn;
    return x.lane < y.lane;
  });
  return order;
}

namespace {

// buildFilterMap's steps over one model and one plan: the axis, the lanes, the bars, the clashes.
class MapBuilder {
 public:
  // The device and the plan are held by reference and must outlive the builder; the table is taken
  // over.
  MapBuilder(const OrvDeviceDsp& device, const Plan& plan, std::vector<LookUpTableElement> table)
      : device_(device),
        plan_(plan),
        table_(std::move(table)),
        inputBarOf_(device.slots.size()),
        outputBarOf_(device.slots.size()) {}

  // Moves the finished map out, so it can run once and only on a builder that is given up.
  FilterMap build() && {
    buildAxis(map_, plan_, table_);
    // Needs at least one column, which buildFilterMap ensures; with none the subtraction would
    // wrap around.
    lastColumn_ = map_.columns.size() - 1;
    addInputLanes();
    addOtherLanes();
    const OverlapResult overlaps = checkOverlaps(device_, plan_);
    for (std::size_t s = 0; s < device_.slots.size(); ++s) {
      if (device_.slots[s].enable) addBars(s, overlaps);
    }
    // Comes last because clashes refer to bars by index and add lines to their tooltips.
    addClashes();
    if (map_.bars.empty()) map_.message = t().nofilter();
    return std::move(map_);
  }

 private:
  // A channel index serves directly as a column position, held within the axis: with 50 columns,
  // -1 gives 0 and 60 gives 49.
  std::size_t column(std::int64_t index) const {
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(lastColumn_)));
  }

  // The number of channels after the first, so 0 means one channel and 2 means three. Negative
  // values count as 0.
  static std::int64_t widthOf(const Slot& slot) {
    return std::max<std::int64_t>(slot.bandIndex, 0);
  }

  void addLane(FilterMapLane lane) {
    // Registered before the push, while the size is still the new lane's index. The output lane
    // stays out, because addBars looks lanes up by input.
    if (lane.kind != FilterMapLane::Kind::Output)
      laneOfInput_.emplace(lane.inputId, map_.lanes.size());
    map_.lanes.push_back(std::move(lane));
  }

  // A lane per input that can hold filters, with the channels its LTE choice blocks.
  void addInputLanes() {
    for (const Input& input : device_.inputs) {
      // Inputs skipped here still get a lane from addOtherLanes if an enabled filter uses them.
      if (!input.support || input.type == InputType::BAND) continue;
      FilterMapLane lane;
      lane.kind = FilterMapLane::Kind::Input;
      lane.name = input.name;
      lane.inputId = input.id;
      lane.colour = static_cast<int>(map_.lanes.size());
      const std::string choice = input.lte.support ? lteChoice(device_, input) : std::string();
      if (choice == "4G" || choice == "5G") {
        const std::int64_t limit = plan_.getLteIndex(choice);
        // The limit is the last channel still usable: a limit of 40 with an upper index of 48
        // blocks 41 to 48. The second test stops column() from pulling a start beyond the axis
        // back onto the last column and marking it as blocked.
        if (limit < plan_.uhf.upper && limit + 1 <= static_cast<std::int64_t>(lastColumn_)) {
          lane.lteFirst = column(limit + 1);
          lane.lteLast = column(plan_.uhf.upper);
          lane.lteText = "LTE " + choice;
        }
      }
      addLane(std::move(lane));
    }
  }

  // A lane per other input still feeding a filter, then the output lane when a filter converts.
  void addOtherLanes() {
    std::vector<std::int64_t> others;
    bool converting = false;
    for (const Slot& slot : device_.slots) {
      if (!slot.enable) continue;
      // laneOfInput_ holds just the regular input lanes at this point, so this collects the
      // remaining input numbers, each once.
      if (!laneOfInput_.count(slot.inNum) &&
          std::find(others.begin(), others.end(), slot.inNum) == others.end())
        others.push_back(slot.inNum);
      converting = converting || slot.outIndex != slot.inIndex;
    }
    std::sort(others.begin(), others.end());
    for (const std::int64_t inNum : others) {
      FilterMapLane lane;
      lane.kind = FilterMapLane::Kind::OtherInput;
      // The number may point past the device's inputs; the lane is then made with a placeholder
      // name, so that the filter can still be shown.
      const bool known = inNum >= 0 && inNum < static_cast<std::int64_t>(device_.inputs.size());
      lane.name = known ? device_.inputs[static_cast<std::size_t>(inNum)].name : kUnknownText;
      lane.inputId = inNum;
      lane.colour = static_cast<int>(map_.lanes.size());
      addLane(std::move(lane));
    }
    if (!converting) return;
    FilterMapLane lane;
    lane.kind = FilterMapLane::Kind::Output;
    lane.name = t().output();
    // Taken before addLane, while the size is still the index the lane will get.
    outputLane_ = map_.lanes.size();
    addLane(std::move(lane));
  }

  // The bar of slot `s` on its input's lane and, when it converts, its bar on the output lane.
  void addBars(std::size_t s, const OverlapResult& overlaps) {
    const Slot& slot = device_.slots[s];
    // The lane steps gave every enabled slot's input a lane, so at() finds one. The reference
    // below stays valid because no lanes are added while bars are made.
    const std::size_t laneIndex = laneOfInput_.at(slot.inNum);
    const FilterMapLane& lane = map_.lanes[laneIndex];
    const std::int64_t width = widthOf(slot);

    FilterMapBar bar;
    bar.slotId = slot.id;
    bar.lane = laneIndex;
    bar.firstColumn = column(slot.inIndex);
    bar.lastColumn = column(slot.inIndex + width);
    bar.colour = lane.colour;
    bar.dabFunction = isDabFunctionSlot(device_, slot, plan_);
    // The reserved DAB slots share one output and would be flagged against each other, so their
    // bars are left unmarked.
    bar.overlap = overlaps.flagged[s] && !bar.dabFunction;
    // The last channel decides: with blocking from 41, a filter on 39 to 41 is marked although it
    // starts below.
    bar.lteBlocked =
        lane.lteFirst && slot.inIndex + width >= static_cast<std::int64_t>(*lane.lteFirst);
    const SlotPanelContent panel = slotPanel(slot, device_, plan_, table_);
    bar.number = panel.discText;
    bar.tooltip = tooltipOf(bar, panel, lane, overlaps, s);

    const std::string name = filterName(slot.id);
    bar.accessibleName =
        name + ", " + lane.name + ", " + channelsText(map_, bar.firstColumn, bar.lastColumn);
    const bool converts = slot.outIndex != slot.inIndex && outputLane_;
    const std::string outputText =
        converts ? channelsText(map_, column(slot.outIndex), column(slot.outIndex + width)) : "";
    if (converts) bar.accessibleName += ", " + t().output() + " " + outputText;
    if (bar.overlap) bar.accessibleName += ", " + t().mapoverlap();
    if (bar.lteBlocked) bar.accessibleName += ", " + t().mapltebl() + " " + lane.lteText;

    // Stored before the push, so it is the index of the bar about to be added.
    inputBarOf_[s] = map_.bars.size();
    map_.bars.push_back(bar);
    if (!converts) return;
    // The copy keeps number, colour, overlap mark and tooltip. The LTE mark is cleared because the
    // blocked range belongs to the input lane.
    FilterMapBar out = bar;
    out.output = true;
    out.lane = *outputLane_;
    out.firstColumn = column(slot.outIndex);
    out.lastColumn = column(slot.outIndex + width);
    out.lteBlocked = false;
    out.accessibleName = name + ", " + t().output() + ", " + outputText;
    if (out.overlap) out.accessibleName += ", " + t().mapoverlap();
    // Links the two bars both ways: with the input bar at index 3, the output bar gets 3 here and
    // the input bar gets 4 on the next line.
    out.pairedBar = map_.bars.size() - 1;
    map_.bars.back().pairedBar = map_.bars.size();
    outputBarOf_[s] = map_.bars.size();
    map_.bars.push_back(std::move(out));
  }

  static std::string tooltipOf(const FilterMapBar& bar, const SlotPanelContent& panel,
                               const FilterMapLane& lane, const OverlapResult& overlaps,
                               std::size_t s) {
    std::string tip = panel.discText + " \u00b7 " + panel.inputBox + "\n" + panel.title;
    if (!panel.frequencies.empty()) tip += "\n" + panel.frequencies;
    tip += "\n" + panel.subtitle;
    if (bar.overlap) {
      // Partners come first and DAB last; if the switch is the only cause, DAB stands alone
      // without a comma.
      std::string with = joinNames(overlaps.partners[s]);
      if (overlaps.dabSwitch[s]) with += std::string(with.empty() ? "" : ", ") + "DAB";
      tip += "\n" + t().mapoverlap() + ": " + with;
    }
    if (bar.lteBlocked) tip += "\n" + t().mapltebl() + " " + lane.lteText;
    return tip;
  }

  // Clashes: output channels passed by more than one filter. The DAB function's reserved slots
  // share the DAB block by design and do not clash with each other.
  void addClashes() {
    std::vector<std::vector<std::size_t>> passing(map_.columns.size());
    for (std::size_t s = 0; s < device_.slots.size(); ++s) {
      const Slot& slot = device_.slots[s];
      if (!slot.enable) continue;
      // Cuts the range at the axis ends instead of clamping both ends as column() does, so
      // channels outside the axis are not counted on an edge column. With the last column 48,
      // outputs 47 to 50 count for 47 and 48, and a filter starting at 60 counts nowhere.
      const std::int64_t first = std::max<std::int64_t>(slot.outIndex, 0);
      const std::int64_t last = std::min<std::int64_t>(slot.outIndex + widthOf(slot),
                                                       static_cast<std::int64_t>(lastColumn_));
      for (std::int64_t c = first; c <= last; ++c)
        passing[static_cast<std::size_t>(c)].push_back(s);
    }
    // Only enabled slots are listed in passing, and each of these has an input bar, so the index
    // is present.
    const auto dabFunction = [&](std::size_t s) { return map_.bars[*inputBarOf_[s]].dabFunction; };
    for (std::size_t c = 0; c < passing.size(); ++c) {
      std::vector<std::size_t> who = passing[c];
      // One ordinary filter among the reserved slots is enough to make a clash, which then names
      // them all.
      if (who.size() < 2 || std::all_of(who.begin(), who.end(), dabFunction)) continue;
      addClash(c, std::move(who));
    }
  }

  void addClash(std::size_t c, std::vector<std::size_t> who) {
    FilterMapClash clash;
    clash.column = c;
    // Sorting by id makes the tooltip list the filters by their shown number.
    std::sort(who.begin(), who.end(), [&](std::size_t a, std::size_t b) {
      return device_.slots[a].id < device_.slots[b].id;
    });
    for (const std::size_t s : who) {
      clash.slotIds.push_back(device_.slots[s].id);
      // The clash is on the output side, so a converting filter is represented by its output bar.
      // bars and slotIds stay parallel.
      clash.bars.push_back(outputBarOf_[s] ? *outputBarOf_[s] : *inputBarOf_[s]);
    }
    clash.tooltip = t().mapchannel() + " " + map_.columns[c].label + " " + t().mappassedby() +
                    ": " + joinNames(clash.slotIds);
    // Both bars of a converting filter get the line. Filters sharing three channels collect three
    // lines, one per clash.
    for (const std::size_t b : clash.bars) {
      map_.bars[b].tooltip += "\n" + clash.tooltip;
      if (map_.bars[b].pairedBar)
        map_.bars[*map_.bars[b].pairedBar].tooltip += "\n" + clash.tooltip;
    }
    map_.clashes.push_back(std::move(clash));
  }

  const OrvDeviceDsp& device_;
  const Plan& plan_;
  const std::vector<LookUpTableElement> table_;
  FilterMap map_;
  std::size_t lastColumn_ = 0;
  std::map<std::int64_t, std::size_t> laneOfInput_;
  std::optional<std::size_t> outputLane_;
  // Indexed by slot position; empty for disabled slots, and in outputBarOf_ also for filters that
  // do not convert.
  std::vector<std::optional<std::size_t>> inputBarOf_;
  std::vector<std::optional<std::size_t>> outputBarOf_;
};

}  // namespace

// A missing plan, or one whose table is empty or fails with out_of_range, gives a map with just a
// message. The builder therefore starts with at least one channel.
FilterMap buildFilterMap(const OrvDeviceDsp& device, const Plan* plan) {
  std::vector<LookUpTableElement> table;
  if (plan != nullptr) {
    try {
      table = plan->buildLookUpTable();
    } catch (const std::out_of_range&) {
      table.clear();
    }
  }
  if (plan == nullptr || table.empty()) {
    FilterMap map;
    map.message = t().noplan();
    return map;
  }
  return MapBuilder(device, *plan, std::move(table)).build();
}

// Projects the bars of one map onto the lanes and columns of another. Lanes match by kind and
// input, and columns by label, since the same channel can sit at different positions: a bar on
// columns 0 to 2 becomes 3 to 5 if its end labels stand there in the shown map.
std::vector<FilterMapOutline> filterMapOutlines(const FilterMap& shown, const FilterMap& other) {
  const auto laneOf = [&](const FilterMapLane& lane) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < shown.lanes.size(); ++i) {
      if (shown.lanes[i].kind == lane.kind && shown.lanes[i].inputId == lane.inputId) return i;
    }
    return std::nullopt;
  };
  const auto columnOf = [&](std::size_t column) -> std::optional<std::size_t> {
    if (column >= other.columns.size()) return std::nullopt;
    const std::string& label = other.columns[column].label;
    for (std::size_t i = 0; i < shown.columns.size(); ++i) {
      if (shown.columns[i].label == label) return i;
    }
    return std::nullopt;
  };
  std::vector<FilterMapOutline> outlines;
  for (const FilterMapBar& bar : other.bars) {
    if (bar.lane >= other.lanes.size()) continue;
    const auto lane = laneOf(other.lanes[bar.lane]);
    const auto first = columnOf(bar.firstColumn);
    const auto last = columnOf(bar.lastColumn);
    // A bar is left out when its lane or either end has no counterpart, or when the ends come out
    // in reverse order.
    if (!lane || !first || !last || *first > *last) continue;
    outlines.push_back({*lane, *first, *last, bar.number});
  }
  return outlines;
}

}  // namespace ixa
