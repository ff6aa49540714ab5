/*
 * Turns typed request lines into channel indices grouped by input, and helps an entry field extend
 * such text. A line is split at its equals sign; the left part is matched to a device input, the
 * right part to channels through a table built from the plan. The result is merged into a request
 * that stays sorted and free of duplicates. Unreadable text ends the work with a RequestError.
 * Whether an input can really receive a channel is not decided here.
 */
#include "planner/channel_request.h"

#include <algorithm>
#include <cctype>

#include "i18n/strings.h"
#include "i18n/text_args.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Lower case without spaces: the form input names are compared in.
std::string nameKey(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// A label split into its letters and its number ("E05" -> "E", 5); absent when the text is not
// letters followed by 1 to 3 digits.
struct LabelParts {
  std::string letters;
  int number = 0;
};

std::optional<LabelParts> splitLabel(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
  // For "E05" the scan stops at 1 and leaves "05", giving "E" and 5; "21" gives empty letters,
  // which PlanChannels::find takes as matching whichever raster. The limit of 3 digits also keeps
  // the number far from overflow.
  const std::string_view digits = text.substr(i);
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int number = 0;
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return LabelParts{upper(text.substr(0, i)), number};
}

// The inputs a request may name: supported, and either taking filters or carrying DAB's switch.
bool requestable(const Input& input) {
  if (!input.support) return false;
  // The switch is tested before the type, so a BAND input is accepted when it carries the DAB
  // switch.
  if (input.switchdab && input.switchdab->support) return true;
  return input.type != InputType::BAND;
}

}  // namespace

// Only a pointer to the plan is kept, so the plan must outlive this object, while the table is
// built here and does not follow later changes to the plan.
PlanChannels::PlanChannels(const Plan& plan) : plan_(&plan), table_(plan.buildLookUpTable()) {}

std::int64_t PlanChannels::dab() const { return plan_->dab.index; }

std::string PlanChannels::label(std::int64_t index) const {
  // The table is read by position, which relies on element i describing channel i.
  if (index < 0 || index >= static_cast<std::int64_t>(table_.size()))
    return "#" + std::to_string(index);
  return table_[static_cast<std::size_t>(index)].chName;
}

std::optional<std::int64_t> PlanChannels::find(std::string_view token) const {
  if (upper(token) == "DAB") return dab();
  const auto wanted = splitLabel(token);
  if (!wanted) return std::nullopt;
  std::optional<std::int64_t> found;
  for (const LookUpTableElement& e : table_) {
    // The DAB position is found by its name alone, so its table entry cannot make a bare number
    // ambiguous.
    if (e.chIndex == dab()) continue;
    const auto parts = splitLabel(e.chName);
    if (!parts || parts->number != wanted->number) continue;
    if (!wanted->letters.empty() && wanted->letters != parts->letters) continue;
    if (found) return std::nullopt;  // a bare number two rasters share
    found = e.chIndex;
  }
  return found;
}

std::string PlanChannels::rangeText() const {
  const _vhfPlan& v = plan_->vhf;
  const _uhfPlan& u = plan_->uhf;
  return label(v.lower) + "-" + label(v.upper) + ", DAB, " + label(u.lower) + "-" + label(u.upper);
}

