// dsptool show ID [IMAGE] [--flavour ixausb|dummy] [--locale en|fr|it]: the device editor frame
// of model ID as text, in the frame's order (group headers, then one block per panel), built by
// the same code as the editor's panels. With IMAGE (a raw configuration image, as saved by SAVE)
// the model is first decoded from it, as a device load does; without it the description's own
// values are shown.
#include <iostream>

#include "command_registry.h"
#include "editor/device_dsp_manager_state.h"
#include "editor/frame_text.h"
#include "i18n/strings.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace {

int runShow(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  dsptool::selectFlavourOption(args);
  dsptool::selectLocaleOption(args);

  const auto [device, plans] = dsptool::loadShownConfiguration(args, id);
  const ixa::DeviceDspManagerState frame(device, plans);
  std::cout << ixa::frameAsText(frame);
  return frame.hasPlan() ? 0 : 1;
}

}  // namespace

DSPTOOL_COMMAND("show", {.usage = "ID [IMAGE] [--flavour ixausb|dummy] [--locale en|fr|it]",
                         .valueOptions = {"--flavour", "--locale"},
                         .run = runShow});
