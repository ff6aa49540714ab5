#pragma once
// The filter map: every filter of a device at a glance on the frequency axis of its current
// channel plan. This is the map's whole content as plain data; the screen, dsptool and the report
// only paint it.
//
// Axis: one column per channel index of the plan (VHF, the DAB block, UHF), positions in "units"
// (a channel is one unit wide, the DAB block two, bands are half a unit apart). Lanes: one per
// supported input that can hold filters (not BAND), named as the input panels name them, shown
// even without filters; then a lane per other input that still feeds an enabled filter (the DAB
// input of the reserved DAB slots); last an "Output" lane when some filter converts channels.
// Bars: one per enabled filter over its input channels, and a second, outlined bar in the Output
// lane over its output channels when they differ.
//
// Marks: a filter flagged by the frame's overlap check is red in both places (the reserved DAB
// slots of the DAB function are never flagged: the frame shows no panel for them). Every output
// channel passed by two or more enabled filters is a clash, hatched on the bars that pass it.
// Under an input's LTE protection the blocked channels of its lane are shaded and a filter
// passing one of them is marked.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ixa {

struct OrvDeviceDsp;
struct Plan;

struct FilterMapColumn {
  enum class Band { VHF, DAB, UHF };

  std::int64_t chIndex = 0;
  std::string label;  // the plan's chName ("E21", "DAB")
  double freqMHz = 0.0;
  Band band = Band::VHF;
  double x0 = 0.0;  // left and right edge, in units
  double x1 = 0.0;

  bool operator==(const FilterMapColumn&) const = default;
};

struct FilterMapBand {
  std::string name;  // "VHF", "DAB", "UHF"
  std::size_t firstColumn = 0;
  std::size_t lastColumn = 0;
  std::string lowMHz;  // edge texts ("174.0 MHz")
  std::string highMHz;

  bool operator==(const FilterMapBand&) const = default;
};

struct FilterMapLane {
  enum class Kind { Input, OtherInput, Output };

  Kind kind = Kind::Input;
  std::string name;           // the input's name, or "Output" in the current language
  std::int64_t inputId = -1;  // -1 for the Output lane
  int colour = 0;             // palette position: the lane's position among the input lanes
  // Channels blocked by the input's LTE protection (columns, inclusive), with "LTE 4G" / "LTE 5G".
  std::optional<std::size_t> lteFirst;
  std::optional<std::size_t> lteLast;
  std::string lteText;

  bool operator==(const FilterMapLane&) const = default;
};

struct FilterMapBar {
  std::int64_t slotId = 0;  // shown as #(slotId + 1)
  std::size_t lane = 0;
  std::size_t firstColumn = 0;  // inclusive
  std::size_t lastColumn = 0;
  bool output = false;                   // the outlined output bar of a converting filter
  std::optional<std::size_t> pairedBar;  // input bar <-> output bar, joined by an arrow
  int colour = 0;                        // palette position of the filter's input lane
  bool overlap = false;                  // red: the frame's overlap check flags the filter
  bool lteBlocked = false;               // passes a channel its input's LTE protection blocks
  bool dabFunction = false;    // a reserved DAB slot of the DAB function (no editor of its own)
  std::string number;          // "#3"
  std::string tooltip;         // the filter panel's texts, one per line, then the marks
  std::string accessibleName;  // "Filter 3, UHF 2, E32 to E37"

  bool operator==(const FilterMapBar&) const = default;
};

// An output channel passed by more than one enabled filter.
struct FilterMapClash {
  std::size_t column = 0;
  std::vector<std::int64_t> slotIds;  // ascending
  std::vector<std::size_t> bars;      // the bars showing that output channel, one per filter
  std::string tooltip;                // "Channel E32 passed by: Filter 3, Filter 4"

  bool operator==(const FilterMapClash&) const = default;
};

struct FilterMap {
  std::vector<FilterMapColumn> columns;  // position = channel index
  std::vector<FilterMapBand> bands;
  double width = 0.0;  // units from the first column's left edge to the last one's right edge
  std::vector<FilterMapLane> lanes;
  std::vector<FilterMapBar> bars;  // input bars in slot order, each followed by its output bar
  std::vector<FilterMapClash> clashes;
  // Shown over the lanes: "No filter assigned" without any enabled filter, the no-plan message
  // without a channel plan (then there is no axis either); empty otherwise.
  std::string message;

  bool operator==(const FilterMap&) const = default;
};

// A filter of another configuration drawn as an outline over a map (a file compared with the
// shown configuration), in the map's own lanes and columns.
struct FilterMapOutline {
  std::size_t lane = 0;
  std::size_t firstColumn = 0;  // inclusive
  std::size_t lastColumn = 0;
  std::string number;  // "#3"

  bool operator==(const FilterMapOutline&) const = default;
};

// The bars of `other` placed over `shown`: a lane is matched by its kind and input, a column by
// its channel label. A bar whose lane or channels `shown` lacks (another plan) is left out.
std::vector<FilterMapOutline> filterMapOutlines(const FilterMap& shown, const FilterMap& other);

// The map of `device` on `plan` (the device's current plan; nullptr: none available), in the
// current language. Never throws for model values outside the plan: channels are limited to the
// axis, unknown inputs are named "?".
FilterMap buildFilterMap(const OrvDeviceDsp& device, const Plan* plan);

// Which column labels fit: every one when a label fits its column, else every k-th, always the
// first and the last (a label too close to the last one gives way). `columnWidth` and
// `labelWidth` in the same unit.
std::vector<bool> visibleColumnLabels(std::size_t columns, double columnWidth, double labelWidth);

// The bars the keyboard walks through, in reading order (by first column, then lane): the input
// bars of filters that have an editor.
std::vector<std::size_t> focusOrder(const FilterMap& map);

}  // namespace ixa
