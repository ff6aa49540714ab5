/*
 * Runs the edits of one filter slot against a read-only view of its device and a channel plan. The
 * LTE setting and the band width limit the input channel, and moving the input channel carries the
 * output channel along. Moves go through a slider built from the current state, so earlier edits
 * decide what a later one may do. Typed channels are checked against that slider first and then
 * take the same move path. close() hands back the working copy, and applySlotResult writes it to
 * the device and rechecks the overlaps.
 */
#include "editor/slot_detail_editor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "editor/dsp_widgets_texts.h"
#include "editor/slot_overlaps.h"
#include "editor/slot_texts.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_names.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "slot_dsp_widget";

double real(std::int64_t v) { return static_cast<double>(v); }

std::string shiftString(const Slot::_Item& item) {
  try {
    // A value the lookup rejects with out_of_range is shown as the unknown text, so a bad
    // adjustment doesn't stop the editor from drawing.
    return Slot::getShiftValueString(item.min, item.max, item.value);
  } catch (const std::out_of_range&) {
    return kUnknownText;
  }
}

}  // namespace

// Keeps a reference to the device, which must outlive the editor, but owns its slot copies, plan
// and table.
SlotDetailEditor::SlotDetailEditor(const Slot& slot, const OrvDeviceDsp& device, Plan plan,
                                   std::vector<LookUpTableElement> table)
    : slot_(Slot::from(slot)),
      slotCopy_(Slot::from(slot)),
      device_(device),
      plan_(std::move(plan)),
      table_(std::move(table)),
      settingVisible_(slot.enable) {
  for (const Input& input : device_.getAvailableInputs()) inputItems_.push_back(input.name);
  for (const Input& input : device_.inputs) {
    // If several inputs have a supported switchdab, the last one decides. The result is read once
    // here and stays the same for the editor's lifetime.
    if (input.switchdab && input.switchdab->support) dabSwitch_ = input.switchdab->value;
  }
  // Must come last: it needs device_ and plan_, and the input channel slider depends on the LTE
  // index it sets.
  refreshState(slot_.inNum);
}

std::string SlotDetailEditor::title() const {
  // Ids count from 0 and titles from 1, so id 2 is shown as 3.
  return t().slot() + " " + std::to_string(slot_.id + 1);
}

void SlotDetailEditor::refreshState(std::int64_t inNum) {
  const auto& lte = device_.extras.lte;
  // With singleSet one input's LTE setting serves all inputs, so the slot's own input is ignored
  // and takefrom is used as the index.
  const std::int64_t from = lte.singleSet ? lte.takefrom : inNum;
  std::int64_t value = -1;
  if (from >= 0 && from < static_cast<std::int64_t>(device_.inputs.size()))
    value = device_.inputs[static_cast<std::size_t>(from)].lte.value;
  lteName_ = entryAt(lte.availables, value);
  lteIndex_ = plan_.getLteIndex(lteName_);
}

InputType SlotDetailEditor::inputTypeAt(std::int64_t inNum) const {
  if (inNum < 0 || inNum >= static_cast<std::int64_t>(device_.inputs.size()))
    return InputType::UNDEFINED;
  return device_.inputs[static_cast<std::size_t>(inNum)].type;
}

std::string SlotDetailEditor::enableText() const { return t().enable() + ":"; }

void SlotDetailEditor::setEnable(bool on) {
  // Switching on picks a new channel each time, even if the slot was already on. When inNum is not
  // a valid position in the inputs, both channels stay as they are.
  if (on) {
    if (slot_.inNum >= 0 && slot_.inNum < static_cast<std::int64_t>(device_.inputs.size())) {
      slot_.inIndex =
          device_.getNextCH(device_.inputs[static_cast<std::size_t>(slot_.inNum)], device_.type);
      slot_.outIndex = slot_.inIndex;
    }
  } else if (slot_.flags) {
    for (Slot::_Item* item : {&slot_.flags->bwshift, &slot_.flags->fshift, &slot_.flags->levshift})
      item->value = item->zero;
  }
  slot_.enable = on;
  settingVisible_ = on;
}

std::string SlotDetailEditor::inputText() const {
  const bool known =
      slot_.inNum >= 0 && slot_.inNum < static_cast<std::int64_t>(device_.inputs.size());
  return t().input() + ": " +
         (known ? device_.inputs[static_cast<std::size_t>(slot_.inNum)].name : kUnknownText);
}

