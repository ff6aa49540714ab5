// dsptool diff ID A B [--flavour ixausb|dummy] [--locale en|fr|it]: the differences between two
// saved configuration files of model ID, one line each ("A's text → B's text"), in the words of
// the device editor. Both files are loaded as the LOAD button loads them. Exits 0 when the
// configurations are the same, 1 when they differ, 2 on an error, like diff(1).
#include <iostream>
#include <memory>

#include "command_registry.h"
#include "config_file_load.h"
#include "diff/config_diff.h"
#include "i18n/strings.h"
#include "image_arg.h"
#include "utils/channel_plans.h"

namespace {

int runDiff(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const std::string& fileA = args.at(1, "A");
  const std::string& fileB = args.at(2, "B");
  dsptool::selectFlavourOption(args);
  dsptool::selectLocaleOption(args);

  // Two files: a refusal names the one it is about.
  const auto load = [id](const std::string& file) {
    try {
      return dsptool::loadConfigFile(id, file);
    } catch (const dsptool::ToolError& e) {
      throw dsptool::ToolError(file + ": " + e.what());
    }
  };
  const dsptool::LoadedConfig a = load(fileA);
  const dsptool::LoadedConfig b = load(fileB);
  dsptool::warnIfOutOfRange(a.outOfRange, fileA);
  dsptool::warnIfOutOfRange(b.outOfRange, fileB);
  const auto plans =
      std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset());
  const std::vector<std::string> lines =
      ixa::differenceLines(ixa::configDifferences(a.device, b.device, plans));
  for (const std::string& line : lines) std::cout << line << '\n';
  return lines.empty() ? 0 : 1;
}

}  // namespace

DSPTOOL_COMMAND("diff", {.usage = "ID A B [--flavour ixausb|dummy] [--locale en|fr|it]",
                         .valueOptions = {"--flavour", "--locale"},
                         .run = runDiff,
                         .failureStatus = 2});
