#pragma once
// One channel-filter slot of a DSP device.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/dsp_sub_models/dsp_input.h"
#include "utils/json_helper.h"

namespace ixa {

struct Plan;
struct LookUpTableElement;

struct Slot {
  // One fine adjustment; `zero` is the value that means no adjustment.
  struct _Item {
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t zero = 0;
    std::int64_t value = 0;

    static _Item fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _Item&) const = default;
  };

  // Fine adjustments of a slot, on models with supportUBflags.
  struct _Flags {
    _Item bwshift;   // bandwidth
    _Item fshift;    // frequency, 125 kHz per step
    _Item levshift;  // level, 1 dB per step

    static _Flags fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _Flags&) const = default;
  };

  std::int64_t id = 0;  // shown to the user as id + 1
  bool enable = false;
  std::int64_t inNum = 0;     // id of the input the slot filters
  std::int64_t inIndex = 0;   // channel index of the first input channel
  std::int64_t outIndex = 0;  // channel index of the first output channel
  std::int64_t bandIndex = 0; // the slot spans bandIndex + 1 channels
  std::optional<bool> overlap;  // result of the last overlap check, never an input
  std::optional<_Flags> flags;

  static Slot fromJson(const Json& json);
  // Absent overlap and flags are written as null.
  Json toJson() const;
  // Working copy for the editors: flags copied (absent stays absent), overlap left absent
  // because the next overlap check sets it.
  static Slot from(const Slot& slot);

  // Channel arithmetic (src/core/codec). Channel indices are absolute in the plan: VHF from
  // 0, the DAB index, then UHF.

  // Centre frequency in MHz of channel `index` of `plan` (for the DAB index, the width of the
  // DAB band); 0 for an index outside the plan.
  static double getFrequencyMHz(const Plan& plan, InputType type, std::int64_t index);
  // The channel of `table` (the plan's lookup table) that a slot frequency and bandwidth read
  // from an image (kHz) stand for, or nothing when none matches. `bands` is slotAvailableBands.
  static std::optional<std::int64_t> channelOfFrequency(
      const Plan& plan, const std::vector<LookUpTableElement>& table, std::int64_t freqKHz,
      std::int64_t bandwidthKHz, const std::vector<std::int64_t>& bands);
  // channelOfFrequency into inIndex / outIndex; 0 when no channel matches.
  void setFreqInputIndex(const Plan& plan, const std::vector<LookUpTableElement>& table,
                         std::int64_t freqKHz, std::int64_t bandwidthKHz,
                         const std::vector<std::int64_t>& bands);
  void setFreqOutputIndex(const Plan& plan, const std::vector<LookUpTableElement>& table,
                          std::int64_t freqKHz, std::int64_t bandwidthKHz,
                          const std::vector<std::int64_t>& bands);
  // Lowest / highest start channel for a slot of an input of `inputType`.
  static double getMinChannels(const Plan& plan, InputType inputType, bool dabSwitch);
  static double getMaxChannels(const Plan& plan, InputType inputType);
  // Display of a frequency or level adjustment: "-625KHz", "+7dB", "0dB".
  static std::string getShiftValue(std::int64_t min, std::int64_t max, std::int64_t zero,
                                   std::int64_t value, std::int64_t step, std::string_view unit);
  // Display of a bandwidth adjustment ("NARROW" ... "WIDE"); throws std::out_of_range when the
  // value, limited to [min, max], is not 0 to 4.
  static std::string getShiftValueString(std::int64_t min, std::int64_t max, std::int64_t value);

  bool operator==(const Slot&) const = default;
};

}  // namespace ixa