std::optional<std::size_t> SlotDetailEditor::inputSelected() const {
  if (slot_.inNum < 0 || slot_.inNum >= static_cast<std::int64_t>(device_.inputs.size()))
    return std::nullopt;
  const Input& input = device_.inputs[static_cast<std::size_t>(slot_.inNum)];
  // An unsupported input or one of type BAND counts as not selected, without a search by name.
  if (!input.support || input.type == InputType::BAND) return std::nullopt;
  const auto it = std::find(inputItems_.begin(), inputItems_.end(), input.name);
  if (it == inputItems_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - inputItems_.begin());
}

void SlotDetailEditor::chooseInput(const std::string& name) {
  slot_.inNum = device_.getInputIdFromName(name);
  // The id may lie outside the inputs; inputTypeAt() then gives UNDEFINED and the limits below are
  // taken for that type.
  const InputType type = inputTypeAt(slot_.inNum);
  const auto m = static_cast<std::int64_t>(Slot::getMinChannels(plan_, type, dabSwitch_));
  const auto M = static_cast<std::int64_t>(Slot::getMaxChannels(plan_, type));
  if (slot_.inIndex < m) slot_.inIndex = m;
  // Checked after the lower limit, so M wins if the two limits ever cross.
  if (slot_.inIndex > M) slot_.inIndex = M;
  slot_.outIndex = slot_.inIndex;
  // Follows the change of inNum because the LTE limit can differ per input; the next
  // inputChannelSlider() call uses the new limit.
  refreshState(slot_.inNum);
}

bool SlotDetailEditor::bandwidthShown() const {
  return settingVisible_ && device_.slotAvailableBands.size() > 1;
}

std::string SlotDetailEditor::bandwidthText() const {
  const auto& bands = device_.slotAvailableBands;
  const bool known =
      slot_.bandIndex >= 0 && slot_.bandIndex < static_cast<std::int64_t>(bands.size());
  return "BW: " +
         (known ? std::to_string(bands[static_cast<std::size_t>(slot_.bandIndex)]) : kUnknownText) +
         " " + t().mux();
}

bool SlotDetailEditor::bandwidthUsable() const {
  // A slot that already has a band can always be moved, so the user can get back to a single
  // channel. At index 0 the slider is locked on the DAB channel, on the LTE limit and just below
  // the DAB index. With the DAB index at 10, for example, a band starting at 9 would reach onto
  // it.
  if (slot_.bandIndex != 0) return true;
  return !isDabLabel(table_, slot_.inIndex) && slot_.inIndex != lteIndex_ - slot_.bandIndex &&
         slot_.inIndex != plan_.dab.index - 1;
}

SliderSetting SlotDetailEditor::bandwidthSlider() const {
  if (!bandwidthUsable()) return SliderSetting::fixed(0.0);
  const auto n = static_cast<std::int64_t>(device_.slotAvailableBands.size());
  // Positions are indexes into slotAvailableBands: three widths give 0..2 with 2 divisions. A
  // single width gives 0 divisions, which make() turns into a fixed slider.
  return SliderSetting::make(0.0, real(n - 1), real(slot_.bandIndex), n - 1);
}

void SlotDetailEditor::moveBandwidth(double raw) {
  const SliderSetting s = bandwidthSlider();
  if (!s.enabled) return;
  slot_.bandIndex = wholeNumber(s.snap(raw));
  // The output restarts from the input channel after any width change, including one back to a
  // single channel. A band needs this because its output slider is fixed to the input.
  slot_.outIndex = slot_.inIndex;
}

std::string SlotDetailEditor::inputChannelText() const {
  return slotEditorChannelLine(slot_.inIndex, slot_.bandIndex, table_);
}

SliderSetting SlotDetailEditor::inputChannelSlider() const {
  const double m = Slot::getMinChannels(plan_, inputTypeAt(slot_.inNum), dabSwitch_);
  // A band covers inIndex to inIndex + bandIndex, so its highest start drops as it widens. With an
  // LTE index of 48 and bandIndex 1 the last start is 47; from a lowest channel of 5 that makes 42
  // divisions, one per channel.
  const std::int64_t max = lteIndex_ - slot_.bandIndex;
  const double value = real(slot_.inIndex) < m ? m : real(slot_.inIndex);
  const std::int64_t divisions = lteIndex_ - static_cast<std::int64_t>(m) - slot_.bandIndex;
  return SliderSetting::make(m, real(max), value, divisions);
}