void ChannelRequest::add(std::int64_t input, const std::vector<WantedChannel>& channels) {
  // Finds the first entry whose id is not smaller: either the input's own entry or the place where
  // a new one keeps the ids ascending.
  auto it = std::find_if(inputs.begin(), inputs.end(),
                         [input](const InputWant& w) { return w.input >= input; });
  if (it == inputs.end() || it->input != input) it = inputs.insert(it, InputWant{input, {}});
  std::vector<WantedChannel>& list = it->channels;
  list.insert(list.end(), channels.begin(), channels.end());
  // std::unique removes only neighbouring duplicates, so the sort has to come first. Pairs are
  // compared whole: 34>40 and 34>41 both stay.
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

std::size_t ChannelRequest::channelCount() const {
  std::size_t n = 0;
  for (const InputWant& w : inputs) n += w.channels.size();
  return n;
}

std::optional<std::int64_t> dabCarrierInput(const OrvDeviceDsp& device) {
  // All inputs are searched for a switch before types are considered, so a switch on a later input
  // wins over an earlier VHF input.
  for (const Input& input : device.inputs) {
    if (input.support && input.switchdab && input.switchdab->support) return input.id;
  }
  for (const Input& input : device.inputs) {
    if (input.support && (input.type == InputType::VHF || input.type == InputType::VHFUHF))
      return input.id;
  }
  return std::nullopt;
}

std::int64_t findRequestInput(const OrvDeviceDsp& device, std::string_view name) {
  const std::string key = nameKey(name);
  std::string names;
  for (const Input& input : device.inputs) {
    if (!requestable(input)) continue;
    if (nameKey(input.name) == key) return input.id;
    names += (names.empty() ? "" : ", ") + input.name;
  }
  // Reached only when no requestable input matched, so a supported input found here exists but
  // takes no filters, and the message can say so.
  for (const Input& input : device.inputs) {
    if (input.support && nameKey(input.name) == key)
      throw RequestError("input " + input.name + " takes no channel filters");
  }
  throw RequestError("no input \"" + std::string(trim(name)) + "\" (inputs: " + names + ")");
}

// Blanks are first resolved into joins or commas, the text is then cut at commas, and each item
// becomes one or more in/out pairs. The pairs come in typed order, possibly repeated;
// ChannelRequest::add sorts them and removes repeats. Blank text gives an empty list.
std::vector<WantedChannel> parseChannelList(std::string_view text, const PlanChannels& channels) {
  // Spaces around "-" and ">" belong to the item; other spaces, commas and semicolons part items.
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      std::size_t next = i;
      while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
      // "21 - 24, 34 > 40" becomes "21-24,,34>40"; the doubled comma is harmless because empty
      // items are skipped below.
      const bool nextJoins = next < text.size() && (text[next] == '-' || text[next] == '>');
      const bool prevJoins = !joined.empty() && (joined.back() == '-' || joined.back() == '>');
      if (!nextJoins && !prevJoins) joined += ',';
      // The loop's own increment then lands on the first character after the blanks.
      i = next - 1;
    } else {
      joined += c == ';' ? ',' : c;
    }
  }

  const auto channel = [&](std::string_view token, std::string_view item) {
    if (token.empty()) throw RequestError(withArgs(t().plan_channel_missing(), {item}));
    const auto index = channels.find(token);
    if (!index) {
      throw RequestError(
          withArgs(t().plan_not_a_channel(), {token, channels.plan().name, channels.rangeText()}));
    }
    return *index;
  };
  // The channels of "A" or "A-B" in order, the DAB position left out of ranges.
  const auto run = [&](std::string_view part, std::string_view item) {
    const std::size_t dash = part.find('-');
    const std::int64_t first = channel(part.substr(0, dash), item);
    if (dash == std::string_view::npos) return std::vector<std::int64_t>{first};
    // Only the first dash splits, so "21-22-23" looks up "22-23" and is refused as no channel,
    // while "21-" is reported as a missing one.
    const std::int64_t last = channel(part.substr(dash + 1), item);
    if (last < first) {
      throw RequestError(withArgs(t().plan_range_backwards(), {item}));
    }
    std::vector<std::int64_t> all;
    for (std::int64_t c = first; c <= last; ++c) {
      // The second condition keeps "DAB-DAB", where the position was named outright and not merely
      // crossed.
      if (c != channels.dab() || first == last) all.push_back(c);
    }
    return all;
  };

  std::vector<WantedChannel> wanted;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find(',', start);
    if (end == std::string::npos) end = joined.size();
    const std::string_view item = std::string_view(joined).substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const std::size_t arrow = item.find('>');
    if (arrow == std::string_view::npos) {
      for (const std::int64_t c : run(item, item)) wanted.push_back({c, c});
      continue;
    }
    if (item.find('>', arrow + 1) != std::string_view::npos)
      throw RequestError(withArgs(t().plan_one_conversion(), {item}));
    const auto from = run(item.substr(0, arrow), item);
    const auto to = run(item.substr(arrow + 1), item);
    // A single output channel serves a run of whatever length; an output run must list as many
    // channels as the input run, as in 34-35>40-41.
    if (to.size() != 1 && to.size() != from.size()) {
      throw RequestError(withArgs(t().plan_output_run_width(), {item}));
    }
    // A run keeps its width: each channel moves by the distance from the run's first channel.
    for (const std::int64_t c : from) wanted.push_back({c, to.front() + (c - from.front())});
  }
  return wanted;
}

std::size_t typedChannelStart(std::string_view text) {
  // For "21-24, 3" the last separator is the blank at 6, so the result is 7. Text ending in a
  // separator gives its full length, meaning nothing is typed yet.
  const std::size_t separator = text.find_last_of(",; \t->");
  std::size_t start = separator == std::string_view::npos ? 0 : separator + 1;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return start;
}

std::string withChannelAdded(std::string_view text, std::string_view label) {
  const std::string_view kept = trim(text);
  if (kept.empty()) return std::string(label);
  // The last character alone decides, so a half-typed channel counts as complete: "2" with "E21"
  // added gives "2, E21".
  const char last = kept.back();
  if (last == '-' || last == '>') return std::string(kept) + std::string(label);
  if (last == ',' || last == ';') return std::string(kept) + " " + std::string(label);
  return std::string(kept) + ", " + std::string(label);
}

void addWantLine(ChannelRequest& request, std::string_view line, const OrvDeviceDsp& device,
                 const PlanChannels& channels) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    if (upper(trim(line)) == "DAB") {
      const auto carrier = dabCarrierInput(device);
      if (!carrier) throw RequestError(device.name + " has no input that carries DAB");
      request.add(*carrier, {{channels.dab(), channels.dab()}});
      return;
    }
    throw RequestError("\"" + std::string(trim(line)) + "\": expected INPUT=CHANNELS");
  }
  // The input is resolved before the channels, so an unknown input is reported first. Both steps
  // can throw before add() runs, which leaves `request` as it was.
  const std::int64_t input = findRequestInput(device, line.substr(0, eq));
  request.add(input, parseChannelList(line.substr(eq + 1), channels));
}

ChannelRequest parseRequest(const std::vector<std::string>& lines, const OrvDeviceDsp& device,
                            const PlanChannels& channels) {
  ChannelRequest request;
  // Several lines may name the same input, since add() merges them. A blank line is not skipped:
  // it has no equals sign and throws.
  for (const std::string& line : lines) addWantLine(request, line, device, channels);
  return request;
}

}  // namespace ixa
