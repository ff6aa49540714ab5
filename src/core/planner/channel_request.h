#pragma once
// What the installer asks the filter planner for: per input, the channels it brings in and,
// optionally, the output channel each one leaves on.
//
// Text form, one line per input: "INPUT=CHANNELS".
// - INPUT is an input's name as its panel shows it ("VHF", "VHF/UHF", "UHF 1", "DAB"); case and
//   spaces do not matter ("uhf1" is "UHF 1"). Only supported inputs that take filters, and the
//   input carrying a DAB switch, are accepted. The line "DAB" alone asks for DAB on whichever
//   input carries it.
// - CHANNELS are items separated by commas, semicolons or spaces. An item is a channel of the
//   current plan: its label ("E21", "R21"), its number ("21", "5" for E05) or "DAB"; a range
//   "21-24" (every channel between, the DAB position left out); or a conversion "34>40" (input
//   channel 34 leaves on 40) or "34-35>40" (the run keeps its width: 34 on 40, 35 on 41).
//   Spaces around "-" and ">" are allowed; letters may be in either case.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ixa {

struct LookUpTableElement;
struct OrvDeviceDsp;
struct Plan;

// The channels of one plan by name: its lookup table (built once) and the DAB position.
class PlanChannels {
 public:
  explicit PlanChannels(const Plan& plan);

  const Plan& plan() const { return *plan_; }
  const std::vector<LookUpTableElement>& table() const { return table_; }
  std::int64_t dab() const;
  // The label of channel `index` ("E21", "DAB"), or "#index" outside the plan.
  std::string label(std::int64_t index) const;
  // The channel a token names: a label in either case, with or without leading zeros ("e5" is
  // E05), a bare number when one label has it, or "DAB". Absent when none or several match.
  std::optional<std::int64_t> find(std::string_view token) const;
  // "E05 to E69, DAB" style description of the plan's channels, for error messages.
  std::string rangeText() const;

 private:
  const Plan* plan_;
  std::vector<LookUpTableElement> table_;
};

// A request the planner cannot read (unknown input, not a channel of the plan, bad syntax). The
// message says what and where, ready to show beside the line it came from.
struct RequestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One wanted channel: channel indices of the current plan; `out` equals `in` unless converted.
struct WantedChannel {
  std::int64_t in = 0;
  std::int64_t out = 0;

  bool converted() const { return in != out; }
  auto operator<=>(const WantedChannel&) const = default;
};

struct InputWant {
  std::int64_t input = 0;  // the input's id (its position)
  std::vector<WantedChannel> channels;

  bool operator==(const InputWant&) const = default;
};

// Inputs in the device's order, each at most once; channels sorted, each once.
struct ChannelRequest {
  std::vector<InputWant> inputs;

  // Adds `channels` to the want of `input`, keeping the order and uniqueness above.
  void add(std::int64_t input, const std::vector<WantedChannel>& channels);
  std::size_t channelCount() const;
  bool operator==(const ChannelRequest&) const = default;
};

// The input that DAB comes in on: the input with a supported DAB switch, else the first
// supported VHF or VHF/UHF input; absent when the device has neither.
std::optional<std::int64_t> dabCarrierInput(const OrvDeviceDsp& device);

// The id of the input named `name` (case and spaces ignored) among the inputs a request may
// name; RequestError listing those names otherwise.
std::int64_t findRequestInput(const OrvDeviceDsp& device, std::string_view name);

// The wanted channels of one CHANNELS text. Throws RequestError, worded in the current language
// (the planning page shows it under the line typed).
std::vector<WantedChannel> parseChannelList(std::string_view text, const PlanChannels& channels);

// Where the channel being typed at the end of a CHANNELS text begins: after the last item
// separator (comma, semicolon, space), the "-" of a range or the ">" of a conversion, blanks
// skipped. The typing help completes the text from there.
std::size_t typedChannelStart(std::string_view text);

// A CHANNELS text with the channel `label` added: as a new item after a complete one, or as the
// missing end of an open range or conversion ("21-" + "24" is "21-24").
std::string withChannelAdded(std::string_view text, std::string_view label);

// One "INPUT=CHANNELS" line (or "DAB") added to `request`. Throws RequestError.
void addWantLine(ChannelRequest& request, std::string_view line, const OrvDeviceDsp& device,
                 const PlanChannels& channels);

// All lines; the first unreadable one throws.
ChannelRequest parseRequest(const std::vector<std::string>& lines, const OrvDeviceDsp& device,
                            const PlanChannels& channels);

}  // namespace ixa
