/*
 * Turns a slot's channel positions into the texts and MHz figures shown for it. Labels and
 * frequencies come from the lookup table, while widths come from the plan, where positions below
 * the DAB index use the VHF step and those above it the UHF step. The spacing is built on the
 * bandwidth, and the frequency line adds that spacing to both ends.
 */
#include "editor/slot_texts.h"

#include "editor/dsp_widgets_texts.h"
#include "models/dsp_sub_models/dsp_slot.h"
#include "utils/channel_plans.h"

namespace ixa {

double slotBandwidthMHz(const Slot& slot, const Plan& plan) {
  // bandIndex counts the channels beyond the first, so 0 means one channel and 2 means three.
  const double channels = static_cast<double>(slot.bandIndex + 1);
  if (slot.inIndex < plan.dab.index) return static_cast<double>(plan.vhf.freqStep) * channels;
  if (slot.inIndex > plan.dab.index) return static_cast<double>(plan.uhf.freqStep) * channels;
  // The DAB width is its second value minus its first, so fewer than two values give 0 instead of
  // reading past the end.
  if (plan.dab.values.size() < 2) return 0.0;
  return plan.dab.values[1] - plan.dab.values[0];
}

double slotSpacingMHz(const Slot& slot, const Plan& plan) {
  const double channels = static_cast<double>(slot.bandIndex + 1);
  // Half a channel's width for each extra channel. With a UHF step of 8 and bandIndex 2, the
  // bandwidth is 24 and 24 / 3 / 2 * 2 = 8, which lifts a band starting at 474 to its middle at
  // 482.
  return slotBandwidthMHz(slot, plan) / channels / 2.0 * static_cast<double>(slot.bandIndex);
}

bool isDabLabel(const std::vector<LookUpTableElement>& table, std::int64_t index) {
  return channelLabel(table, index) == "DAB";
}

std::string slotChannelsLine(const Slot& slot, const std::vector<LookUpTableElement>& table) {
  if (slot.bandIndex != 0) {
    return channelLabel(table, slot.inIndex) + "<->" +
           channelLabel(table, slot.inIndex + slot.bandIndex) + " --> " +
           channelLabel(table, slot.outIndex) + "<->" +
           channelLabel(table, slot.outIndex + slot.bandIndex);
  }
  return channelLabel(table, slot.inIndex) + " -> " + channelLabel(table, slot.outIndex);
}

namespace {

std::string freqText(const std::vector<LookUpTableElement>& table, std::int64_t index,
                     double offset) {
  const auto freq = channelFreq(table, index);
  // The offset is added only to a frequency that was found, so an unknown position stays
  // kUnknownText.
  return freq ? formatMHz(*freq + offset) : kUnknownText;
}

}  // namespace

std::string slotFrequenciesLine(const Slot& slot, const Plan& plan,
                                const std::vector<LookUpTableElement>& table) {
  if (slot.bandIndex == 0 && isDabLabel(table, slot.inIndex)) {
    if (plan.dab.values.size() < 2) return kUnknownText;
    return formatMHz(plan.dab.values[0]) + "<->" + formatMHz(plan.dab.values[1]) + "MHz";
  }
  // A single channel is shown at its table frequency, unshifted.
  const double spacing = slot.bandIndex != 0 ? slotSpacingMHz(slot, plan) : 0.0;
  return freqText(table, slot.inIndex, spacing) + "MHz -> " +
         freqText(table, slot.outIndex, spacing) + "MHz";
}

std::string slotEditorChannelLine(std::int64_t index, std::int64_t bandIndex,
                                  const std::vector<LookUpTableElement>& table) {
  const std::string label = channelLabel(table, index);
  if (bandIndex != 0) return "CH: " + label + "<->" + channelLabel(table, index + bandIndex);
  if (label == "DAB") return "CH: " + label;
  return "CH: " + label + " (" + freqText(table, index, 0.0) + "MHz)";
}

}  // namespace ixa
