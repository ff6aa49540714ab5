// dsptool file-load ID FILE [--flavour ixausb|dummy]: loads a saved configuration file into
// model ID headless, the way the device manager screen does (the description, then the file
// behind its filler header, then the decoding), and prints the decoded model's JSON with its
// passwords masked; or the reason it could not. Standard output carries only the JSON (so that
// it parses); the buffer length is a log line on standard error.
#include <iostream>

#include "command_registry.h"
#include "config_file_load.h"
#include "image_arg.h"
#include "utils/debug_console.h"

namespace {

int runFileLoad(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const std::string& file = args.at(1, "FILE");
  dsptool::selectFlavourOption(args);

  const dsptool::LoadedConfig loaded = dsptool::loadConfigFile(id, file);
  dsptool::warnIfOutOfRange(loaded.outOfRange, file);
  ixa::Json json = loaded.device.toJson();
  for (const char* key : {"psw_usr", "psw_gbl"}) json["info"][key] = "***";
  ixa::logInfo("buffer length: " + std::to_string(loaded.length), "dsptool");
  std::cout << json.dump(2) << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("file-load", {.usage = "ID FILE [--flavour ixausb|dummy]",
                              .valueOptions = {"--flavour"},
                              .run = runFileLoad});
