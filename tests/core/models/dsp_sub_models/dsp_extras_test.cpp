/*
 * Checks that a copied extras record equals its source yet shares no data with it, and that a step
 * read from JSON is left out on writing.
 */
#include "models/dsp_sub_models/dsp_extras.h"

#include <gtest/gtest.h>

#include "core/models/model_fixtures.h"

namespace ixa {
namespace {

TEST(Extras, CopyHasItsOwnSubRecordsAndLists) {
  const Extras original = Extras::fromJson(model_test::validDescription()["extras"]);
  Extras copy = Extras::from(original);
  EXPECT_EQ(copy, original);
  // The edits touch a list, a list element, a plain value and an optional, so a sub-record or list
  // shared with the original would show below.
  copy.remoteDC.availables.push_back(5);
  copy.lte.availables[0] = "ON";
  copy.plans.availables.clear();
  copy.fir.value = 1;
  copy.threshold.step.reset();
  EXPECT_EQ(original.remoteDC.availables, (std::vector<std::int64_t>{12, 24}));
  EXPECT_EQ(original.lte.availables[0], "OFF");
  EXPECT_EQ(original.plans.availables.size(), 2u);
  EXPECT_EQ(original.fir.value, 0);
  EXPECT_EQ(original.threshold.step, 2);
}

TEST(Extras, ThresholdIsWrittenWithoutStep) {
  const Extras extras = Extras::fromJson(model_test::validDescription()["extras"]);
  // The fixture holds step 2, so its absence here is the work of toJson.
  const Json written = extras.toJson();
  EXPECT_FALSE(written["threshold"].contains("step"));
  EXPECT_EQ(written["threshold"]["value"], 58);
}

}  // namespace
}  // namespace ixa
