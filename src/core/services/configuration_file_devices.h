#pragma once
// Which catalogue device a saved configuration file belongs to, for opening a file by itself
// (named on the command line, dropped on the window, picked from the recent files): the model
// byte of the image, checked against the layout of each device the catalogue shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "utils/global_var.h"

namespace ixa {

class CFG_versions;

struct FileDevices {
  // The catalogue devices the file is a configuration of, in catalogue order; several when
  // devices share a model (a model and its second generation), and the user picks one.
  std::vector<OrvDevice> devices;
  // Why none: the file cannot be read, or it is no configuration of a catalogue device.
  std::string error;
};

// The shown catalogue devices whose description's layout accepts `image` (long enough, the
// description's model byte, the end marker). `describe` gives a catalogue device's model, or
// nothing when it has no usable description (such a device is passed over).
std::vector<OrvDevice> devicesForImage(
    std::span<const std::uint8_t> image, const std::vector<OrvDevice>& catalogue,
    const CFG_versions& versions,
    const std::function<std::shared_ptr<OrvDeviceDsp>(const OrvDevice&)>& describe);

// The devices of `flavor`'s catalogue for the file at `path`, read through the checked reader
// (a regular file of configuration size); the catalogue, descriptions and layouts are the
// shipped ones. Never throws: a broken catalogue is an error too.
FileDevices devicesForFile(const std::string& path, const CustomDefaults& flavor);

}  // namespace ixa
