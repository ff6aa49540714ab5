// A configuration image from outside (a file, a device's memory) against a shipped model: the
// check made before it is shown or sent, the search for the catalogue devices it fits, the
// password readers, the decoding, and the encoding of what was decoded.
//
// Input: byte 0 picks the shipped model, the rest is the image.
// Findings besides crashes: an exception the codec does not promise (anything but CodecError
// from decoding and encoding, anything at all from the check or from printing the model as
// JSON), and an image that does not come back the same after a second trip through the model
// (what a READ shows, a WRITE must send).
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "codec/codec_error.h"
#include "codec/image_check.h"
#include "fuzz_support.h"
#include "models/model_check.h"
#include "services/configuration_file_devices.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

// The shipped description of a catalogue device, as the file opener asks for it.
std::shared_ptr<OrvDeviceDsp> describe(const OrvDevice& entry) {
  for (const auto& model : fuzz::shipped().models) {
    if (model.folder == "ixa" && model.device.deviceId == entry.deviceId)
      return std::make_shared<OrvDeviceDsp>(model.device);
  }
  return nullptr;
}

// The image the model gives with the plan its extras select; empty when the codec refuses.
std::vector<std::uint8_t> encoded(OrvDeviceDsp& model, const cfg_version& version) {
  try {
    return model.encodeImage(version, fuzz::shipped().plans->getPlan(model.extras.plans.value));
  } catch (const CodecError&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const fuzz::Shipped& shipped = fuzz::shipped();
  const OrvDeviceDsp& description = shipped.models[data[0] % shipped.models.size()].device;
  const std::span<const std::uint8_t> image(data + 1, size - 1);
  const cfg_version* version = shipped.versions->findVersion(description.cfgversion);
  if (version == nullptr) return 0;

  const bool accepted =
      !checkConfigurationImage(image, *version, description.deviceId, "the file").has_value();
  devicesForImage(image, shipped.catalogue, *shipped.versions, describe);
  try {
    OrvDeviceDsp::getPswUsrOnly(*version, image);
    OrvDeviceDsp::getPswGblOnly(*version, image);
  } catch (const std::out_of_range&) {
    // promised for an image too short for the password offsets
  }

  OrvDeviceDsp shown = description;
  shown.setChannelPlans(shipped.plans);
  try {
    shown.fromBufferToDevice(image, *version, shipped.plans);
  } catch (const CodecError&) {
    return 0;
  }
  shown.toJson().dump();  // what dsptool decode prints
  checkModelAgainstDescription(shown, description, *shipped.plans);
  if (!accepted) return 0;

  const std::vector<std::uint8_t> first = encoded(shown, *version);
  if (first.empty()) return 0;
  OrvDeviceDsp again = description;
  again.setChannelPlans(shipped.plans);
  try {
    again.fromBufferToDevice(first, *version, shipped.plans);
  } catch (const CodecError& e) {
    fuzz::fail(std::string("an image the codec made does not decode: ") + e.what());
  }
  if (encoded(again, *version) != first) fuzz::fail("the image changed on its second trip");
  return 0;
}