void SlotDetailEditor::moveInputChannel(double raw) {
  const SliderSetting s = inputChannelSlider();
  if (!s.enabled) return;
  std::int64_t v = wholeNumber(s.snap(raw));
  const std::int64_t d = plan_.dab.index;
  const std::int64_t b = slot_.bandIndex;
  // Makes a band jump over the DAB index d in both directions. With d = 10 and b = 1, moving up
  // from 8 lands on 9, whose band would end on 10, so it becomes 11. Moving down from 11 lands on
  // 10 and becomes 8, whose band ends on 9.
  if (b != 0) {
    if (v == d - b) {
      v = v + b + 1;
    } else if (v == d) {
      v = v - b - 1;
    }
  }
  // Matters for a single channel, which the band step above doesn't touch: with no DAB support,
  // index 10 becomes 11 when d is 10.
  if (!device_.supportDAB && v == d) v = d + 1;
  slot_.inIndex = v;
  slot_.outIndex = v;
}

std::string SlotDetailEditor::outputChannelText() const {
  return slotEditorChannelLine(slot_.outIndex, slot_.bandIndex, table_);
}

SliderSetting SlotDetailEditor::outputChannelSlider() const {
  // The order of the tests matters: a DAB input pins the output to the DAB index, then a band pins
  // it to the input channel. Only a single channel outside DAB gets the free range, which runs to
  // the top of the plan and ignores the LTE limit.
  if (isDabLabel(table_, slot_.inIndex)) return SliderSetting::fixed(real(plan_.dab.index));
  if (slot_.bandIndex != 0) return SliderSetting::fixed(real(slot_.inIndex));
  const std::int64_t lower = dabSwitch_ ? plan_.uhf.lower : plan_.vhf.lower;
  const std::int64_t max = plan_.uhf.upper - slot_.bandIndex;
  return SliderSetting::make(real(lower), real(max), real(slot_.outIndex),
                             plan_.uhf.upper - lower - slot_.bandIndex);
}

void SlotDetailEditor::moveOutputChannel(double raw) {
  const SliderSetting s = outputChannelSlider();
  if (!s.enabled) return;
  std::int64_t v = std::llround(s.snap(raw));
  if (v == plan_.dab.index) v = plan_.dab.index + 1;
  slot_.outIndex = v;
}

// Tests the same conditions in the same order as outputChannelSlider(), so the reason given
// matches the cause of the lock. Keep the two in step.
std::string SlotDetailEditor::outputChannelFixedReason() const {
  if (isDabLabel(table_, slot_.inIndex)) return t().output_fixed_dab();
  if (slot_.bandIndex != 0) return t().output_fixed_band();
  return {};
}

double SlotDetailEditor::channelPageStep() const {
  // Starting at 2 sets the lower limit: widths 1, 2 and 4 give 4, while an empty list or a lone 1
  // gives 2.
  std::int64_t widest = 2;
  for (const std::int64_t band : device_.slotAvailableBands) widest = std::max(widest, band);
  return real(widest);
}

std::string SlotDetailEditor::inputName() const {
  const bool known =
      slot_.inNum >= 0 && slot_.inNum < static_cast<std::int64_t>(device_.inputs.size());
  return known ? device_.inputs[static_cast<std::size_t>(slot_.inNum)].name : kUnknownText;
}

