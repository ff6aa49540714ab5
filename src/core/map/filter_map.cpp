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
  std::vector<bool> flagged;
  std::vector<std::vector<std::int64_t>> partners;
  std::vector<bool> dabSwitch;
};

void addPartner(std::vector<std::int64_t>& list, std::int64_t id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

OverlapResult checkOverlaps(const OrvDeviceDsp& device, const Plan& plan) {
  const auto& slots = device.slots;
  const std::size_t n = slots.size();
  OverlapResult r{std::vector<bool>(n, false), std::vector<std::vector<std::int64_t>>(n),
                  std::vector<bool>(n, false)};
  const std::int64_t dab = plan.dab.index;
  for (std::size_t a = 0; a < n; ++a) {
    if (!slots[a].enable) continue;
    for (std::size_t b = 0; b < n; ++b) {
      if (a == b || !slots[b].enable) continue;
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

bool isDabFunctionSlot(const OrvDeviceDsp& device, const Slot& slot, const Plan& plan) {
  return device.newLib.support && isReservedDabSlot(device, slot.id) && slot.enable &&
         slot.inIndex == plan.dab.index && slot.outIndex == plan.dab.index;
}

std::string mhzText(double mhz) { return formatMHz(mhz) + " MHz"; }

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
    if (!map.columns.empty() && c.band != band) x += kBandGap;
    band = c.band;
    c.x0 = x;
    x += c.band == FilterMapColumn::Band::DAB ? kDabWidth : 1.0;
    c.x1 = x;
    map.columns.push_back(std::move(c));
  }
  map.width = x;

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
  const auto halfStep = [](const _vhfPlan& raster) {
    return static_cast<double>(raster.freqStep) / 2;
  };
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

std::vector<bool> visibleColumnLabels(std::size_t columns, double columnWidth, double labelWidth) {
  std::vector<bool> shown(columns, false);
  if (columns == 0) return shown;
  std::size_t stride = 1;
  if (columnWidth > 0 && labelWidth > columnWidth)
    stride = static_cast<std::size_t>(std::ceil(labelWidth / columnWidth));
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

FilterMap buildFilterMap(const OrvDeviceDsp& device, const Plan* plan) {
  FilterMap map;
  std::vector<LookUpTableElement> table;
  if (plan != nullptr) {
    try {
      table = plan->buildLookUpTable();
    } catch (const std::out_of_range&) {
      table.clear();
    }
  }
  if (plan == nullptr || table.empty()) {
    map.message = t().noplan();
    return map;
  }
  buildAxis(map, *plan, table);
  const std::size_t lastColumn = map.columns.size() - 1;
  const auto column = [lastColumn](std::int64_t index) {
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(lastColumn)));
  };

  // Lanes: the inputs that can hold filters, then other inputs still feeding a filter.
  std::map<std::int64_t, std::size_t> laneOfInput;
  for (const Input& input : device.inputs) {
    if (!input.support || input.type == InputType::BAND) continue;
    FilterMapLane lane;
    lane.kind = FilterMapLane::Kind::Input;
    lane.name = input.name;
    lane.inputId = input.id;
    lane.colour = static_cast<int>(map.lanes.size());
    if (input.lte.support) {
      const std::string choice = lteChoice(device, input);
      if (choice == "4G" || choice == "5G") {
        const std::int64_t limit = plan->getLteIndex(choice);
        if (limit < plan->uhf.upper && limit + 1 <= static_cast<std::int64_t>(lastColumn)) {
          lane.lteFirst = column(limit + 1);
          lane.lteLast = column(plan->uhf.upper);
          lane.lteText = "LTE " + choice;
        }
      }
    }
    laneOfInput.emplace(input.id, map.lanes.size());
    map.lanes.push_back(std::move(lane));
  }
  std::vector<std::int64_t> others;
  bool converting = false;
  for (const Slot& slot : device.slots) {
    if (!slot.enable) continue;
    if (!laneOfInput.count(slot.inNum) &&
        std::find(others.begin(), others.end(), slot.inNum) == others.end())
      others.push_back(slot.inNum);
    converting = converting || slot.outIndex != slot.inIndex;
  }
  std::sort(others.begin(), others.end());
  for (const std::int64_t inNum : others) {
    FilterMapLane lane;
    lane.kind = FilterMapLane::Kind::OtherInput;
    const bool known = inNum >= 0 && inNum < static_cast<std::int64_t>(device.inputs.size());
    lane.name = known ? device.inputs[static_cast<std::size_t>(inNum)].name : kUnknownText;
    lane.inputId = inNum;
    lane.colour = static_cast<int>(map.lanes.size());
    laneOfInput.emplace(inNum, map.lanes.size());
    map.lanes.push_back(std::move(lane));
  }
  std::optional<std::size_t> outputLane;
  if (converting) {
    FilterMapLane lane;
    lane.kind = FilterMapLane::Kind::Output;
    lane.name = t().output();
    outputLane = map.lanes.size();
    map.lanes.push_back(std::move(lane));
  }

  // Bars.
  const OverlapResult overlaps = checkOverlaps(device, *plan);
  std::vector<std::optional<std::size_t>> outputBarOf(device.slots.size());
  std::vector<std::optional<std::size_t>> inputBarOf(device.slots.size());
  for (std::size_t s = 0; s < device.slots.size(); ++s) {
    const Slot& slot = device.slots[s];
    if (!slot.enable) continue;
    const std::size_t laneIndex = laneOfInput.at(slot.inNum);
    const FilterMapLane& lane = map.lanes[laneIndex];
    const std::int64_t width = std::max<std::int64_t>(slot.bandIndex, 0);
    const SlotPanelContent panel = slotPanel(slot, device, *plan, table);

    FilterMapBar bar;
    bar.slotId = slot.id;
    bar.lane = laneIndex;
    bar.firstColumn = column(slot.inIndex);
    bar.lastColumn = column(slot.inIndex + width);
    bar.colour = lane.colour;
    bar.dabFunction = isDabFunctionSlot(device, slot, *plan);
    bar.overlap = overlaps.flagged[s] && !bar.dabFunction;
    bar.lteBlocked =
        lane.lteFirst && slot.inIndex + width >= static_cast<std::int64_t>(*lane.lteFirst);
    bar.number = panel.discText;

    std::string tip = panel.discText + " \u00b7 " + panel.inputBox + "\n" + panel.title;
    if (!panel.frequencies.empty()) tip += "\n" + panel.frequencies;
    tip += "\n" + panel.subtitle;
    if (bar.overlap) {
      std::string with = joinNames(overlaps.partners[s]);
      if (overlaps.dabSwitch[s]) with += std::string(with.empty() ? "" : ", ") + "DAB";
      tip += "\n" + t().mapoverlap() + ": " + with;
    }
    if (bar.lteBlocked) tip += "\n" + t().mapltebl() + " " + lane.lteText;
    bar.tooltip = std::move(tip);

    const std::string name = filterName(slot.id);
    bar.accessibleName =
        name + ", " + lane.name + ", " + channelsText(map, bar.firstColumn, bar.lastColumn);
    const bool converts = slot.outIndex != slot.inIndex && outputLane;
    std::string outputText;
    if (converts)
      outputText = channelsText(map, column(slot.outIndex), column(slot.outIndex + width));
    if (converts) bar.accessibleName += ", " + t().output() + " " + outputText;
    if (bar.overlap) bar.accessibleName += ", " + t().mapoverlap();
    if (bar.lteBlocked) bar.accessibleName += ", " + t().mapltebl() + " " + lane.lteText;

    inputBarOf[s] = map.bars.size();
    map.bars.push_back(bar);
    if (converts) {
      FilterMapBar out = bar;
      out.output = true;
      out.lane = *outputLane;
      out.firstColumn = column(slot.outIndex);
      out.lastColumn = column(slot.outIndex + width);
      out.lteBlocked = false;
      out.accessibleName = name + ", " + t().output() + ", " + outputText;
      if (out.overlap) out.accessibleName += ", " + t().mapoverlap();
      out.pairedBar = map.bars.size() - 1;
      map.bars.back().pairedBar = map.bars.size();
      outputBarOf[s] = map.bars.size();
      map.bars.push_back(std::move(out));
    }
  }

  // Clashes: output channels passed by more than one filter. The DAB function's reserved slots
  // share the DAB block by design and do not clash with each other.
  std::vector<std::vector<std::size_t>> passing(map.columns.size());
  for (std::size_t s = 0; s < device.slots.size(); ++s) {
    const Slot& slot = device.slots[s];
    if (!slot.enable) continue;
    const std::int64_t width = std::max<std::int64_t>(slot.bandIndex, 0);
    const std::int64_t first = std::max<std::int64_t>(slot.outIndex, 0);
    const std::int64_t last =
        std::min<std::int64_t>(slot.outIndex + width, static_cast<std::int64_t>(lastColumn));
    for (std::int64_t c = first; c <= last; ++c) passing[static_cast<std::size_t>(c)].push_back(s);
  }
  for (std::size_t c = 0; c < passing.size(); ++c) {
    std::vector<std::size_t> who = passing[c];
    if (who.size() < 2) continue;
    const auto dabFunction = [&](std::size_t s) { return map.bars[*inputBarOf[s]].dabFunction; };
    if (std::count_if(who.begin(), who.end(), [&](std::size_t s) { return !dabFunction(s); }) == 0)
      continue;
    FilterMapClash clash;
    clash.column = c;
    std::sort(who.begin(), who.end(), [&](std::size_t a, std::size_t b) {
      return device.slots[a].id < device.slots[b].id;
    });
    for (const std::size_t s : who) {
      clash.slotIds.push_back(device.slots[s].id);
      clash.bars.push_back(outputBarOf[s] ? *outputBarOf[s] : *inputBarOf[s]);
    }
    clash.tooltip = t().mapchannel() + " " + map.columns[c].label + " " + t().mappassedby() + ": " +
                    joinNames(clash.slotIds);
    for (const std::size_t b : clash.bars) {
      map.bars[b].tooltip += "\n" + clash.tooltip;
      if (map.bars[b].pairedBar) map.bars[*map.bars[b].pairedBar].tooltip += "\n" + clash.tooltip;
    }
    map.clashes.push_back(std::move(clash));
  }

  if (map.bars.empty()) map.message = t().nofilter();
  return map;
}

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
    if (!lane || !first || !last || *first > *last) continue;
    outlines.push_back({*lane, *first, *last, bar.number});
  }
  return outlines;
}

}  // namespace ixa
