/*
 * Formats model values as the short texts and bar lengths shown by the editor. The functions keep
 * no state between calls, and each checks its range before it indexes a list. Stored attenuation
 * values are steps, not decibels: the type decides whether they count up from the floor or down
 * from the top, and the bars follow the same direction.
 */
#include "editor/dsp_widgets_texts.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "i18n/strings.h"

namespace ixa {

std::string formatMHz(double mhz) {
  std::array<char, 64> buf{};
  // Without a precision, to_chars writes the shortest exact form, so 474.0 comes out as "474" and
  // needs its ".0" added below.
  const auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), mhz, std::chars_format::fixed);
  // Fails when the digits do not fit the buffer, as for 1e80.
  if (ec != std::errc()) return kUnknownText;
  std::string text(buf.data(), end);
  // The letters n and i catch "nan" and "inf", which must not get a ".0".
  if (text.find('.') == std::string::npos && text.find_first_of("ni") == std::string::npos)
    text += ".0";
  return text;
}

std::string formatRelease(std::int64_t release) {
  if (release < 10) return kUnknownText;
  const std::string digits = std::to_string(release);
  return std::string{digits[0], '.', digits[1]};
}

std::string onOffText(bool on) { return on ? "ON" : "OFF"; }

std::string entryAt(const std::vector<std::string>& list, std::int64_t position) {
  if (position < 0 || position >= static_cast<std::int64_t>(list.size())) return kUnknownText;
  return list[static_cast<std::size_t>(position)];
}

double barFraction(std::int64_t value, std::int64_t max, bool inverted) {
  // Returns before the inversion, so an inverted bar is empty as well, not full.
  if (max == 0) return 0.0;
  double f = static_cast<double>(value) / static_cast<double>(max);
  if (inverted) f = 1.0 - f;
  // Clamped after the inversion: value 25 of max 20 gives 1.25, inverted -0.25, and so 0.
  return std::clamp(f, 0.0, 1.0);
}

namespace {

std::string onOffAt(std::int64_t v, std::int64_t min, std::int64_t max) {
  // max is tested first, so a setting whose min equals its max reads "OFF".
  if (v == max) return "OFF";
  if (v == min) return "ON";
  return kUnknownText;
}

}  // namespace

std::string GetVisualValue(const Input::_Attenuation& att) {
  const std::int64_t v = att.value;
  switch (att.type) {
    case InputAttenuationType::ONOFF:
      return onOffAt(v, att.min, att.max);
    case InputAttenuationType::ATTEN:
      return "-" + std::to_string(att.floor + v) + "dB";
    case InputAttenuationType::AMPLIF:
      // The stored value counts down from the strongest setting: with floor 10 and max 20, value 5
      // gives "+25dB" and value 0 gives "+30dB".
      return "+" + std::to_string(att.floor + att.max - v) + "dB";
    case InputAttenuationType::LEVEL:
      return std::to_string(att.floor + att.max - v) + "dBuV";
    case InputAttenuationType::VALUES4: {
      static const std::vector<std::string> kSteps{"HIGH", "MID", "OFF"};
      // The floor shifts the start of the list: floor 1 and value 0 give "MID".
      return entryAt(kSteps, att.floor + v);
    }
  }
  return kUnknownText;
}

std::string GetVisualValue(const Input::_Threshold& thres) {
  return std::to_string(thres.value) + "dBuV";
}

std::string attLabel(InputAttenuationType type) {
  switch (type) {
    case InputAttenuationType::ATTEN:
      return "ATTEN: ";
    case InputAttenuationType::LEVEL:
      return "LEVEL: ";
    default:
      return "AMPLI: ";
  }
}

double barFraction(const Input::_Attenuation& att) {
  // Every type except ATTEN is inverted, ONOFF and VALUES4 included, so value 0 draws a full bar
  // when max is above 0.
  return barFraction(att.value, att.max, att.type != InputAttenuationType::ATTEN);
}

std::string GetHeader(const Output::_Attenuation& att) {
  switch (att.type) {
    case OutputAttenuationType::LEVEL:
      return t().level() + ": ";
    case OutputAttenuationType::ATTEN:
      return t().atten() + ": ";
    default:
      return t().ampli() + ": ";
  }
}

std::string GetVisualValue(const Output::_Attenuation& att) {
  const std::int64_t v = att.value;
  switch (att.type) {
    case OutputAttenuationType::ONOFF:
      return onOffAt(v, att.min, att.max);
    case OutputAttenuationType::ATTEN:
      return "-" + std::to_string(v) + "dB";
    case OutputAttenuationType::AMPLIF:
      return "+" + std::to_string(att.floor + att.max - v) + "dB";
    case OutputAttenuationType::LEVEL:
      return std::to_string(att.floor + att.max - v) + "dBuV";
  }
  return kUnknownText;
}

std::string GetVisualValue(const Output::_SteppedValue& value) {
  return "-" + std::to_string(value.value) + "dB";
}

double barFraction(const Output::_Attenuation& att) {
  return barFraction(att.value, att.max, att.type != OutputAttenuationType::ATTEN);
}

std::string GetVisualValue(const Extras::_remoteDC& remoteDC) {
  // `value` is a position in the voltage list: with {0, 12, 18}, value 1 gives "12V".
  if (remoteDC.value < 0 || remoteDC.value >= static_cast<std::int64_t>(remoteDC.availables.size()))
    return kUnknownText;
  return std::to_string(remoteDC.availables[static_cast<std::size_t>(remoteDC.value)]) + "V";
}

std::string channelLabel(const std::vector<LookUpTableElement>& table, std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(table.size())) return kUnknownText;
  return table[static_cast<std::size_t>(index)].chName;
}

std::optional<double> channelFreq(const std::vector<LookUpTableElement>& table,
                                  std::int64_t index) {
  // The empty result lets a caller tell a missing channel from a real frequency.
  if (index < 0 || index >= static_cast<std::int64_t>(table.size())) return std::nullopt;
  return table[static_cast<std::size_t>(index)].chFreq;
}

}  // namespace ixa
