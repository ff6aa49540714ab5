#pragma once
// The DAB flags shared by the extras panel, its editor and the application of the editor's
// result. The frame owns one set for the device it shows (one device is shown at a time).
#include <cstddef>
#include <cstdint>

namespace ixa {

struct OrvDeviceDsp;

struct DabFlags {
  bool dabSupported = false;  // newLib.support: the DAB function exists
  bool dabActive = false;     // the DAB function is on
  bool dabRowWanted = false;  // the extras panel shows a DAB row (no input carries the switch)

  bool operator==(const DabFlags&) const = default;
};

// The flags as the extras panel computes them at every build: with newLib.support, DAB is
// active when every reserved slot (newLib.slotdab, entries outside `slots` skipped) is enabled
// with both channel indices on the first plan's DAB index; an input with a DAB switch then
// decides instead (the last one wins) and the panel row goes away.
DabFlags computeDabFlags(const OrvDeviceDsp& device);

// True when the slot at `position` of a newLib device is reserved for DAB (listed in
// newLib.slotdab).
bool isReservedDabSlot(const OrvDeviceDsp& device, std::int64_t position);

// True when the slot entry `slotId` is shown as a hidden DAB slot (SlotDabWidget): newLib
// device, id listed in newLib.slotdab, slot enabled, both indices on the current plan's DAB
// index. Never without channel plans attached.
bool isHiddenDabSlot(const OrvDeviceDsp& device, std::int64_t slotId, std::size_t position);

}  // namespace ixa
