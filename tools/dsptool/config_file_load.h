#pragma once
// A saved configuration file loaded into its model headless, the way the device manager screen's
// LOAD does: the description of the catalogue entry, then the file through the one loader behind
// its filler header, then the decoding.
#include <cstdint>
#include <string>
#include <vector>

#include "codec/image_check.h"
#include "models/orv_device_dsp.h"

namespace dsptool {

struct LoadedConfig {
  ixa::OrvDeviceDsp device;  // the decoded model
  std::size_t length = 0;    // bytes the loader handed to the decoder
  std::vector<ixa::ImageFieldProblem> outOfRange;  // the file's fields outside the limits
};

// The configuration in `file` decoded into model `id` of the selected flavour; a ToolError saying
// why (as the screen would, without naming the file) when there is no such description, the file
// cannot be read or is not of that model.
LoadedConfig loadConfigFile(std::int64_t id, const std::string& file);

}  // namespace dsptool
