/*
 * Loads an image together with what is needed to interpret it, and offers two ways to treat fields
 * outside the model's limits: a warning or a ToolError. The description comes first because its
 * cfgversion selects the layout, and the loader then needs description, layout and plans together.
 */
#include "image_arg.h"

#include <iostream>

#include "command_registry.h"
#include "models/orv_device_dsp.h"
#include "services/configuration_loader.h"
#include "services/std_file_store.h"
#include "utils/channel_plans.h"
#include "utils/printable_text.h"

namespace dsptool {

ImageArg loadImageArg(std::int64_t id, const std::string& path, const std::string& what) {
  ImageArg arg;
  arg.description = loadDescription(id);
  const ixa::CFG_versions versions = ixa::CFG_versions::getFromJsonAsset();
  arg.version = versions.requireVersion(arg.description->cfgversion);
  arg.plans = std::make_shared<const ixa::Channel_Plans>(ixa::Channel_Plans::getFromJsonAsset());
  if (arg.plans->plans.empty()) throw ToolError("the channel plan file holds no plan");
  arg.path = path;
  ixa::StdFileStore files;
  ixa::ConfigurationLoad load =
      ixa::loadConfigurationFile(files, path, {arg.version, *arg.description, *arg.plans}, path);
  if (!load) {
    // Only the unreadable case gets the `what` prefix; other refusals pass on the loader's reason
    // unchanged.
    if (load.refusal == ixa::ConfigurationLoad::Refusal::Unreadable) {
      throw ToolError(what + ": " + load.reason);
    }
    throw ToolError(load.reason);
  }
  arg.image = std::move(load.image);
  // Fields out of range do not stop the load; the caller passes this list to warnIfOutOfRange or
  // refuseIfOutOfRange.
  arg.outOfRange = std::move(load.outOfRange);
  return arg;
}

void warnIfOutOfRange(const std::vector<ixa::ImageFieldProblem>& outOfRange,
                      const std::string& what) {
  if (outOfRange.empty()) return;
  std::cerr << "dsptool: warning: "
            << ixa::printableText(what + ": values outside the model's limits: " +
                                  ixa::imageFieldProblemsText(outOfRange))
            << '\n';
}

void refuseIfOutOfRange(const std::vector<ixa::ImageFieldProblem>& outOfRange,
                        const std::string& what) {
  if (outOfRange.empty()) return;
  throw ToolError(what + " holds values outside the model's limits, nothing written: " +
                  ixa::imageFieldProblemsText(outOfRange));
}

// Checks the bytes afresh, as an image that did not come through loadImageArg brings no outOfRange
// list.
void refuseImageOutOfRange(const std::vector<std::uint8_t>& image, const ixa::cfg_version& version,
                           const ixa::OrvDeviceDsp& model, const ixa::Channel_Plans& plans,
                           const std::string& what) {
  refuseIfOutOfRange(ixa::checkImageFields(image, version, model, plans), what);
}

}  // namespace dsptool
