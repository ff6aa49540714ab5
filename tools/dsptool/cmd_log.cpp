// dsptool log LEVEL TAG MESSAGE: one log line through the log console, on standard output.
#include <iostream>

#include "command_registry.h"
#include "utils/debug_console.h"

namespace {

int runLog(const dsptool::Args& args) {
  const std::string& level = args.at(0, "LEVEL");
  const std::string& tag = args.at(1, "TAG");
  // MESSAGE is optional: with only LEVEL and TAG given, the size is 2 and an empty message is
  // logged.
  const std::string message = args.positional().size() > 2 ? args.positional()[2] : std::string();
  ixa::LogLevel parsed{};
  // Names match exactly, so "Error" is refused, and this happens before the sink is replaced or a
  // line logged.
  if (level == "error") parsed = ixa::LogLevel::Error;
  else if (level == "success") parsed = ixa::LogLevel::Success;
  else if (level == "info") parsed = ixa::LogLevel::Info;
  else if (level == "warning") parsed = ixa::LogLevel::Warning;
  else if (level == "newlib") parsed = ixa::LogLevel::NewLib;
  else throw dsptool::ToolError("unknown level " + level + " (error, success, info, warning, newlib)");
  // Set before the log call below so that its line reaches standard output. The lambda captures
  // nothing, so it can outlive this function.
  ixa::setLogSink([](ixa::LogLevel, const std::string& line) { std::cout << line << '\n'; });
  // A new level needs a case here as well as a name in the chain above.
  switch (parsed) {
    case ixa::LogLevel::Error: ixa::logError(message, tag); break;
    case ixa::LogLevel::Success: ixa::logSuccess(message, tag); break;
    case ixa::LogLevel::Info: ixa::logInfo(message, tag); break;
    case ixa::LogLevel::Warning: ixa::logWarning(message, tag); break;
    case ixa::LogLevel::NewLib: ixa::logNewLib(message, tag); break;
  }
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("log", {.usage = "LEVEL TAG MESSAGE", .valueOptions = {}, .run = runLog});
