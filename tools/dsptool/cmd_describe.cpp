// dsptool describe ID [--flavour ixausb|dummy]: the JSON form of one model's description.
#include <iostream>

#include "command_registry.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"

namespace {

int runDescribe(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  dsptool::selectFlavourOption(args);
  const auto device = dsptool::loadDescription(id);
  std::cout << device->toJson().dump(2) << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("describe", {.usage = "ID [--flavour ixausb|dummy]", .valueOptions = {"--flavour"}, .run = runDescribe});
