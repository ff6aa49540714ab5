// dsptool plan ID [IMAGE] --want "INPUT=CHANNELS" ... [--flavour ixausb|dummy] [--locale en|fr|it]
// [-o OUT]: plans the filter slots of model ID (decoded from IMAGE when given, else the
// description's values) for the channels wanted on each input, prints the proposed filters as the
// editor frame prints its filter panels, then the warnings (in the --locale language). With -o it
// writes the planned configuration image, or the planned model as JSON (passwords masked, as
// decode prints it) when OUT ends in ".json". Exits 1 when some wanted channel cannot be served
// (OUT is still written).
#include <iostream>

#include "codec/device_plan.h"
#include "command_registry.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "planner/channel_request.h"
#include "planner/filter_planner.h"
#include "planner/plan_proposal.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int runPlan(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  dsptool::selectFlavourOption(args);
  dsptool::selectLocaleOption(args);
  const std::vector<std::string> wants = args.options("--want");
  if (wants.empty()) throw dsptool::ToolError("missing --want \"INPUT=CHANNELS\"");

  const auto device = dsptool::loadDescription(id);
  const auto plans =
      std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset());
  if (plans->plans.empty()) throw dsptool::ToolError("the channel plan file holds no plan");
  const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
  const ixa::cfg_version& version = versions.requireVersion(device->cfgversion);
  if (args.positional().size() > 1) {
    const std::vector<std::uint8_t> image = dsptool::readInputFile(args.positional()[1], "IMAGE");
    ixa::logInfo("decoding an image of " + std::to_string(image.size()) + " bytes", "dsptool");
    device->fromBufferToDevice(image, version, plans);
  }
  device->setChannelPlans(plans);

  const ixa::PlanChannels channels(*ixa::currentPlan(*device));
  ixa::ChannelRequest request;
  try {
    request = ixa::parseRequest(wants, *device, channels);
  } catch (const ixa::RequestError& e) {
    throw dsptool::ToolError(std::string("--want: ") + e.what());
  }
  const ixa::FilterPlan plan = ixa::planFilters(*device, request);
  ixa::OrvDeviceDsp planned = ixa::plannedDevice(*device, plan);
  std::cout << ixa::planAsText(planned, plan);

  if (const auto output = args.option("-o")) {
    if (endsWith(*output, ".json")) {
      ixa::Json json = planned.toJson();
      json["info"]["psw_gbl"] = "***";
      json["info"]["psw_usr"] = "***";
      const std::string text = json.dump(2) + "\n";
      dsptool::writeOutputFile(*output, std::vector<std::uint8_t>(text.begin(), text.end()));
    } else {
      const std::vector<std::uint8_t> image =
          planned.encodeImage(version, plans->getPlan(planned.extras.plans.value));
      dsptool::writeOutputFile(*output, image);
    }
    ixa::logInfo("plan written to " + *output, "dsptool");
  }
  return plan.complete() ? 0 : 1;
}

}  // namespace

DSPTOOL_COMMAND("plan",
                {.usage = "ID [IMAGE] --want \"INPUT=CHANNELS\" ... [--flavour ixausb|dummy] "
                          "[--locale en|fr|it] [-o OUT]",
                 .valueOptions = {"--want", "--flavour", "--locale", "-o"},
                 .run = runPlan,
                 .maxPositional = 2});
