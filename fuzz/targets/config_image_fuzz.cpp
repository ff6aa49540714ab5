// A configuration image from outside (a file, a device's memory) against a shipped model: the
// check made before it is shown or sent, the search for the catalogue devices it fits, the
// password readers, the decoding, and the encoding of what was decoded.
//
// Input: byte 0 picks the shipped model, the rest is the image.
// Findings besides crashes: an exception the codec does not promise (anything but CodecError
// from decoding and encoding, anything at all from the check or from printing the model as
// JSON), and an image that keeps changing on its trips through the model (what a READ shows, a
// WRITE must send).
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

  // Layouts before version 5 read the DAB and AUX inputs' thresholds from the global threshold
  // but write them to the inputs' own records (and the first input's threshold to the global
  // one), so an image settles only on its second trip; from then on it must stay as it is.
  std::vector<std::uint8_t> made = encoded(shown, *version);
  if (made.empty()) return 0;
  for (int trip = 0; trip < 2; ++trip) {
    OrvDeviceDsp again = description;
    again.setChannelPlans(shipped.plans);
    try {
      again.fromBufferToDevice(made, *version, shipped.plans);
    } catch (const CodecError& e) {
      fuzz::fail(std::string("an image the codec made does not decode: ") + e.what());
    }
    std::vector<std::uint8_t> next = encoded(again, *version);
    if (trip == 1 && next != made) fuzz::fail("the image kept changing after two trips");
    made = std::move(next);
  }
  return 0;
}
