// dsptool plan ID [IMAGE] --want "INPUT=CHANNELS" ... [--flavour ixausb|dummy] [--locale en|fr|it]
// [-o OUT]: plans the filter slots of model ID (decoded from IMAGE when given, else the
// description's values) for the channels wanted on each input, prints the proposed filters as the
// editor frame prints its filter panels, then the warnings (in the --locale language). With -o it
// writes the planned configuration image, or the planned model as JSON (passwords masked, as
// decode prints it) when OUT ends in ".json" (in any case); a plan with a value out of the
// model's limits (an IMAGE's own, kept) is not written. IMAGE is loaded as LOAD loads a file.
// Exits 1 when some wanted channel cannot be served (OUT is still written).
#include <iostream>

#include "codec/device_plan.h"
#include "command_registry.h"
#include "image_arg.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "planner/channel_request.h"
#include "planner/filter_planner.h"
#include "planner/plan_proposal.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace {

int runPlan(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  dsptool::selectFlavourOption(args);
  dsptool::selectLocaleOption(args);
  const std::vector<std::string> wants = args.options("--want");
  if (wants.empty()) throw dsptool::ToolError("missing --want \"INPUT=CHANNELS\"");
  const auto output = args.option("-o");
  const bool json = output && dsptool::endsWithIgnoringCase(*output, ".json");
  if (output) dsptool::checkOutputPath(*output);

  std::shared_ptr<ixa::OrvDeviceDsp> device;
  std::shared_ptr<const ixa::Channel_Plans> plans;
  ixa::cfg_version version;
  if (args.positional().size() > 1) {
    const dsptool::ImageArg arg = dsptool::loadImageArg(id, args.positional()[1], "IMAGE");
    dsptool::warnIfOutOfRange(arg.outOfRange, arg.path);
    ixa::logInfo("decoding an image of " + std::to_string(arg.image.size()) + " bytes", "dsptool");
    arg.description->fromBufferToDevice(arg.image, arg.version, arg.plans);
    device = arg.description;
    plans = arg.plans;
    version = arg.version;
  } else {
    device = dsptool::loadDescription(id);
    plans = std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset());
    if (plans->plans.empty()) throw dsptool::ToolError("the channel plan file holds no plan");
    const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
    version = versions.requireVersion(device->cfgversion);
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

  if (output) {
    const std::vector<std::uint8_t> image =
        planned.encodeImage(version, plans->getPlan(planned.extras.plans.value));
    // Whatever form it takes, a planned configuration is written only with every field in range.
    dsptool::refuseImageOutOfRange(image, version, planned, *plans, "the planned configuration");
    if (json) {
      ixa::Json model = planned.toJson();
      model["info"]["psw_gbl"] = "***";
      model["info"]["psw_usr"] = "***";
      const std::string text = model.dump(2) + "\n";
      dsptool::writeOutputFile(*output, std::vector<std::uint8_t>(text.begin(), text.end()));
    } else {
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
