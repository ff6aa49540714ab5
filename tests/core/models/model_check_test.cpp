// The check of a model given from outside against its description, before it is encoded.
#include "models/model_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/codec/shipped_models.h"
#include "models/orv_device_dsp.h"

namespace ixa {
namespace {

using codec_test::shippedData;

// Each description serves as both model and reference, so the values it ships with must lie within
// its own limits. The label tells which device failed.
TEST(ModelCheck, EveryShippedDescriptionPassesItsOwnCheck) {
  const auto& data = shippedData();
  for (const auto& shipped : data.models) {
    EXPECT_EQ(checkModelAgainstDescription(shipped.device, shipped.device, *data.plans),
              std::vector<std::string>{})
        << shipped.label;
  }
}

TEST(ModelCheck, EachOffendingFieldIsNamed) {
  const auto& data = shippedData();
  // Looks the device up by label, so the test does not depend on the order of the list.
  const auto it = std::find_if(data.models.begin(), data.models.end(),
                               [](const auto& m) { return m.label == "ixa/4410"; });
  ASSERT_NE(it, data.models.end());
  const OrvDeviceDsp& description = it->device;
  // Finds the first input where both the input and its attenuation are supported. If there is
  // none, at() throws past the end and the test fails instead of looping on.
  std::size_t supported = 0;
  while (!description.inputs.at(supported).support || !description.inputs.at(supported).att.support)
    ++supported;
  const std::string in = "inputs[" + std::to_string(supported) + "]";
  std::size_t slope = 0;
  while (!description.outputs.at(slope).slope.support) ++slope;
  const std::string out = "outputs[" + std::to_string(slope) + "]";
  // Plan numbers count from zero, so the size of the list is the first number beyond it.
  const auto plans = static_cast<std::int64_t>(data.plans->plans.size());

  const struct {
    const char* what;
    // Spoils one thing in a copy of the description; the expected field is the path the check must
    // report.
    std::function<void(OrvDeviceDsp&)> spoil;
    std::string field;
  } cases[] = {
      {"attenuation above its max",
       [&](OrvDeviceDsp& d) {
         d.inputs[supported].att.value = description.inputs[supported].att.max + 1;
       },
       in + ".att.value"},
      {"limits widened in the model do not count",
       [&](OrvDeviceDsp& d) {
         // Maximum and value are both raised to 1000, so the value fits the model's own limit. The
         // check still has to refuse it, because limits are taken from the description.
         d.outputs[slope].slope.max = 1000;
         d.outputs[slope].slope.value = 1000;
       },
       out + ".slope.value"},
      {"plan number beyond the list", [&](OrvDeviceDsp& d) { d.extras.plans.value = plans; },
       "extras.plans.value"},
      {"slot on an input that does not exist",
       [](OrvDeviceDsp& d) {
         // The slot is switched on first, since the check ignores the contents of a slot not in
         // use.
         d.slots[0].enable = true;
         d.slots[0].inNum = 40;
       },
       "slots[0].inNum"},
      {"channel beyond the plan",
       [](OrvDeviceDsp& d) {
         d.slots[1].enable = true;
         d.slots[1].outIndex = 200;
       },
       "slots[1].outIndex"},
      {"negative channel",
       [](OrvDeviceDsp& d) {
         d.slots[1].enable = true;
         d.slots[1].inIndex = -1;
       },
       "slots[1].inIndex"},
      {"width not offered",
       [](OrvDeviceDsp& d) {
         d.slots[2].enable = true;
         // One past the last index of the offered widths.
         d.slots[2].bandIndex = static_cast<std::int64_t>(d.slotAvailableBands.size());
       },
       "slots[2].bandIndex"},
      {"a slot less than the description", [](OrvDeviceDsp& d) { d.slots.pop_back(); }, "slots"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one spoiled field from leaking into the next.
    OrvDeviceDsp model = description;
    c.spoil(model);
    const auto problems = checkModelAgainstDescription(model, description, *data.plans);
    // Exactly one problem is wanted: a single bad field must not set off further reports.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    // Searching backwards from position 0 matches only at the start of the text. The colon ends
    // the field name, so "slots" does not match a report on "slots[0].inNum".
    EXPECT_EQ(problems[0].rfind(c.field + ":", 0), 0u) << problems[0];
  }

  // A slot not in use may hold anything: the device ignores it.
  OrvDeviceDsp unused = description;
  unused.slots[0].enable = false;
  unused.slots[0].inNum = 200;
  unused.slots[0].inIndex = 999;
  EXPECT_TRUE(checkModelAgainstDescription(unused, description, *data.plans).empty());
}

}  // namespace
}  // namespace ixa
