// Every shipped model's editor frame builds on every shipped plan and shows every panel, and an
// image encoded from a model shows the same frame once decoded.
#include <gtest/gtest.h>

#include "core/codec/shipped_models.h"
#include "editor/device_dsp_manager_state.h"
#include "editor/frame_text.h"
#include "editor_fixtures.h"

namespace ixa {
namespace {

using codec_test::shippedData;

// Needs at least one model, or the loops would pass without checking anything. The frame's text
// stands in for the whole screen, so a setting lost in encoding shows up as a text difference.
TEST(ShippedFrames, EveryModelOnEveryPlanShowsTheSameFrameAfterARoundTrip) {
  const editor_test::QuietLog quiet;
  const editor_test::English english;
  const auto& data = shippedData();
  ASSERT_FALSE(data.models.empty());
  for (const auto& model : data.models) {
    for (std::size_t p = 0; p < data.plans->plans.size(); ++p) {
      SCOPED_TRACE(model.label + " plan " + std::to_string(p));
      auto device = std::make_shared<OrvDeviceDsp>(model.device);
      // The plan is picked through the model's own setting. The frame and the plan used for
      // encoding both read it from there.
      device->extras.plans.value = static_cast<std::int64_t>(p);
      const DeviceDspManagerState frame(device, data.plans);
      ASSERT_TRUE(frame.hasPlan());
      const std::string text = frameAsText(frame);
      for (const char* header :
           {"<Info>\n", "<Inputs>\n", "<Output>\n", "<Extras>\n", "<Filters>\n"})
        EXPECT_NE(text.find(header), std::string::npos) << header;

      const cfg_version& version = data.versions.getVersionFromName(device->cfgversion);
      const Plan& plan = data.plans->getPlan(device->extras.plans.value);
      const std::vector<std::uint8_t> image = device->encodeImage(version, plan);
      // Decoding starts from the shipped model, not from the device edited above. The plan choice
      // p can therefore only come back through the image, and the frames would differ if it were
      // not stored there.
      auto decoded = std::make_shared<OrvDeviceDsp>(model.device);
      decoded->fromBufferToDevice(image, version, data.plans);
      EXPECT_EQ(frameAsText(DeviceDspManagerState(decoded, data.plans)), text);
    }
  }
}

}  // namespace
}  // namespace ixa
