// Display texts of the panels and editors: value forms per attenuation type, frequency and
// release forms, bar fractions.
#include "editor/dsp_widgets_texts.h"

#include <gtest/gtest.h>

#include "editor_fixtures.h"

namespace ixa {
namespace {

using editor_test::English;

// Fills in an input attenuation with step 1 and both support and userChange set, so a case row
// names only what the text and bar depend on: type, range, floor and value.
Input::_Attenuation inAtt(InputAttenuationType type, std::int64_t min, std::int64_t max,
                          std::int64_t floor, std::int64_t value) {
  Input::_Attenuation a;
  a.support = a.userChange = true;
  a.type = type;
  a.min = min;
  a.max = max;
  a.step = 1;
  a.floor = floor;
  a.value = value;
  return a;
}

// The output counterpart of inAtt. The range starts at 0 here, so a row gives only the maximum,
// floor and value.
Output::_Attenuation outAtt(OutputAttenuationType type, std::int64_t max, std::int64_t floor,
                            std::int64_t value) {
  Output::_Attenuation a;
  a.type = type;
  a.min = 0;
  a.max = max;
  a.step = 1;
  a.floor = floor;
  a.value = value;
  return a;
}

// Pins text, label and bar together, because they treat the floor differently: the floor shifts
// the text but leaves the bar alone.
TEST(InputAttenuationText, FollowsTheTypeRule) {
  using T = InputAttenuationType;
  struct Case {
    Input::_Attenuation att;
    std::string text;
    std::string label;
    double fraction;
  };
  // AMPLIF and LEVEL count down from the top: max + floor - value, so 20 + 10 - 5 reads +25dB and
  // 30 + 80 - 10 reads 100dBuV, with the bar at 1 - value / max. ATTEN negates floor + value, and
  // its bar grows with the value, 5 / 20. For VALUES4 and ONOFF a lower value means more gain, so
  // value 0 is the full bar. With VALUES4, value 1 reads MID at floor 0 but OFF at floor 1.
  const Case cases[] = {
      {inAtt(T::ATTEN, 0, 20, 0, 5), "-5dB", "ATTEN: ", 0.25},
      {inAtt(T::ATTEN, 0, 20, 3, 5), "-8dB", "ATTEN: ", 0.25},  // the input adds its floor
      {inAtt(T::AMPLIF, 0, 20, 10, 5), "+25dB", "AMPLI: ", 0.75},
      {inAtt(T::LEVEL, 0, 30, 80, 10), "100dBuV", "LEVEL: ", 1.0 - 10.0 / 30.0},
      {inAtt(T::VALUES4, 0, 2, 0, 1), "MID", "AMPLI: ", 0.5},
      {inAtt(T::VALUES4, 0, 2, 0, 0), "HIGH", "AMPLI: ", 1.0},
      {inAtt(T::VALUES4, 0, 2, 1, 1), "OFF", "AMPLI: ", 0.5},
      {inAtt(T::VALUES4, 0, 2, 0, 3), "?", "AMPLI: ", 0.0},  // outside the three steps
      {inAtt(T::VALUES4, 0, 2, 0, -1), "?", "AMPLI: ", 1.0},
      {inAtt(T::ONOFF, 0, 1, 0, 1), "OFF", "AMPLI: ", 0.0},
      {inAtt(T::ONOFF, 0, 1, 0, 0), "ON", "AMPLI: ", 1.0},
      {inAtt(T::ONOFF, 0, 2, 0, 1), "?", "AMPLI: ", 0.5},
      {inAtt(T::ATTEN, 0, 20, 0, 30), "-30dB", "ATTEN: ", 1.0},  // bar clamped
      {inAtt(T::AMPLIF, 0, 0, 0, 0), "+0dB", "AMPLI: ", 0.0},    // zero max: empty bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetVisualValue(c.att), c.text);
    EXPECT_EQ(attLabel(c.att.type), c.label);
    EXPECT_DOUBLE_EQ(barFraction(c.att), c.fraction);
  }
}

// The threshold text is the plain number, with no floor or maximum worked into it.
TEST(InputThresholdText, IsTheValueInDbuv) {
  Input::_Threshold th;
  th.value = 55;
  EXPECT_EQ(GetVisualValue(th), "55dBuV");
}

TEST(OutputTexts, HeaderValueAndBarByType) {
  const English english;
  using T = OutputAttenuationType;
  struct Case {
    Output::_Attenuation att;
    std::string header;
    std::string text;
    double fraction;
  };
  // LEVEL gives 20 + 95 - 0 = 115dBuV. A value of -10 still reads 20 + 95 + 10 = 125dBuV, while
  // its bar, 1 + 10 / 20 = 1.5, is cut to 1.0. ATTEN with floor 3 and value 5 stays at -5dB, where
  // an input would show -8dB.
  const Case cases[] = {
      {outAtt(T::ATTEN, 20, 3, 5), "ATTEN: ", "-5dB", 0.25},  // no floor added
      {outAtt(T::AMPLIF, 20, 10, 5), "AMP: ", "+25dB", 0.75},
      {outAtt(T::LEVEL, 20, 95, 0), "LEVEL: ", "115dBuV", 1.0},
      {outAtt(T::ONOFF, 1, 0, 1), "AMP: ", "OFF", 0.0},
      {outAtt(T::ONOFF, 1, 0, 0), "AMP: ", "ON", 1.0},
      {outAtt(T::LEVEL, 20, 95, -10), "LEVEL: ", "125dBuV", 1.0},  // clamped at full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetHeader(c.att), c.header);
    EXPECT_EQ(GetVisualValue(c.att), c.text);
    EXPECT_DOUBLE_EQ(barFraction(c.att), c.fraction);
  }
  // A slope is stored as a positive number and shown with a minus sign.
  Output::_SteppedValue slope;
  slope.value = 4;
  EXPECT_EQ(GetVisualValue(slope), "-4dB");
}

// The header is copied into a string and the locale set back to English before the check, so a
// failure can't leave French on for later tests. The expected text is read from the French table
// directly and doesn't depend on the current locale.
TEST(OutputTexts, HeaderIsTranslated) {
  LocaleSettings::setLocale(AppLocale::fr);
  const std::string header = GetHeader(outAtt(OutputAttenuationType::LEVEL, 20, 95, 0));
  LocaleSettings::setLocale(AppLocale::en);
  EXPECT_EQ(header, Translations::of(AppLocale::fr).level() + ": ");
}

// The value is a position in availables, not a voltage: position 1 of {12, 24} is 24V, and
// position 2 is past the end and gives "?".
TEST(RemoteSupplyText, IsTheVoltageAtTheChosenPosition) {
  Extras::_remoteDC r;
  r.availables = {12, 24};
  r.value = 1;
  EXPECT_EQ(GetVisualValue(r), "24V");
  r.value = 2;
  EXPECT_EQ(GetVisualValue(r), "?");
}

// Whole numbers keep one decimal, while 0.1 + 0.2 needs all 17 digits, because fewer would read
// back as a different double.
TEST(FormatMHz, ShortestFormThatReadsBackWithOneDecimalAtLeast) {
  const std::pair<double, std::string> cases[] = {
      {474.0, "474.0"}, {177.5, "177.5"}, {8.0, "8.0"},       {0.1 + 0.2, "0.30000000000000004"},
      {24.0, "24.0"},   {33.0, "33.0"},   {178.75, "178.75"}, {0.0, "0.0"}};
  for (const auto& [mhz, text] : cases) {
    EXPECT_EQ(formatMHz(mhz), text);
    // Exact equality is intended here: the text must read back to the same double, not to a near
    // one.
    EXPECT_EQ(std::stod(text), mhz);
  }
}

// Digits after the second are dropped, so 123 and 12 both read 1.2. Numbers below 10, negative
// ones included, have no two digits to show and give "?".
TEST(FormatRelease, TakesTheFirstTwoDigits) {
  const std::pair<std::int64_t, std::string> cases[] = {
      {23, "2.3"}, {123, "1.2"}, {12, "1.2"}, {10, "1.0"}, {0, "?"}, {7, "?"}, {-5, "?"}};
  for (const auto& [release, text] : cases) EXPECT_EQ(formatRelease(release), text) << release;
}

// The last argument turns the bar round: 5 of 20 is 0.25, or 0.75 when inverted. Clamping comes
// after the inversion, so 40 of 20 inverted is 1 - 2 = -1 and ends at 0. A zero maximum gives 0 in
// both directions, not a full bar when inverted.
TEST(BarFraction, ClampsAndNeverDividesByZero) {
  EXPECT_DOUBLE_EQ(barFraction(5, 20, false), 0.25);
  EXPECT_DOUBLE_EQ(barFraction(5, 20, true), 0.75);
  EXPECT_DOUBLE_EQ(barFraction(40, 20, false), 1.0);
  EXPECT_DOUBLE_EQ(barFraction(-4, 20, false), 0.0);
  EXPECT_DOUBLE_EQ(barFraction(40, 20, true), 0.0);
  EXPECT_DOUBLE_EQ(barFraction(5, 0, false), 0.0);
  EXPECT_DOUBLE_EQ(barFraction(5, 0, true), 0.0);
}

}  // namespace
}  // namespace ixa