// Returns the channel index or, on refusal, nothing with the message in why. For empty text why
// isn't written, so the callers, which start with an empty string, report a refusal without a
// message.
std::optional<std::int64_t> SlotDetailEditor::readEntry(std::string_view text,
                                                        const SliderSetting& slider, bool input,
                                                        std::string& why) const {
  const ChannelReading reading = readChannel(text, plan_, table_);
  switch (reading.status) {
    case ChannelReading::Status::Channel:
      break;
    case ChannelReading::Status::Empty:
      return std::nullopt;
    case ChannelReading::Status::NotAChannel: {
      std::string typed(text);
      while (!typed.empty() && typed.back() == ' ') typed.pop_back();
      while (!typed.empty() && typed.front() == ' ') typed.erase(typed.begin());
      why = typed + ": " + t().channel_not_in_plan() + " " + plan_.name;
      return std::nullopt;
    }
    case ChannelReading::Status::NoChannelAtFrequency:
      why = formatMHz(reading.frequencyMHz) + " MHz: " + t().channel_no_frequency() + " " +
            plan_.name;
      return std::nullopt;
  }
  const std::int64_t v = reading.index;
  const std::int64_t band = slot_.bandIndex;
  std::string name = channelLabel(table_, v);
  // A band is named by its first and last channel, since the typed channel is only its start.
  if (band != 0) name += "<->" + channelLabel(table_, v + band);
  if (reading.byFrequency) name += " (" + formatMHz(reading.frequencyMHz) + " MHz)";
  // Only the output gets this answer for a locked slider. An input entry with a locked slider goes
  // on to the checks below and is refused with a message about the limit.
  if (!input && !slider.enabled) {
    why = name + ": " + outputChannelFixedReason();
    return std::nullopt;
  }
  const auto lowest = static_cast<std::int64_t>(slider.min);
  const auto highest = static_cast<std::int64_t>(slider.max);
  if (slider.enabled && v >= lowest && v <= highest) return v;
  // The printed upper end is the last channel a band can cover, not the last start: with highest
  // 47 and band 1 it names channel 48.
  const std::string range =
      " (" + channelLabel(table_, lowest) + "\u2013" + channelLabel(table_, highest + band) + ")";
  // The LTE limit is blamed only when it lies below the top of the plan and the band would pass
  // it. With an LTE index of 48 and band 1, typing 48 fails because the band would end on 49.
  // Other input refusals name the input and its range.
  if (input && v > highest && lteIndex_ < plan_.uhf.upper && v + band > lteIndex_) {
    why = name + ": " + t().channel_beyond_lte() + " " + lteName_ + " (" +
          channelLabel(table_, lteIndex_) + ")";
  } else if (input) {
    why = name + ": " + t().channel_outside_input() + " " + inputName() + range;
  } else {
    why = name + ": " + t().channel_outside_output() + range;
  }
  return std::nullopt;
}

SlotDetailEditor::EntryResult SlotDetailEditor::enterInputChannel(std::string_view text) {
  std::string why;
  const auto v = readEntry(text, inputChannelSlider(), true, why);
  if (!v) return {false, why};
  // The move can still shift an accepted channel: with the DAB index at 10 and band 1, entering
  // index 9 stores 11.
  moveInputChannel(real(*v));
  return {true, {}};
}

SlotDetailEditor::EntryResult SlotDetailEditor::enterOutputChannel(std::string_view text) {
  std::string why;
  const auto v = readEntry(text, outputChannelSlider(), false, why);
  if (!v) return {false, why};
  moveOutputChannel(real(*v));
  return {true, {}};
}

std::string SlotDetailEditor::overlapWarning() const {
  if (!settingVisible_ || !slot_.enable) return {};
  return slotOverlapsText(slotOverlaps(device_, slot_));
}

// Other device types never show the card. A DSPUSB device whose supportUBflags is false or unset
// gets the blank one, and Shown also requires the slot to have flags.
SlotDetailEditor::AdjustmentCard SlotDetailEditor::adjustmentCard() const {
  if (!settingVisible_ || device_.type != OrvDeviceType::DSPUSB) return AdjustmentCard::Hidden;
  if (!device_.supportUBflags.value_or(false)) return AdjustmentCard::Blank;
  return slot_.flags ? AdjustmentCard::Shown : AdjustmentCard::Hidden;
}

bool SlotDetailEditor::bwAdjShown() const {
  // Shown guarantees that slot_.flags is set, so the test must come first for the access after it
  // to be valid. An adjustment whose min equals its max has nothing to choose and stays hidden.
  return adjustmentCard() == AdjustmentCard::Shown &&
         slot_.flags->bwshift.min != slot_.flags->bwshift.max;
}
std::string SlotDetailEditor::bwAdjText() const {
  return "BW ADJ: " + (slot_.flags ? shiftString(slot_.flags->bwshift) : kUnknownText);
}
SliderSetting SlotDetailEditor::bwAdjSlider() const {
  if (!slot_.flags) return SliderSetting::fixed(0.0);
  const auto& i = slot_.flags->bwshift;
  // With AUTO the slider keeps its range and position but is disabled, so moveBwAdj() leaves the
  // value alone.
  const bool autoFir = entryAt(device_.extras.fir.availables, device_.extras.fir.value) == "AUTO";
  return SliderSetting::make(real(i.min), real(i.max), real(i.value), 2, !autoFir);
}
void SlotDetailEditor::moveBwAdj(double raw) {
  const SliderSetting s = bwAdjSlider();
  if (!s.enabled || !slot_.flags) return;
  slot_.flags->bwshift.value = wholeNumber(s.snap(raw));
}

