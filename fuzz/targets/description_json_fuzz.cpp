// A device description and a device catalogue from outside (the JSON files the program ships):
// decoding, writing back, checking a model against its description, and an image made from the
// description and read back.
//
// Input: one JSON text, read as a description and as a catalogue.
// Findings besides crashes: an exception a decoder does not promise (only JsonDecodeError), a
// catalogue that does not come back the same from its JSON form, a model whose JSON form cannot
// be printed (dsptool describe), and an image the codec made that it cannot read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/codec_error.h"
#include "devices_browser/orv_device_list.h"
#include "fuzz_support.h"
#include "models/model_check.h"

using namespace ixa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialize();
  fuzz::shipped();
  return 0;
}

namespace {

void checkCatalogue(const Json& json) {
  OrvDeviceCategoryList catalogue;
  try {
    catalogue = OrvDeviceCategoryList::fromJson(json);
  } catch (const JsonDecodeError&) {
    return;
  }
  catalogue.toString();
  const Json written = catalogue.toJson();
  try {
    if (OrvDeviceCategoryList::fromJson(written) != catalogue)
      fuzz::fail("a catalogue changed on its way through JSON");
  } catch (const JsonDecodeError& e) {
    fuzz::fail(std::string("a catalogue's own JSON form does not decode: ") + e.what());
  }
}

void checkDescription(const Json& json) {
  OrvDeviceDsp model;
  try {
    OrvDevice::fromJson(json);
    model = OrvDeviceDsp::fromJson(json);
  } catch (const JsonDecodeError&) {
    return;
  }
  const fuzz::Shipped& shipped = fuzz::shipped();
  model.toJson().dump();
  checkModelAgainstDescription(model, model, *shipped.plans);
  const cfg_version* version = shipped.versions->findVersion(model.cfgversion);
  if (version == nullptr) return;
  model.setChannelPlans(shipped.plans);
  std::vector<std::uint8_t> image;
  try {
    image = model.encodeImage(*version, shipped.plans->getPlan(model.extras.plans.value));
  } catch (const CodecError&) {
    return;  // promised where the description's lists do not fit the layout
  }
  OrvDeviceDsp read = model;
  try {
    read.fromBufferToDevice(image, *version, shipped.plans);
  } catch (const CodecError& e) {
    fuzz::fail(std::string("an image the codec made does not decode: ") + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Json> json =
      fuzz::parsedJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!json) return 0;
  checkCatalogue(*json);
  checkDescription(*json);
  return 0;
}
