// dsptool text KEY [--locale en|fr|it] [--arg TEXT]: one entry of the translation table.
#include <iostream>

#include "command_registry.h"
#include "i18n/strings.h"

namespace {

int runText(const dsptool::Args& args) {
  const std::string& key = args.at(0, "KEY");
  // Comes before the lookups, so that they answer in the chosen language.
  dsptool::selectLocaleOption(args);

  const std::optional<std::string> argument = args.option("--arg");
  // Entries that take an argument are tried first; without --arg they get an empty string.
  if (const auto function = ixa::t().lookupFunction(key)) {
    std::cout << (*function)(argument.value_or("")) << '\n';
    return 0;
  }
  const auto text = ixa::t().lookup(key);
  if (!text) throw dsptool::ToolError("unknown key " + key);
  // An argument for a fixed text is refused, not silently dropped.
  if (argument)
    throw dsptool::ToolError("key " + key + " takes no --arg (only hello and version do)");
  std::cout << *text << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("text", {.usage = "KEY [--locale en|fr|it] [--arg TEXT]",
                         .valueOptions = {"--locale", "--arg"},
                         .run = runText});
