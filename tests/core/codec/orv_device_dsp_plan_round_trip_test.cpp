// A configuration on any channel plan survives encoding and decoding: the decoder reads slot
// frequencies with the plan the image itself names, not the plan of the model it decodes into.
#include <gtest/gtest.h>

#include "codec/codec_error.h"
#include "codec_fixtures.h"
#include "shipped_models.h"

namespace ixa {
namespace {

using namespace codec_test;

// The first input a slot may be put on.
std::int64_t slotInput(const OrvDeviceDsp& device) {
  for (const Input& input : device.inputs) {
    if (input.support && input.type != InputType::BAND) return input.id;
  }
  return 0;
}

// Slots in use on channels that differ between the plans: one low in VHF, one high in UHF.
OrvDeviceDsp onPlan(const OrvDeviceDsp& description, std::int64_t planNumber, const Plan& plan) {
  OrvDeviceDsp d = description;
  d.extras.plans.value = planNumber;
  const std::int64_t input = slotInput(d);
  const std::int64_t channels[][2] = {{3, plan.uhf.upper - 2}, {plan.uhf.lower + 4, 1}};
  for (std::size_t k = 0; k < 2 && k < d.slots.size(); ++k) {
    Slot& slot = d.slots[k];
    slot.enable = true;
    slot.inNum = input;
    slot.inIndex = channels[k][0];
    slot.outIndex = channels[k][1];
    slot.bandIndex = 0;
  }
  return d;
}

void expectSameSlots(const OrvDeviceDsp& got, const OrvDeviceDsp& sent, std::size_t count) {
  for (std::size_t k = 0; k < count && k < sent.slots.size(); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    EXPECT_EQ(got.slots[k].enable, sent.slots[k].enable);
    EXPECT_EQ(got.slots[k].inNum, sent.slots[k].inNum);
    EXPECT_EQ(got.slots[k].inIndex, sent.slots[k].inIndex);
    EXPECT_EQ(got.slots[k].outIndex, sent.slots[k].outIndex);
  }
}

TEST(CodecPlanRoundTrip, EveryShippedModelOnEveryPlanGivesItsSlotsBack) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  ASSERT_GE(data.plans->plans.size(), 2u);
  for (const ShippedModel& shipped : data.models) {
    const cfg_version& version = data.versions.getVersionFromName(shipped.device.cfgversion);
    if (!version.chplan) continue;  // such a layout keeps no plan: everything is on the first
    for (std::size_t p = 0; p < data.plans->plans.size(); ++p) {
      SCOPED_TRACE(shipped.label + " on plan " + std::to_string(p));
      const Plan& plan = data.plans->plans[p];
      OrvDeviceDsp sent = onPlan(shipped.device, static_cast<std::int64_t>(p), plan);
      const std::vector<std::uint8_t> image = sent.encodeImage(version, plan);

      // Decoded into the description as loaded, which is on the first plan.
      OrvDeviceDsp got = shipped.device;
      ASSERT_EQ(got.extras.plans.value, 0);
      got.fromBufferToDevice(image, version, data.plans);
      EXPECT_EQ(got.extras.plans.value, static_cast<std::int64_t>(p));
      expectSameSlots(got, sent, 2);
    }
  }
}

// The case as a user met it: model 4410 on plan 1, slot 0 from channel 3 to channel 40.
TEST(CodecPlanRoundTrip, Model4410OnTheSecondPlanKeepsSlotZeroOnItsChannels) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  const auto it = std::find_if(data.models.begin(), data.models.end(),
                               [](const ShippedModel& m) { return m.label == "ixa/4410"; });
  ASSERT_NE(it, data.models.end());
  const cfg_version& version = data.versions.getVersionFromName(it->device.cfgversion);
  OrvDeviceDsp sent = it->device;
  sent.extras.plans.value = 1;
  sent.slots[0].enable = true;
  sent.slots[0].inNum = 0;
  sent.slots[0].inIndex = 3;
  sent.slots[0].outIndex = 40;
  const auto image = sent.encodeImage(version, data.plans->getPlan(1));

  OrvDeviceDsp got = it->device;
  got.fromBufferToDevice(image, version, data.plans);
  EXPECT_EQ(got.slots[0].inIndex, 3);
  EXPECT_EQ(got.slots[0].outIndex, 40);
  EXPECT_EQ(got.extras.plans.value, 1);
}

TEST(CodecPlanRoundTrip, PlanNumberBeyondTheListDecodesWithTheFirstPlan) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  const ShippedModel& shipped = data.models.front();
  const cfg_version& version = data.versions.getVersionFromName(shipped.device.cfgversion);
  ASSERT_TRUE(version.chplan);
  const Plan& first = data.plans->plans.front();
  OrvDeviceDsp sent = onPlan(shipped.device, 0, first);
  std::vector<std::uint8_t> image = sent.encodeImage(version, first);
  image[static_cast<std::size_t>(*version.chplan)] = 200;

  OrvDeviceDsp got = shipped.device;
  got.fromBufferToDevice(image, version, data.plans);
  expectSameSlots(got, sent, 2);
}

TEST(CodecPlanRoundTrip, DecodingWithoutAnyPlanIsAnError) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  OrvDeviceDsp device = data.models.front().device;
  const cfg_version& version = data.versions.getVersionFromName(device.cfgversion);
  const std::vector<std::uint8_t> image(static_cast<std::size_t>(version.end + 1), 0);
  EXPECT_THROW(device.fromBufferToDevice(image, version, std::make_shared<const Channel_Plans>()),
               CodecError);
  EXPECT_THROW(device.fromBufferToDevice(image, version, nullptr), CodecError);
}

// An image is made only with the model's own layout: the look-up's fallback to the first layout
// must never turn into a short image of another generation.
TEST(CodecLayoutName, EncodingWithALayoutOfAnotherNameIsRefused) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  for (const char* name : {"versione5", "versione3"}) {
    const auto it =
        std::find_if(data.models.begin(), data.models.end(),
                     [&](const ShippedModel& m) { return m.device.cfgversion == name; });
    ASSERT_NE(it, data.models.end()) << name;
    OrvDeviceDsp device = it->device;
    device.cfgversion = "versione9";
    const cfg_version& fallback = data.versions.getVersionFromName(device.cfgversion);
    ASSERT_NE(fallback.name, device.cfgversion);
    try {
      device.encodeImage(fallback, data.plans->plans.front());
      ADD_FAILURE() << "an image was made for " << it->label;
    } catch (const CodecError& e) {
      EXPECT_NE(std::string(e.what()).find("versione9"), std::string::npos) << e.what();
    }
    EXPECT_THROW(data.versions.requireVersion("versione9"), std::runtime_error);
    EXPECT_EQ(data.versions.findVersion("versione9"), nullptr);
  }
}

}  // namespace
}  // namespace ixa
