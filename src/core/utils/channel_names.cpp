/*
 * Turns typed text into a channel index of one plan. readChannel normalises the text, then tries
 * the readings in a fixed order: explicit MHz unit, the DAB name, a name or bare number from the
 * table, and last a plain frequency. Frequencies go to atFrequency, which picks the nearest raster
 * channel. Nothing is stored between calls, and bad input is reported through the status of the
 * result.
 */
#include "utils/channel_names.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "utils/channel_plans.h"

namespace ixa {
namespace {

std::string upperTrimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i)
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
  return out;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The number after the letters of a channel name ("E34" -> 34).
std::optional<std::int64_t> numberOf(std::string_view name) {
  std::size_t i = 0;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
  const std::string_view digits = name.substr(i);
  // A name without digits ("DAB") or with anything after them has no number.
  if (!allDigits(digits)) return std::nullopt;
  std::int64_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // A number too large for 64 bits is reported by from_chars and counts as no number.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// "474", "474.5", "177,5" (a decimal comma as French and Italian write it); nothing else.
std::optional<double> frequencyOf(std::string text) {
  if (text.empty()) return std::nullopt;
  int points = 0;
  for (char& c : text) {
    if (c == ',') c = '.';
    if (c == '.') {
      ++points;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
  }
  // Refuses "1.2.3", ".5" and "474.".
  if (points > 1 || text.front() == '.' || text.back() == '.') return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

ChannelReading atFrequency(double mhz, const Plan& plan,
                           const std::vector<LookUpTableElement>& table) {
  ChannelReading reading{.status = ChannelReading::Status::NoChannelAtFrequency,
                         .byFrequency = true,
                         .frequencyMHz = mhz};
  // Holds a meaningful distance only once the status is Channel, which is why the comparison below
  // tests the status first.
  double best = 0.0;
  for (const LookUpTableElement& entry : table) {
    // The DAB entry's chFreq is half its bandwidth, not a centre frequency, so a distance to it
    // would mean nothing.
    if (entry.chIndex == plan.dab.index) continue;
    const auto step =
        static_cast<double>(entry.chIndex < plan.dab.index ? plan.vhf.freqStep : plan.uhf.freqStep);
    const double distance = std::fabs(mhz - entry.chFreq);
    // With centres 474 and 482 and a step of 8, 479 is 5 away from the first and skipped, then 3
    // away from the second and taken. 478 is 4 from both, and the earlier entry stays.
    if (distance > step / 2.0) continue;
    if (reading.status == ChannelReading::Status::Channel && distance >= best) continue;
    reading.status = ChannelReading::Status::Channel;
    reading.index = entry.chIndex;
    best = distance;
  }
  return reading;
}

}  // namespace

ChannelReading readChannel(std::string_view typed, const Plan& plan,
                           const std::vector<LookUpTableElement>& table) {
  std::string text = upperTrimmed(typed);
  if (text.empty()) return {};
  const ChannelReading notAChannel{.status = ChannelReading::Status::NotAChannel};

  // An explicit unit makes it a frequency whatever the number.
  if (text.size() > 3 && text.ends_with("MHZ")) {
    // Trimmed again because "177,5 MHZ" leaves a blank behind the number.
    text = upperTrimmed(std::string_view(text).substr(0, text.size() - 3));
    const auto mhz = frequencyOf(text);
    return mhz ? atFrequency(*mhz, plan, table) : notAChannel;
  }
  if (text == "DAB") return {.status = ChannelReading::Status::Channel, .index = plan.dab.index};
  // A name: the plan's letters and a number ("E5" and "E05" are the same channel); a bare
  // number: the channel of that number when the plan has one.
  const std::size_t letters = text.find_first_of("0123456789");
  // When this has a value the text contains digits, so `letters` is a real position; 0 means a
  // bare number.
  const auto number = numberOf(text);
  if (number) {
    const std::string typedPrefix = text.substr(0, letters);
    for (const LookUpTableElement& entry : table) {
      if (entry.chIndex == plan.dab.index || numberOf(entry.chName) != number) continue;
      const std::string prefix =
          upperTrimmed(entry.chName.substr(0, entry.chName.find_first_of("0123456789")));
      // A bare number takes the first entry in table order, so a VHF channel wins over a UHF
      // channel of the same number.
      if (letters == 0 || prefix == typedPrefix)
        return {.status = ChannelReading::Status::Channel, .index = entry.chIndex};
    }
    if (letters > 0) return notAChannel;
  }
  // Reached by "474" when the plan has no channel 474, and by "474.5", which numberOf rejects
  // because of the point.
  const auto mhz = frequencyOf(text);
  return mhz ? atFrequency(*mhz, plan, table) : notAChannel;
}

}  // namespace ixa
