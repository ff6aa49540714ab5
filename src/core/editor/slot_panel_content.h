#pragma once
// What a filter-slot panel (SlotDspWidget) shows.
#include <string>

namespace ixa {

struct SlotPanelContent {
  enum class Disc { Disabled, Overlap, Normal };  // dark grey, red, light blue

  bool enabled = false;     // white card and light blue box, else grey card and dark grey box
  std::string inputBox;     // name of the slot's input, or "--"
  std::string title;        // channel labels, or "NOT ASSIGNED"
  std::string frequencies;  // second title line (empty when disabled)
  std::string subtitle;     // "BW: ...", or "click to assign"
  bool warning = false;     // the disc holds a warning triangle instead of discText
  std::string discText;     // "#" and the slot number
  std::string overlapText;  // with the warning: what the slot overlaps ("Overlaps filters #2")
  Disc disc = Disc::Normal;

  bool operator==(const SlotPanelContent&) const = default;
};

}  // namespace ixa
