// dsptool decode ID IMAGE [--flavour ixausb|dummy]: decodes a raw configuration image into the
// description of model ID, with the layout version named by its cfgversion and the channel plan
// its extras select, as a device load does; prints the model's JSON form with the passwords
// masked (they never reach the screen). IMAGE is loaded as LOAD loads a file.
#include <iostream>

#include "command_registry.h"
#include "image_arg.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace {

int runDecode(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const std::string& imagePath = args.at(1, "IMAGE");
  dsptool::selectFlavourOption(args);
  const dsptool::ImageArg arg = dsptool::loadImageArg(id, imagePath, "IMAGE");
  dsptool::warnIfOutOfRange(arg.outOfRange, arg.path);
  ixa::logInfo("decoding an image of " + std::to_string(arg.image.size()) + " bytes", "dsptool");
  // The slots are read with the plan the image itself selects.
  ixa::OrvDeviceDsp& device = *arg.description;
  device.fromBufferToDevice(arg.image, arg.version, arg.plans);

  ixa::Json json = device.toJson();
  json["info"]["psw_gbl"] = "***";
  json["info"]["psw_usr"] = "***";
  std::cout << json.dump(2) << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("decode", {.usage = "ID IMAGE [--flavour ixausb|dummy]",
                           .valueOptions = {"--flavour"},
                           .run = runDecode});
