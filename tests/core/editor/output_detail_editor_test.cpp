// The output editor: attenuation per type, slope and VHF attenuation, CLEAR and back arrow.
#include "editor/output_detail_editor.h"

#include <gtest/gtest.h>

#include "editor_fixtures.h"

namespace ixa {
namespace {

using namespace editor_test;

// The output is copied out of a temporary device, so a test can edit it freely and use it as the
// model that results are applied to.
class OutputEditorTest : public ::testing::Test {
 protected:
  QuietLog quiet;
  English english;
  Output output = usbModel()->outputs[0];  // LEVEL 0..20 floor 95, slope 0..10, VHF att 0..15
};

// LEVEL counts down from the top, 20 + 95 - 5 = 110dBuV. The slider holds the negated value, so
// moving it to -2 stores 2.
TEST_F(OutputEditorTest, LevelSliderRunsNegated) {
  output.att.value = 5;
  OutputDetailEditor e(output);
  EXPECT_EQ(e.title(), "Output OUT");
  EXPECT_EQ(e.attText(), "LEVEL: 110dBuV");
  EXPECT_EQ(e.attSlider(), (SliderSetting{.min = -20, .max = 0, .value = -5, .divisions = 20}));
  e.moveAttSlider(-2);
  EXPECT_EQ(e.output().att.value, 2);
}

// The floor of 3 must not appear in the ATTEN text, unlike on an input, and this slider isn't
// negated. For ONOFF the stored value is reversed: 1 is off, 0 is on.
TEST_F(OutputEditorTest, AttenSliderAndOnOffSwitch) {
  output.att.type = OutputAttenuationType::ATTEN;
  output.att.floor = 3;
  output.att.value = 5;
  OutputDetailEditor atten(output);
  EXPECT_EQ(atten.attText(), "ATTEN: -5dB");
  EXPECT_EQ(atten.attSlider().min, 0);
  atten.moveAttSlider(12);
  EXPECT_EQ(atten.output().att.value, 12);

  output.att.type = OutputAttenuationType::ONOFF;
  output.att.max = 1;
  output.att.value = 1;
  OutputDetailEditor onoff(output);
  EXPECT_TRUE(onoff.attIsSwitch());
  EXPECT_FALSE(onoff.attSwitchOn());
  EXPECT_EQ(onoff.attText(), "AMP: OFF");
  onoff.setAttSwitch(true);
  EXPECT_EQ(onoff.output().att.value, 0);
}

// The VHF attenuation drops the fraction, so 9.8 reads -9dB.
TEST_F(OutputEditorTest, ClearRestoresAllThreeAndBackArrowLeavesTheModel) {
  const Output model = output;
  OutputDetailEditor e(output);
  e.moveAttSlider(-7);
  e.moveSlope(4);
  e.moveAttVhf(9.8);
  EXPECT_EQ(e.slopeText(), "SLOPE: -4dB");
  EXPECT_EQ(e.attVhfText(), "VHF ATT: -9dB");
  e.clear();
  EXPECT_EQ(e.output(), model);
  EXPECT_FALSE(applyOutputResult(output, e.close(CloseReason::BackArrow)));
  EXPECT_EQ(output, model);

  // After the clear, only the slope is moved again. The confirmed result must carry that 4 and the
  // original attenuation, with no trace of the earlier -7.
  e.moveSlope(4);
  ASSERT_TRUE(applyOutputResult(output, e.close(CloseReason::Confirm)));
  EXPECT_EQ(output.slope.value, 4);
  EXPECT_EQ(output.att.value, model.att.value);
}

}  // namespace
}  // namespace ixa
