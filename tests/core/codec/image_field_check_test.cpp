// The field-by-field check of a configuration image against its model's description: what the
// editors and the planner make always passes; one field a device or a file got wrong is named
// with its offset, its value and what the description allows.
#include <gtest/gtest.h>

#include <random>

#include "codec/image_check.h"
#include "core/codec/shipped_models.h"

namespace ixa {
namespace {

using codec_test::pick;
using codec_test::shippedData;

const OrvDeviceDsp& shipped(const std::string& label) {
  // The result refers into the shared model data, so callers must copy a device before they edit
  // it.
  for (const auto& model : shippedData().models)
    if (model.label == label) return model.device;
  throw std::runtime_error("no shipped model " + label);
}

const cfg_version& layoutOf(const OrvDeviceDsp& device) {
  return shippedData().versions.requireVersion(device.cfgversion);
}

std::vector<std::uint8_t> imageOf(OrvDeviceDsp device) {
  // The plan comes from the device's own setting, so the encoded channels and the plan number in
  // the image agree. The device is passed by value and the caller's stays unchanged.
  const auto& plans = *shippedData().plans;
  return device.encodeImage(layoutOf(device), plans.getPlan(device.extras.plans.value));
}

std::vector<std::string> problemsOf(const std::vector<std::uint8_t>& image,
                                    const OrvDeviceDsp& limits) {
  std::vector<std::string> texts;
  // The description in limits supplies both the layout and the allowed ranges. It need not be the
  // device the image was made from, only the same model. An empty result means that the image
  // passes.
  for (const ImageFieldProblem& problem :
       checkImageFields(image, layoutOf(limits), limits, *shippedData().plans)) {
    texts.push_back(problem.text());
  }
  return texts;
}

void putLittleEndian(std::vector<std::uint8_t>& image, std::size_t at, std::int64_t value,
                     int width) {
  // Byte i takes bits 8 * i and up, so 123456 = 0x0001E240 is stored as 40 E2 01 00. The caller
  // must leave room for width bytes from at.
  for (int i = 0; i < width; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Values the editors can give: each within the description's limits, slots in use on an input
// the model has, on channels of the selected plan, with a width of slotAvailableBands.
void editWithinLimits(OrvDeviceDsp& d, std::mt19937& rng) {
  const Channel_Plans& plans = *shippedData().plans;
  // The plan is drawn first because the channels below are drawn from it, and imageOf later
  // encodes with the same number.
  d.extras.plans.value = pick(rng, 0, static_cast<std::int64_t>(plans.plans.size()) - 1);
  const Plan& plan = plans.getPlan(d.extras.plans.value);
  const std::int64_t threshold = pick(rng, 45, 100);
  for (Input& input : d.inputs) {
    input.att.value = pick(rng, input.att.min, input.att.max);
    input.thres.value = threshold;  // one byte holds it for several inputs
    // The value is a position in the list of choices, so the last valid one is the size minus one.
    input.lte.value = pick(rng, 0, static_cast<std::int64_t>(d.extras.lte.availables.size()) - 1);
    input.dc.value = pick(rng, 0, 1) == 1;
  }
  for (Output& output : d.outputs) {
    output.att.value = pick(rng, output.att.min, output.att.max);
    output.slope.value = pick(rng, output.slope.min, output.slope.max);
    output.attvhf.value = pick(rng, output.attvhf.min, output.attvhf.max);
  }
  d.extras.fir.value = pick(rng, 0, static_cast<std::int64_t>(d.extras.fir.availables.size()) - 1);
  d.extras.remoteDC.value =
      pick(rng, 0, static_cast<std::int64_t>(d.extras.remoteDC.availables.size()) - 1);
  std::vector<std::int64_t> inputs;
  // Slots refer to inputs by id, and an input that is not fitted must not be chosen, as the check
  // refuses a slot in use on it.
  for (const Input& input : d.inputs)
    if (input.support) inputs.push_back(input.id);
  const auto channel = [&] {
    // Draws again on the DAB index, which stands for a whole band, so a slot gets a single channel
    // as its start.
    std::int64_t c = pick(rng, 0, plan.uhf.upper);
    while (c == plan.dab.index) c = pick(rng, 0, plan.uhf.upper);
    return c;
  };
  for (Slot& slot : d.slots) {
    slot.enable = pick(rng, 0, 1) == 1;
    // The list must hold at least one input: with none, the unsigned size minus one would wrap
    // round to a huge bound.
    slot.inNum = inputs[static_cast<std::size_t>(pick(rng, 0, inputs.size() - 1))];
    slot.inIndex = channel();
    slot.outIndex = channel();
    // This is a position in slotAvailableBands, not a width.
    slot.bandIndex = pick(rng, 0, static_cast<std::int64_t>(d.slotAvailableBands.size()) - 1);
    // Flags are optional in a slot. Each of the three adjustments has its own range, so the limits
    // are read per item.
    if (slot.flags) {
      for (Slot::_Item* item : {&slot.flags->bwshift, &slot.flags->fshift, &slot.flags->levshift})
        item->value = pick(rng, item->min, item->max);
    }
  }
}

TEST(ImageFieldCheck, WhatTheEditorsCanMakePasses) {
  // The fixed seed repeats the same edits on every run, so a failing model and round can be
  // reproduced.
  std::mt19937 rng(40);
  for (const auto& model : shippedData().models) {
    SCOPED_TRACE(model.label);
    for (std::int64_t plan = 0; plan < 3; ++plan) {
      OrvDeviceDsp described = model.device;
      described.extras.plans.value = plan;
      // The image is checked against the unedited model, whose plan number may differ from the
      // encoded one. The check therefore has to take the plan from the image itself.
      EXPECT_EQ(problemsOf(imageOf(described), model.device), std::vector<std::string>{});
    }
    for (int round = 0; round < 20; ++round) {
      // Each round starts from the shipped model again, so a failure depends on the edits of one
      // round only.
      OrvDeviceDsp edited = model.device;
      editWithinLimits(edited, rng);
      EXPECT_EQ(problemsOf(imageOf(edited), model.device), std::vector<std::string>{})
          << "round " << round;
    }
  }
}

// One field wrong at a time, as a device's memory or a file may hold it; the check names it
// alone, with its offset, its value and what the description allows.
TEST(ImageFieldCheck, NamesTheFieldThatBreaksTheDescription) {
  const OrvDeviceDsp& m4410 = shipped("ixa/4410");  // versione5, a DAB input
  const OrvDeviceDsp& m2410 = shipped("ixa/2410");  // versione5, inputs 2 and 3 not fitted
  const OrvDeviceDsp& m44 = shipped("ixa/44");      // versione3
  const OrvDeviceDsp& m32 = shipped("dummy/32");    // versione2
  const auto changed = [](const OrvDeviceDsp& model,
                          const std::function<void(std::vector<std::uint8_t>&)>& change) {
    // Starting from a correct image leaves the changed bytes as the only possible cause of a
    // problem.
    std::vector<std::uint8_t> image = imageOf(model);
    change(image);
    return image;
  };
  // Slot 0 of versione5 in use on input 0 (its record: offset 96, frequencies at 104 and 108).
  const auto slotInUse = [](std::vector<std::uint8_t>& image) { image[96] = 1; };
  // Later records lie whole record lengths after the first: the LTE choice of input 1 is at 49 + 4
  // = 53, the slope of output 1 at 77 + 4 = 81. In the fine adjustment case the flags word packs
  // three numbers, the middle one in bits 4 to 6: 8 + 6 * 16 + 8 * 128 = 1128. That middle 6 is
  // bwshift and exceeds 4, while both outer numbers are a valid 8.
  const struct {
    const char* what;
    const OrvDeviceDsp& model;
    std::vector<std::uint8_t> image;
    std::string problem;
  } cases[] = {
      {"start marker", m4410, changed(m4410, [](auto& i) { i[0] = 0; }),
       "start (offset 0) holds 0, allowed 121"},
      {"another layout's number", m4410, changed(m4410, [](auto& i) { i[4] = 3; }),
       "cfgver (offset 4) holds 3, allowed 5"},
      {"plan number beyond the plans", m4410, changed(m4410, [](auto& i) { i[5] = 3; }),
       "chplan (offset 5) holds 3, allowed 0..2"},
      {"AGC speed", m4410, changed(m4410, [](auto& i) { i[11] = 37; }),
       "agcspeed (offset 11) holds 37, allowed 20 or 29"},
      {"filter shape beyond its choices", m4410, changed(m4410, [](auto& i) { i[13] = 2; }),
       "filtershape (offset 13) holds 2, allowed 0..1"},
      {"threshold of every input", m4410, changed(m4410, [](auto& i) { i[14] = 10; }),
       "gthres (offset 14) holds 10, allowed 45..100"},
      {"remote supply voltage", m4410, changed(m4410, [](auto& i) { i[15] = 2; }),
       "dc1224 (offset 15) holds 2, allowed 0..1"},
      {"DAB switch", m4410, changed(m4410, [](auto& i) { i[16] = 7; }),
       "usedDAB (offset 16) holds 7, allowed 0 or 1"},
      {"input type", m4410, changed(m4410, [](auto& i) { i[48] = 9; }),
       "inputs[0].type (offset 48) holds 9, allowed 0..5"},
      {"LTE choice", m4410, changed(m4410, [](auto& i) { i[4 + 49] = 3; }),
       "inputs[1].lte (offset 53) holds 3, allowed 0..2"},
      {"input gain", m4410, changed(m4410, [](auto& i) { i[50] = 21; }),
       "inputs[0].atten (offset 50) holds 21, allowed 0..20"},
      {"remote supply of an input", m4410, changed(m4410, [](auto& i) { i[51] = 2; }),
       "inputs[0].remsupp (offset 51) holds 2, allowed 0 or 1"},
      {"DAB input attenuation", m4410, changed(m4410, [](auto& i) { i[70] = 16; }),
       "dab.atten (offset 70) holds 16, allowed 0..15"},
      {"output slope", m4410, changed(m4410, [](auto& i) { i[77 + 4] = 40; }),
       "output[1].slope (offset 81) holds 40, allowed 0..10"},
      {"slot in-use byte", m4410, changed(m4410, [](auto& i) { i[96] = 2; }),
       "css[0].enabled (offset 96) holds 2, allowed 0 or 1"},
      {"slot frequency of no channel", m4410,
       changed(m4410,
               [&](auto& i) {
                 // Marks the slot as in use first, so that its frequency is judged as that of a
                 // working slot.
                 slotInUse(i);
                 putLittleEndian(i, 104, 123456, 4);
               }),
       "css[0].inputFreq (offset 104) holds 123456, allowed a channel of plan EUROPE (kHz)"},
      {"slot width of no choice", m4410,
       changed(m4410,
               [&](auto& i) {
                 slotInUse(i);
                 // The allowed widths are one to four channels of 7000 kHz, and 12345 is no
                 // multiple of that.
                 putLittleEndian(i, 100, 12345, 4);
               }),
       "css[0].bandwidth (offset 100) holds 12345, allowed 7000, 14000, 21000 or 28000 kHz"},
      {"slot fine adjustment", m4410,
       changed(m4410, [](auto& i) { putLittleEndian(i, 98, 8 | (6 << 4) | (8 << 7), 2); }),
       "css[0].flags.bwshift (offset 98) holds 6, allowed 0..4"},
      {"slot in use on an input not fitted", m2410,
       changed(m2410,
               [&](auto& i) {
                 slotInUse(i);
                 // This model has no input 2 or 3, which is why the allowed list jumps from 1 to
                 // 4.
                 i[97] = 2;
               }),
       "css[0].inputNbr (offset 97) holds 2, allowed an input in use (0, 1, 4 or 5)"},
      {"channel index beyond the plan", m44,
       changed(m44,
               [](auto& i) {
                 // In this layout a frequency field is a one-byte channel index. The output gets
                 // the valid index 30, so the input alone is at fault.
                 i[98] = 200;
                 i[99] = 30;
               }),
       "css[0].inputFreq (offset 98) holds 200, allowed 0..57"},
      {"half a slot not in use", m44,
       changed(m44,
               [](auto& i) {
                 // An unused slot holds 255 in both index bytes. With 255 in the input only, the
                 // output byte is the one reported.
                 i[98] = 255;
                 i[99] = 30;
               }),
       "css[0].outputFreq (offset 99) holds 30, allowed 255, as css[0].inputFreq"},
      {"width choice beyond slotAvailableBands", m44,
       changed(m44,
               [](auto& i) {
                 // Both indices are valid channels, which leaves the width as the only error. The
                 // low four bits of 0xA7 are 7, and that number is reported instead of 167.
                 i[98] = 30;
                 i[99] = 30;
                 i[100] = 0xA7;  // the high four bits are not the width's
               }),
       "css[0].bandwidth (offset 100) holds 7, allowed 0..3"},
      {"threshold of the FM input", m32, changed(m32, [](auto& i) { i[69] = 20; }),
       "bifm.thres (offset 69) holds 20, allowed 45..100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing with a list of one text also fails when the check reports a second field as a
    // consequence of the first.
    EXPECT_EQ(problemsOf(c.image, c.model), std::vector<std::string>{c.problem});
  }
}

// The faults' case: random bytes between the model byte and the end marker pass the check of the
// image as a whole, but not this one; the text names the first few fields, in image order.
TEST(ImageFieldCheck, RandomBytesWithTheMarkersAreNamedFieldByField) {
  const OrvDeviceDsp& model = shipped("ixa/4410");
  const cfg_version& version = layoutOf(model);
  std::mt19937 rng(7);
  // The end marker sits at offset end, so the image needs one byte more than that number.
  std::vector<std::uint8_t> image(static_cast<std::size_t>(version.end) + 1);
  for (auto& byte : image) byte = static_cast<std::uint8_t>(rng());
  // The markers are written after the random fill, which would otherwise overwrite them. 0x79 is
  // the 121 required at the start.
  image[0] = 0x79;
  image[1] = 0x3A;
  image.back() = 0x79;
  // Confirms the premise: the check of the whole image has no objection, so what follows is found
  // by the field check alone.
  ASSERT_EQ(checkConfigurationImage(image, version, model.deviceId), std::nullopt);
  const auto problems = checkImageFields(image, version, model, *shippedData().plans);
  // More than three problems are needed, both for the three texts read below and for the count of
  // the rest at the end.
  ASSERT_GT(problems.size(), 3u);
  // Neighbours may share an offset, as several flags can come from one word, so the order is not
  // strict.
  for (std::size_t i = 1; i < problems.size(); ++i)
    EXPECT_LE(problems[i - 1].offset, problems[i].offset);
  const std::string text = imageFieldProblemsText(problems);
  // Three problems are written out and the rest counted: ten problems would end in "and 7 more".
  EXPECT_EQ(text, problems[0].text() + "; " + problems[1].text() + "; " + problems[2].text() +
                      " and " + std::to_string(problems.size() - 3) + " more");
}

}  // namespace
}  // namespace ixa
