#pragma once
// Display texts of the device editor's panels and detail editors, shared by the widgets and
// dsptool. Every function is total: a value the description does not foresee (a position outside
// its list, a zero maximum) gives "?" or an empty bar, never an exception.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/dsp_sub_models/dsp_extras.h"
#include "models/dsp_sub_models/dsp_input.h"
#include "models/dsp_sub_models/dsp_output.h"
#include "utils/channel_plans.h"

namespace ixa {

// Shown wherever a value cannot be displayed.
inline constexpr const char* kUnknownText = "?";

// A frequency or bandwidth in MHz: the shortest decimal that reads back as the same number,
// with at least one digit after the point ("474.0", "177.5", "8.0").
std::string formatMHz(double mhz);

// A hardware or firmware release: its first two decimal digits with a point between them
// (23 -> "2.3", 123 -> "1.2"); "?" for 0, for a negative value and for one digit only.
std::string formatRelease(std::int64_t release);

// "ON" / "OFF".
std::string onOffText(bool on);

// The entry at `position` of `list`, or "?" outside it.
std::string entryAt(const std::vector<std::string>& list, std::int64_t position);

// Filled part of a horizontal bar: value / max clamped to 0..1, or 1 minus that when
// `inverted`; an empty bar (0) when max is 0.
double barFraction(std::int64_t value, std::int64_t max, bool inverted);

// Input attenuation, by type: "OFF"/"ON"/"?", "-5dB", "+25dB", "100dBuV", "HIGH"/"MID"/"OFF".
std::string GetVisualValue(const Input::_Attenuation& att);
// Input threshold: "55dBuV".
std::string GetVisualValue(const Input::_Threshold& thres);
// Label of an input attenuation: "ATTEN: ", "LEVEL: " or "AMPLI: " (never translated).
std::string attLabel(InputAttenuationType type);
// Bar of an input attenuation: value/max for ATTEN, 1 - value/max for the gain-like types.
double barFraction(const Input::_Attenuation& att);

// Output attenuation header in the current language: "LEVEL: ", "ATTEN: ", "AMP: ".
std::string GetHeader(const Output::_Attenuation& att);
// Output attenuation: "OFF"/"ON"/"?", "-5dB" (no floor), "+25dB", "100dBuV".
std::string GetVisualValue(const Output::_Attenuation& att);
// Slope and VHF attenuation: "-4dB".
std::string GetVisualValue(const Output::_SteppedValue& value);
// Bar of an output attenuation: value/max for ATTEN, 1 - value/max for AMPLIF and LEVEL.
double barFraction(const Output::_Attenuation& att);

// Remote supply: the voltage at `value` followed by "V" ("12V"), or "?".
std::string GetVisualValue(const Extras::_remoteDC& remoteDC);

// Label of channel position `index` of a lookup table ("E21", "DAB"), or "?" outside it.
std::string channelLabel(const std::vector<LookUpTableElement>& table, std::int64_t index);
// Frequency in MHz of channel position `index`, or nothing outside the table.
std::optional<double> channelFreq(const std::vector<LookUpTableElement>& table, std::int64_t index);

}  // namespace ixa
