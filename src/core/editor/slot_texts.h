#pragma once
// Channel and frequency texts of one filter slot, from the lookup table of the current plan.
// Positions outside the table read "?".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ixa {

struct LookUpTableElement;
struct Plan;
struct Slot;

// Width of the slot in MHz: VHF step, UHF step (times the number of channels) or the DAB band.
double slotBandwidthMHz(const Slot& slot, const Plan& plan);
// Distance from the lowest channel's frequency to the middle of the band.
double slotSpacingMHz(const Slot& slot, const Plan& plan);

// First title line: "E21 -> E23", or "E21<->E23 --> E21<->E23" for a band.
std::string slotChannelsLine(const Slot& slot, const std::vector<LookUpTableElement>& table);
// Second title line: "474.0MHz -> 490.0MHz" (band: raised by the spacing), or the DAB edges
// "174.0<->240.0MHz" for a one-channel slot on the DAB label.
std::string slotFrequenciesLine(const Slot& slot, const Plan& plan,
                                const std::vector<LookUpTableElement>& table);
// A channel line of the slot editor: "CH: E21 (474.0MHz)", "CH: DAB", "CH: E21<->E23".
std::string slotEditorChannelLine(std::int64_t index, std::int64_t bandIndex,
                                  const std::vector<LookUpTableElement>& table);
// True when the label of position `index` is "DAB".
bool isDabLabel(const std::vector<LookUpTableElement>& table, std::int64_t index);

}  // namespace ixa
