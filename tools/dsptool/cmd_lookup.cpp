// dsptool lookup [PLAN]: the lookup table of one channel plan, one "chIndex chName chFreq" line per
// channel.
#include <charconv>
#include <iostream>

#include "command_registry.h"
#include "utils/channel_plans.h"

namespace {

std::int64_t parsePlanNumber(const std::string& text) {
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw dsptool::ToolError("PLAN must be a whole number, got " + text);
  }
  return n;
}

// Shortest text that reads back as the same value, with ".0" on whole numbers (474.0, 177.5).
std::string formatMHz(double mhz) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mhz);
  std::string text(buf, ec == std::errc() ? end : buf);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

int runLookup(const dsptool::Args& args) {
  const std::int64_t n = args.positional().empty() ? 0 : parsePlanNumber(args.positional()[0]);
  const auto plans = ixa::Channel_Plans::getFromJsonAsset();
  // The device screens fall back to the first plan for an unknown number; a number asked for
  // here by name is a mistake to report, not to answer with another plan.
  const auto count = static_cast<std::int64_t>(plans.plans.size());
  if (n < 0 || n >= count) {
    throw dsptool::ToolError("PLAN " + std::to_string(n) + " is out of range (0.." +
                             std::to_string(count - 1) + ")");
  }
  for (const auto& e : plans.getPlan(n).buildLookUpTable()) {
    std::cout << e.chIndex << ' ' << e.chName << ' ' << formatMHz(e.chFreq) << '\n';
  }
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("lookup", {.usage = "[PLAN]", .valueOptions = {}, .run = runLookup});
