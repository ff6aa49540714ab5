#pragma once
// Reading a channel the way an installer types it, against one channel plan: a channel name of
// the plan ("E34", "r21", "DAB"), its number alone ("34"), or a frequency in MHz ("474",
// "474.0", "177,5 MHz"). A bare whole number is a channel number when the plan has a channel of
// that number, otherwise a frequency. A frequency names the channel whose raster slot holds it
// (centre +- half the raster step); the DAB band is reached by its name only.
#include <cstdint>
#include <string_view>
#include <vector>

namespace ixa {

struct Plan;
struct LookUpTableElement;

struct ChannelReading {
  enum class Status {
    Channel,               // `index` is the channel named
    Empty,                 // nothing but blanks was typed
    NotAChannel,           // neither a channel of the plan nor a frequency
    NoChannelAtFrequency,  // a frequency outside every channel of the plan
  };
  Status status = Status::Empty;
  std::int64_t index = 0;     // channel index in the plan (Channel only)
  bool byFrequency = false;   // the text was read as a frequency
  double frequencyMHz = 0.0;  // the frequency read (byFrequency only)

  bool operator==(const ChannelReading&) const = default;
};

// `table` is plan.buildLookUpTable().
ChannelReading readChannel(std::string_view text, const Plan& plan,
                           const std::vector<LookUpTableElement>& table);

}  // namespace ixa
