// Encode then decode gives back every value the layout stores, for the shipped models as
// described and with randomly varied values (fixed seeds).
#include <gtest/gtest.h>

#include "codec_fixtures.h"
#include "shipped_models.h"

namespace ixa {
namespace {

using namespace codec_test;

// What decoding the image of `sent` gives on `fresh`, a model straight from its description:
// the stored values come back, in the forms the layout keeps them.
OrvDeviceDsp expectedDecode(const OrvDeviceDsp& sent, const OrvDeviceDsp& fresh,
                            const cfg_version& v, const Channel_Plans& plans) {
  const LayoutKind kind = layoutKindOf(v);
  OrvDeviceDsp e = fresh;
  e.info.hw = sent.info.hw;
  e.info.fw = sent.info.fw;
  e.info.serial = sent.info.serial;
  e.info.psw_gbl = sent.info.psw_gbl;
  e.info.psw_usr = sent.info.psw_usr;
  if (v.barcode) {
    // nbytes - 1 characters at most; unwritten bytes are 0 and read as spaces.
    const auto n = static_cast<std::size_t>(v.barcode->nbytes);
    e.info.barcode = sent.info.barcode.substr(0, n - 1);
    e.info.barcode.resize(n, ' ');
  }
  const std::int64_t globalThreshold = sent.inputs.front().thres.value;
  auto copyInput = [&](std::size_t i, std::int64_t thres) {
    Input& in = e.inputs[i];
    const Input& from = sent.inputs[i];
    in.type = static_cast<InputType>(from.getInputTypeIndex());  // SAT travels as 0
    in.lte.value = from.lte.value;
    in.att.value = from.att.value;
    in.dc.value = from.dc.value;
    in.thres.value = thres;
  };
  for (std::int64_t k = 0; k < v.inputs.nelements; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (e.inputs[i].support)
      copyInput(i, kind == LayoutKind::V5 ? globalThreshold : sent.inputs[i].thres.value);
  }
  for (const char* name : {"FM", "DAB", "AUX"}) {
    const std::int64_t i = fresh.getInputIndexFromName(name);
    if (i == OrvDeviceDsp::kNoInput || !fresh.inputs[static_cast<std::size_t>(i)].support) continue;
    const auto at = static_cast<std::size_t>(i);
    const bool fm = std::string(name) == "FM";
    copyInput(at, fm && kind != LayoutKind::V5 ? sent.inputs[at].thres.value : globalThreshold);
    if (std::string(name) == "DAB")
      e.inputs[at].switchdab->value = sent.inputs[at].switchdab->value;
  }
  for (std::size_t k = 0; k < e.outputs.size(); ++k) {
    e.outputs[k].att.value = sent.outputs[k].att.value;
    e.outputs[k].slope.value = sent.outputs[k].slope.value;
    e.outputs[k].attvhf.value = sent.outputs[k].attvhf.value;
  }
  e.extras.plans.value = v.chplan ? sent.extras.plans.value : 0;
  e.extras.monitor.value = sent.extras.monitor.value;
  e.extras.fastagc.value = sent.extras.fastagc.value;
  e.extras.autotuning.value = sent.extras.autotuning.value;
  e.extras.fir.value = sent.extras.fir.value;
  if (kind == LayoutKind::V5 && e.extras.remoteDC.support)
    e.extras.remoteDC.value = sent.extras.remoteDC.value;
  e.extras.threshold.value = 255;
  for (const Input& in : e.inputs) {
    if (in.support && in.type != InputType::BAND)
      e.extras.threshold.value = std::min(e.extras.threshold.value, in.thres.value);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(v.css.nelements); ++k) {
    const Slot& from = sent.slots[k];
    Slot& slot = e.slots[k];
    if (from.inNum >= static_cast<std::int64_t>(e.inputs.size())) continue;  // a record not in use
    slot.inNum = from.inNum;
    slot.enable = from.enable;
    if (kind == LayoutKind::V3) {
      slot.inIndex = from.enable ? from.inIndex : 0;
      slot.outIndex = from.enable ? from.outIndex : 0;
      slot.bandIndex = e.newLib.support ? 0 : from.bandIndex & 0x0F;
    } else {
      // The image keeps the first channel and the bandwidth, which gives the width back (a DAB
      // slot and a width the model does not offer read as one channel).
      slot.inIndex = from.inIndex;
      slot.outIndex = from.outIndex;
      const bool offered = from.bandIndex >= 0 &&
                           from.bandIndex < static_cast<std::int64_t>(e.slotAvailableBands.size());
      const bool onDab = from.inIndex == plans.getPlan(e.extras.plans.value).dab.index;
      slot.bandIndex = offered && !onDab ? from.bandIndex : 0;
      if (kind == LayoutKind::V5) slot.flags = from.flags;
    }
  }
  // New-library devices with the DAB switch on put their reserved slots on DAB.
  for (const Input& in : e.inputs) {
    if (!in.switchdab) continue;
    if (e.newLib.support && in.switchdab->value) {
      const std::int64_t dab = plans.getPlan(e.extras.plans.value).dab.index;
      for (const std::int64_t m : e.newLib.slotdab) {
        if (m == 255) continue;
        e.slots[static_cast<std::size_t>(m)] = slotWith(
            m, true, e.newLib.inWithDab, dab, dab, e.slots[static_cast<std::size_t>(m)].bandIndex,
            e.slots[static_cast<std::size_t>(m)].flags);
      }
    }
    break;
  }
  return e;
}

void checkRoundTrip(const ShippedModel& shipped, OrvDeviceDsp sent, const cfg_version& version,
                    const std::shared_ptr<const Channel_Plans>& plans) {
  const Plan& plan = plans->getPlan(sent.extras.plans.value);
  const OrvDeviceDsp beforeEncoding = sent;  // version 5 changes the first input's type
  const std::vector<std::uint8_t> image = sent.encodeImage(version, plan);
  ASSERT_EQ(image.size(), static_cast<std::size_t>(version.end + 1));

  OrvDeviceDsp got = shipped.device;
  got.fromBufferToDevice(image, version, plans);
  const OrvDeviceDsp expected = expectedDecode(beforeEncoding, shipped.device, version, *plans);
  EXPECT_EQ(got.toJson().dump(1), expected.toJson().dump(1));
  EXPECT_TRUE(got == expected);

  // After one trip the model is what the layout can hold: further trips change nothing.
  OrvDeviceDsp again = got;
  const std::vector<std::uint8_t> second = again.encodeImage(version, plan);
  OrvDeviceDsp gotAgain = shipped.device;
  gotAgain.fromBufferToDevice(second, version, plans);
  EXPECT_EQ(OrvDeviceDsp(gotAgain).encodeImage(version, plan), second);
  // A slot on the DAB index spans the DAB band: the image has no width for it, so a width that
  // the re-mapping left on such a slot reads back as one channel.
  for (OrvDeviceDsp* model : {&got, &gotAgain}) {
    for (Slot& slot : model->slots) {
      if (slot.inIndex == plan.dab.index) slot.bandIndex = 0;
    }
  }
  EXPECT_EQ(gotAgain.toJson().dump(1), got.toJson().dump(1));
}

TEST(CodecRoundTrip, ShippedModelsAsDescribed) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  ASSERT_FALSE(data.models.empty());
  for (const ShippedModel& shipped : data.models) {
    SCOPED_TRACE(shipped.label);
    checkRoundTrip(shipped, shipped.device,
                   data.versions.getVersionFromName(shipped.device.cfgversion), data.plans);
  }
}

TEST(CodecRoundTrip, ShippedModelsWithRandomValues) {
  const QuietLog quiet;
  const ShippedData& data = shippedData();
  for (const ShippedModel& shipped : data.models) {
    const cfg_version& version = data.versions.getVersionFromName(shipped.device.cfgversion);
    for (unsigned seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(shipped.label + " seed " + std::to_string(seed));
      std::mt19937 rng(seed);
      OrvDeviceDsp sent = shipped.device;
      varyModel(sent, version, *data.plans, rng);
      checkRoundTrip(shipped, sent, version, data.plans);
      if (::testing::Test::HasFailure()) return;  // one broken model is enough to read
    }
  }
}

TEST(CodecRoundTrip, TestLayoutsWithRandomValues) {
  const QuietLog quiet;
  const auto plans = testPlans();
  const std::vector<std::pair<cfg_version, OrvDeviceDsp>> cases{
      {layoutV2(), modelV2()}, {layoutV3(), modelV3()}, {layoutV5(), modelV5()}};
  for (const auto& [version, model] : cases) {
    const ShippedModel shipped{version.name, model};
    for (unsigned seed = 100; seed < 140; ++seed) {
      SCOPED_TRACE(version.name + " seed " + std::to_string(seed));
      std::mt19937 rng(seed);
      OrvDeviceDsp sent = model;
      varyModel(sent, version, *plans, rng);
      checkRoundTrip(shipped, sent, version, plans);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace ixa
