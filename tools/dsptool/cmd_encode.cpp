// dsptool encode ID MODELJSON [--flavour ixausb|dummy] -o IMAGE: encodes a model given in its
// JSON form (as `dsptool decode` prints it, edited or not) with the layout version named by its
// cfgversion and the channel plan its extras select, and writes the raw image. What the JSON
// form leaves out (newLib.inWithDab, extras.threshold.step) and masked passwords are taken from
// the description of ID. The model is first checked against that description (limits, inputs,
// channels, widths, plan); every offending field is named and nothing is written.
#include <iostream>

#include "command_registry.h"
#include "image_arg.h"
#include "models/model_check.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace {

ixa::Json readModelJson(const std::string& path) {
  const std::vector<std::uint8_t> bytes = dsptool::readInputFile(path, "MODELJSON");
  ixa::Json json = ixa::parseJsonText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
  if (!json.is_object()) throw dsptool::ToolError(path + " does not hold a JSON object");
  return json;
}

ixa::Json* member(ixa::Json& json, const char* key) {
  if (!json.is_object()) return nullptr;
  const auto it = json.find(key);
  return it == json.end() || !it->is_object() ? nullptr : &*it;
}

// Puts back what toJson does not write, from the description.
void completeFromDescription(ixa::Json& json, const ixa::OrvDeviceDsp& description) {
  if (ixa::Json* newLib = member(json, "newLib");
      newLib != nullptr && !newLib->contains("inWithDab")) {
    (*newLib)["inWithDab"] = description.newLib.inWithDab;
  }
  if (ixa::Json* extras = member(json, "extras")) {
    if (ixa::Json* threshold = member(*extras, "threshold");
        threshold != nullptr && (!threshold->contains("step") || (*threshold)["step"].is_null())) {
      (*threshold)["step"] = description.extras.threshold.step
                                 ? ixa::Json(*description.extras.threshold.step)
                                 : nullptr;
    }
  }
  if (ixa::Json* info = member(json, "info")) {
    for (const auto& [key, value] : {std::pair{"psw_gbl", description.info.psw_gbl},
                                     std::pair{"psw_usr", description.info.psw_usr}}) {
      if (info->contains(key) && !(*info)[key].is_number_integer()) {
        ixa::logWarning(
            std::string("info.") + key + " is masked: the description's value is written",
            "dsptool");
        (*info)[key] = value;
      }
    }
  }
}

int runEncode(const dsptool::Args& args) {
  const std::int64_t id = dsptool::modelIdArg(args, 0);
  const std::string& modelPath = args.at(1, "MODELJSON");
  const auto output = args.option("-o");
  if (!output) throw dsptool::ToolError("missing -o IMAGE");
  dsptool::checkOutputPath(*output);
  dsptool::selectFlavourOption(args);
  const auto description = dsptool::loadDescription(id);

  ixa::Json json = readModelJson(modelPath);
  completeFromDescription(json, *description);
  ixa::OrvDeviceDsp model;
  try {
    model = ixa::OrvDeviceDsp::fromJson(json);
  } catch (const ixa::JsonDecodeError& e) {
    throw dsptool::ToolError(e.inFile(modelPath).what());
  }
  if (model.deviceId != description->deviceId) {
    throw dsptool::ToolError(modelPath + " is a model " + std::to_string(model.deviceId) +
                             ", not " + std::to_string(id));
  }

  const ixa::Channel_Plans plans = ixa::Channel_Plans::getFromJsonAsset();
  const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
  const std::vector<std::string> problems =
      ixa::checkModelAgainstDescription(model, *description, plans);
  if (!problems.empty()) {
    std::string all;
    for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
    throw dsptool::ToolError(modelPath + " does not fit model " + std::to_string(id) + ": " + all);
  }
  // Only the model's own layout: another one would make an image the device cannot read.
  const ixa::cfg_version& version = versions.requireVersion(model.cfgversion);
  const std::vector<std::uint8_t> image =
      model.encodeImage(version, plans.getPlan(model.extras.plans.value));
  // What the model check cannot see (a channel the plan's raster does not hold) the image shows.
  dsptool::refuseImageOutOfRange(image, version, *description, plans, modelPath);
  dsptool::writeOutputFile(*output, image);
  std::cout << image.size() << " bytes written to " << *output << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("encode", {.usage = "ID MODELJSON [--flavour ixausb|dummy] -o IMAGE",
                           .valueOptions = {"--flavour", "-o"},
                           .run = runEncode});
