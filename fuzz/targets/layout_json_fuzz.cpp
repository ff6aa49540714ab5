// A configuration layout from outside (the layouts file) and an image read with it: decoding the
// layout, writing it back, and every reader and the codec working on an image at its offsets.
//
// Input: the layout's JSON text (one version, or a whole file with "versions"), a 0 byte, the
// image. The image is decoded into the shipped model whose layout has the same name (else the
// first model).
// Findings besides crashes: an exception a reader does not promise (JsonDecodeError from
// decoding, CodecError from the codec, std::out_of_range from the image readers), and a layout
// that does not come back the same from its JSON form.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "codec/codec_error.h"
#include "codec/image_check.h"
#include "fuzz_support.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

std::vector<cfg_version> layoutsOf(const Json& json) {
  try {
    if (json.is_object() && json.contains("versions")) return CFG_versions::fromJson(json).versions;
    return {cfg_version::fromJson(json)};
  } catch (const JsonDecodeError&) {
    return {};
  }
}

const OrvDeviceDsp& modelFor(const cfg_version& version) {
  for (const auto& model : fuzz::shipped().models) {
    if (model.device.cfgversion == version.name) return model.device;
  }
  return fuzz::shipped().models.front().device;
}

void readImage(const cfg_version& version, std::span<const std::uint8_t> image) {
  checkConfigurationImage(image, version, modelFor(version).deviceId);
  for (const auto read : {&cfg_version::getUserPsw, &cfg_version::getGblPsw,
                          &cfg_version::getSerial, &cfg_version::getRelHW, &cfg_version::getRelFW}) {
    try {
      (version.*read)(image);
    } catch (const std::out_of_range&) {
      // promised for an offset outside the image or an empty offset list
    }
  }
  const auto& plans = fuzz::shipped().plans;
  OrvDeviceDsp model = modelFor(version);
  try {
    model.fromBufferToDevice(image, version, plans);
    model.fromDeviceToBuffer(version, plans->getPlan(model.extras.plans.value));
  } catch (const CodecError&) {
    // promised for a layout or an image the codec cannot work with
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TextAndBytes input = fuzz::splitAtZero(data, size);
  const std::optional<Json> json = fuzz::parsedJson(input.text);
  if (!json) return 0;
  for (const cfg_version& version : layoutsOf(*json)) {
    const Json written = version.toJson();
    cfg_version back;
    try {
      back = cfg_version::fromJson(written);
    } catch (const JsonDecodeError& e) {
      fuzz::fail(std::string("a layout's own JSON form does not decode: ") + e.what());
    }
    if (back.toJson() != written) fuzz::fail("a layout changed on its way through JSON");
    readImage(version, input.bytes);
  }
  return 0;
}
