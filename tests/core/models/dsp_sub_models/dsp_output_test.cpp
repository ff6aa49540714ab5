/*
 * Checks that a copied output equals its source and that changing the copy's attenuation, slope
 * and attvhf values leaves the source at the fixture's 10, 3 and 0.
 */
#include "models/dsp_sub_models/dsp_output.h"

#include <gtest/gtest.h>

#include "core/models/model_fixtures.h"

namespace ixa {
namespace {

TEST(Output, CopyIsEqualAndIndependent) {
  const Output original = Output::fromJson(model_test::validDescription()["outputs"][0]);
  Output copy = Output::from(original);
  EXPECT_EQ(copy, original);
  copy.att.value = 0;
  copy.slope.value = 0;
  copy.attvhf.value = 9;
  EXPECT_EQ(original.att.value, 10);
  EXPECT_EQ(original.slope.value, 3);
  EXPECT_EQ(original.attvhf.value, 0);
}

}  // namespace
}  // namespace ixa
