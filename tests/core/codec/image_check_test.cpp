// The check of an image from outside before it is shown or sent: every shipped model's own image
// passes; short, blank, random and foreign images are refused, naming why.
#include "codec/image_check.h"

#include <gtest/gtest.h>

#include <random>

#include "core/codec/shipped_models.h"

namespace ixa {
namespace {

using codec_test::shippedData;

TEST(ImageCheck, EveryShippedModelsOwnImagePasses) {
  const auto& data = shippedData();
  for (const auto& model : data.models) {
    SCOPED_TRACE(model.label);
    // Encoding works on a copy, so the shared model data stays as loaded for the other tests.
    OrvDeviceDsp device = model.device;
    const cfg_version& version = data.versions.getVersionFromName(device.cfgversion);
    const auto image = device.encodeImage(version, data.plans->getPlan(0));
    EXPECT_EQ(checkConfigurationImage(image, version, device.deviceId), std::nullopt);
  }
}

TEST(ImageCheck, RefusesWhatCannotBeTheModelsImage) {
  const auto& data = shippedData();
  const auto find = [&](const std::string& label) -> OrvDeviceDsp {
    for (const auto& model : data.models)
      if (model.label == label) return model.device;
    // Throwing makes a mistyped label end the test with that label in the message.
    throw std::runtime_error("no shipped model " + label);
  };
  OrvDeviceDsp device = find("ixa/4410");
  const cfg_version& version = data.versions.getVersionFromName(device.cfgversion);
  const std::vector<std::uint8_t> own = device.encodeImage(version, data.plans->getPlan(0));
  // As both models share the layout, length and end marker agree and only the model byte tells the
  // images apart. It is the low byte of the model number: 4410 is 0x113A, 4210 is 0x1072.
  OrvDeviceDsp other = find("ixa/4210");  // same layout, another model
  ASSERT_EQ(other.cfgversion, device.cfgversion);
  std::mt19937 rng(7);
  std::vector<std::uint8_t> random(own.size());
  for (auto& byte : random) byte = static_cast<std::uint8_t>(rng());
  // The last byte is fixed so that the random fill cannot produce the end marker 0x79 by chance.
  random.back() = 0x5A;
  std::vector<std::uint8_t> noEnd = own;
  noEnd.back() = 0x00;
  using Kind = ImageRefusal::Kind;
  // The cases also fix the order of the checks: length, then model byte, then end marker. The
  // image of 0xFF bytes lacks the end marker too, yet is refused for its model. The needed length
  // is the end offset 576 plus one.
  const struct {
    const char* what;
    std::vector<std::uint8_t> image;
    Kind kind;
    std::string reason;
  } cases[] = {
      {"empty", {}, Kind::TooShort, "the image holds 0 bytes, the layout versione5 needs 577"},
      {"cut", std::vector<std::uint8_t>(own.begin(), own.begin() + 300), Kind::TooShort,
       "the image holds 300 bytes, the layout versione5 needs 577"},
      {"all 0xFF", std::vector<std::uint8_t>(own.size(), 0xFF), Kind::OtherModel,
       "the image belongs to another model: its model byte at offset 1 is 0xFF, model 4410 has "
       "0x3A"},
      {"another model's image", other.encodeImage(version, data.plans->getPlan(0)),
       Kind::OtherModel, "model byte at offset 1 is 0x72, model 4410 has 0x3A"},
      {"random bytes with the model byte",
       [&] {
         auto bytes = random;
         // With the right model byte the check gets as far as the end marker.
         bytes[1] = 0x3A;
         return bytes;
       }(),
       Kind::NoEndMarker,
       "the image has no end marker (0x79) at offset 576: it is not a configuration of the "
       "layout versione5"},
      {"end marker missing", noEnd, Kind::NoEndMarker, "no end marker (0x79) at offset 576"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto refused = checkConfigurationImage(c.image, version, device.deviceId);
    // Stops the case here if nothing was refused, since the lines below dereference the result.
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind, c.kind);
    EXPECT_NE(refused->reason.find(c.reason), std::string::npos) << refused->reason;
  }
  // A longer file (a whole transfer buffer) holds the image at its start.
  std::vector<std::uint8_t> longer = own;
  // The end marker is looked up at the layout's offset 576, not in the last byte, which is zero
  // here.
  longer.resize(640, 0);
  EXPECT_EQ(checkConfigurationImage(longer, version, device.deviceId), std::nullopt);
}

}  // namespace
}  // namespace ixa
