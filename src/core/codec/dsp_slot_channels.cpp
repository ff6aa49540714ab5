// Channel arithmetic of one slot: channel index <-> frequency, start-channel limits and the
// display texts of the fine adjustments.
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "codec/codec_error.h"
#include "models/dsp_sub_models/dsp_slot.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

// Width of the DAB band (MHz); a plan without both band edges cannot say it.
double dabWidthMHz(const Plan& plan) {
  if (plan.dab.values.size() < 2) {
    throw CodecError("plan.dab.values", std::nullopt, std::nullopt,
                     "plan " + plan.name + " needs two DAB band edges, has " +
                         std::to_string(plan.dab.values.size()));
  }
  return plan.dab.values[1] - plan.dab.values[0];
}

// freqStep MHz x 1000 x n, in kHz; absent when it does not fit (no bandwidth can match then).
std::optional<std::int64_t> channelsKHz(std::int64_t freqStep, std::int64_t n) {
  std::int64_t perChannel = 0;
  std::int64_t total = 0;
  if (__builtin_mul_overflow(freqStep, std::int64_t{1000}, &perChannel) ||
      __builtin_mul_overflow(perChannel, n, &total)) {
    return std::nullopt;
  }
  return total;
}

std::optional<std::int64_t> findChannel(const std::vector<LookUpTableElement>& table, double mhz) {
  for (const auto& element : table) {
    if (element.chFreq == mhz) return element.chIndex;
  }
  return std::nullopt;
}

bool inRaster(const _vhfPlan& raster, std::int64_t index) {
  return raster.lower <= index && index <= raster.upper;
}

double rasterFrequency(const _vhfPlan& raster, std::int64_t index) {
  return raster.freqStart + (static_cast<double>(index) - static_cast<double>(raster.lower)) *
                                static_cast<double>(raster.freqStep);
}

}  // namespace

// A multi-channel slot may be stored by the centre of its whole band, half a channel per extra
// channel above its first channel's centre; both readings are tried.
std::optional<std::int64_t> Slot::channelOfFrequency(const Plan& plan,
                                                     const std::vector<LookUpTableElement>& table,
                                                     std::int64_t freqKHz,
                                                     std::int64_t bandwidthKHz,
                                                     const std::vector<std::int64_t>& bands) {
  if (static_cast<double>(bandwidthKHz) == dabWidthMHz(plan) * 1000) return plan.dab.index;
  const double mhz = static_cast<double>(freqKHz) / 1000;
  if (const auto exact = findChannel(table, mhz)) return *exact;
  for (std::size_t j = 0; j < bands.size(); ++j) {
    const auto n = static_cast<std::int64_t>(j) + 1;
    double shift = 0;
    if (channelsKHz(plan.vhf.freqStep, n) == bandwidthKHz) {
      shift = static_cast<double>(plan.vhf.freqStep) / 2 * static_cast<double>(j);
    } else if (channelsKHz(plan.uhf.freqStep, n) == bandwidthKHz) {
      shift = static_cast<double>(plan.uhf.freqStep) / 2 * static_cast<double>(j);
    } else {
      continue;
    }
    if (const auto found = findChannel(table, mhz - shift)) return *found;
  }
  return std::nullopt;
}

double Slot::getFrequencyMHz(const Plan& plan, InputType type, std::int64_t index) {
  // Channel indices are absolute for every input type, UHF included, so a slot encodes the
  // frequency of the channel the editors show and decodes back to that same channel.
  const std::int64_t offset =
      (type == InputType::VHF || type == InputType::VHFUHF) ? plan.vhf.lower : 0;
  std::int64_t a = 0;
  if (__builtin_add_overflow(index, offset, &a)) return 0;
  if (inRaster(plan.vhf, a)) return rasterFrequency(plan.vhf, a);
  if (a == plan.dab.index) return dabWidthMHz(plan);
  if (inRaster(plan.uhf, a)) return rasterFrequency(plan.uhf, a);
  return 0;
}

void Slot::setFreqInputIndex(const Plan& plan, const std::vector<LookUpTableElement>& table,
                             std::int64_t freqKHz, std::int64_t bandwidthKHz,
                             const std::vector<std::int64_t>& bands) {
  inIndex = 0;
  inIndex = channelOfFrequency(plan, table, freqKHz, bandwidthKHz, bands).value_or(0);
}

void Slot::setFreqOutputIndex(const Plan& plan, const std::vector<LookUpTableElement>& table,
                              std::int64_t freqKHz, std::int64_t bandwidthKHz,
                              const std::vector<std::int64_t>& bands) {
  outIndex = 0;
  outIndex = channelOfFrequency(plan, table, freqKHz, bandwidthKHz, bands).value_or(0);
}

double Slot::getMinChannels(const Plan& plan, InputType inputType, bool dabSwitch) {
  switch (inputType) {
    case InputType::VHF:
      return static_cast<double>(plan.vhf.lower);
    case InputType::UHF:
      return static_cast<double>(plan.uhf.lower);
    case InputType::VHFUHF:
      return static_cast<double>(dabSwitch ? plan.uhf.lower : plan.vhf.lower);
    default:
      return 0;
  }
}

double Slot::getMaxChannels(const Plan& plan, InputType inputType) {
  switch (inputType) {
    // The DAB index follows the last VHF channel.
    case InputType::VHF:
      return static_cast<double>(plan.vhf.upper) + 1;
    case InputType::UHF:
    case InputType::VHFUHF:
      return static_cast<double>(plan.uhf.upper);
    default:
      return 0;
  }
}

std::string Slot::getShiftValue(std::int64_t min, std::int64_t max, std::int64_t zero,
                                std::int64_t value, std::int64_t step, std::string_view unit) {
  const std::int64_t v = value < min ? min : (value > max ? max : value);
  std::int64_t distance = 0;
  std::int64_t shown = 0;
  const bool below = v < zero;
  if (__builtin_sub_overflow(below ? zero : v, below ? v : zero, &distance) ||
      __builtin_mul_overflow(distance, step, &shown)) {
    throw std::out_of_range("getShiftValue: the adjustment does not fit a 64-bit number");
  }
  std::string text = std::to_string(shown);  // "0" when v is zero
  if (v != zero) text.insert(text.begin(), v < zero ? '-' : '+');
  text.append(unit.data(), unit.size());
  return text;
}

std::string Slot::getShiftValueString(std::int64_t min, std::int64_t max, std::int64_t value) {
  static const std::array<std::string, 5> names{"NARROW", "NN", "STANDARD/AUTO", "NN", "WIDE"};
  const std::int64_t v = value < min ? min : (value > max ? max : value);
  if (v < 0 || v >= static_cast<std::int64_t>(names.size())) {
    throw std::out_of_range("getShiftValueString: value " + std::to_string(v) + " is not 0 to 4");
  }
  return names[static_cast<std::size_t>(v)];
}

}  // namespace ixa