bool SlotDetailEditor::freqAdjShown() const {
  return adjustmentCard() == AdjustmentCard::Shown &&
         slot_.flags->fshift.min != slot_.flags->fshift.max;
}
std::string SlotDetailEditor::freqAdjText() const {
  if (!slot_.flags) return std::string("FREQ ADJ: ") + kUnknownText;
  const auto& i = slot_.flags->fshift;
  return "FREQ ADJ: " + Slot::getShiftValue(i.min, i.max, i.zero, i.value, 125, "KHz");
}
SliderSetting SlotDetailEditor::freqAdjSlider() const {
  if (!slot_.flags) return SliderSetting::fixed(0.0);
  const auto& i = slot_.flags->fshift;
  return SliderSetting::make(real(i.min), real(i.max), real(i.value), std::nullopt);
}
void SlotDetailEditor::moveFreqAdj(double raw) {
  const SliderSetting s = freqAdjSlider();
  if (!s.enabled || !slot_.flags) return;
  slot_.flags->fshift.value = wholeNumber(s.snap(raw));
}

bool SlotDetailEditor::levAdjShown() const {
  return adjustmentCard() == AdjustmentCard::Shown &&
         slot_.flags->levshift.min != slot_.flags->levshift.max;
}
std::string SlotDetailEditor::levAdjText() const {
  if (!slot_.flags) return std::string("LEV ADJ: ") + kUnknownText;
  const auto& i = slot_.flags->levshift;
  return "LEV ADJ: " + Slot::getShiftValue(i.min, i.max, i.zero, i.value, 1, "dB");
}
SliderSetting SlotDetailEditor::levAdjSlider() const {
  if (!slot_.flags) return SliderSetting::fixed(0.0);
  const auto& i = slot_.flags->levshift;
  return SliderSetting::make(real(i.min), real(i.max), real(i.value), std::nullopt);
}
bool SlotDetailEditor::levAdjWarning() const {
  return slot_.flags && slot_.flags->levshift.value > 7;
}
void SlotDetailEditor::moveLevAdj(double raw) {
  const SliderSetting s = levAdjSlider();
  if (!s.enabled || !slot_.flags) return;
  slot_.flags->levshift.value = wholeNumber(s.snap(raw));
}

// Copies from slotCopy_ and leaves it intact, so CLEAR can be used again after further edits.
void SlotDetailEditor::clear() { slot_ = Slot::from(slotCopy_); }

std::optional<Slot> SlotDetailEditor::close(CloseReason reason) const {
  if (reason == CloseReason::BackArrow) return std::nullopt;
  return slot_;
}

std::optional<std::size_t> slotPositionById(const OrvDeviceDsp& device, std::int64_t id) {
  for (std::size_t i = 0; i < device.slots.size(); ++i) {
    if (device.slots[i].id == id) return i;
  }
  return std::nullopt;
}

bool applySlotResult(OrvDeviceDsp& device, std::size_t position,
                     const std::optional<Slot>& result) {
  if (!result) {
    logError("Slot modifications canceled", kTag);
    return false;
  }
  // A position past the end is refused without a log entry and leaves the device unchanged.
  if (position >= device.slots.size()) return false;
  Slot& slot = device.slots[position];
  slot.bandIndex = result->bandIndex;
  slot.enable = result->enable;
  slot.inIndex = result->inIndex;
  slot.inNum = result->inNum;
  slot.outIndex = result->outIndex;
  // On other devices the model keeps its own flags, even if switching the slot off has reset those
  // in the working copy.
  if (device.type == OrvDeviceType::DSPUSB && device.supportUBflags.value_or(false))
    slot.flags = result->flags;
  // Runs after all values are copied, so that the check sees the slot as edited.
  device.checkSlotsOverlap();
  return true;
}

}  // namespace ixa
