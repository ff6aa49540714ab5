#pragma once
// What one filter slot overlaps, by the rules of the overlap check (OrvDeviceDsp::
// checkSlotsOverlap): another slot in use on the same output channel; the DAB channel and any
// VHF channel (the DAB band lies inside VHF band III); and, while the DAB input's switch is on,
// the DAB input itself for any slot up to the DAB channel. The slot panel names them on its
// warning triangle; the slot editor warns with them while a channel choice overlaps.
#include <cstdint>
#include <string>
#include <vector>

namespace ixa {

struct OrvDeviceDsp;
struct Slot;

struct SlotOverlaps {
  std::vector<std::int64_t> slotIds;  // ids of the other slots overlapped, ascending
  bool dabInput = false;              // the DAB input's switch takes the band

  bool any() const { return !slotIds.empty() || dabInput; }
  bool operator==(const SlotOverlaps&) const = default;
};

// `slot` may be a working copy of one of the device's slots (the device's slot with the same
// id is skipped). A slot not in use overlaps nothing.
SlotOverlaps slotOverlaps(const OrvDeviceDsp& device, const Slot& slot);

// "Overlaps filters #2, #5", "Overlaps the DAB input (DAB switch on)", joined by "; ";
// empty when nothing is overlapped.
std::string slotOverlapsText(const SlotOverlaps& overlaps);

}  // namespace ixa
