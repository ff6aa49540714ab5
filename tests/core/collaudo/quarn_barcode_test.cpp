/*
 * Pins how a date and a set of fields become the 19-character bench barcode. isoWeekOf gives the
 * week and the year that week belongs to, while composeQuarnBarcode prints the week next to the
 * calendar year of the date, so the two can disagree around New Year. serialText is checked on its
 * own for the five-digit form.
 */
#include "collaudo/quarn_barcode.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ixa {
namespace {

using namespace std::chrono;

TEST(QuarnBarcode, IsoWeekAndItsYear) {
  struct Case {
    year_month_day date;
    IsoWeek expected;
  };
  const Case cases[] = {
      {2026y / January / 7, {2026, 2}},    {2026y / June / 15, {2026, 25}},
      {2026y / December / 31, {2026, 53}},  // 2026 starts on a Thursday: 53 weeks
      {2027y / January / 1, {2026, 53}},    // a Friday still in the last week of 2026
      {2021y / January / 3, {2020, 53}},    // a Sunday in the last week of 2020
      {2024y / December / 30, {2025, 1}},   // 2025 starts on a Wednesday: its week 1 starts here
      {2025y / January / 1, {2025, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isoWeekOf(c.date), c.expected)
        << static_cast<int>(c.date.year()) << "-" << static_cast<unsigned>(c.date.month()) << "-"
        << static_cast<unsigned>(c.date.day());
  }
  // February 30 can be built as a year_month_day but is no real day, so isoWeekOf has to refuse it
  // instead of returning a week.
  EXPECT_THROW(isoWeekOf(2026y / February / 30), std::invalid_argument);
}

TEST(QuarnBarcode, FieldsInOrderWithIsoWeekAndCalendarYear) {
  const QuarnBarcodeFields fields{.productCode = "D2",
                                  .benchCode = "1",
                                  .serial = 1,
                                  .operatorCode = "A",
                                  .hw = 10,
                                  .fw = 10,
                                  .brandCode = "I"};
  // Read it as D2, 1, 00001, 02, 26, a dash, A, 10, 10, I: product, bench, serial, ISO week,
  // two-digit year, operator, hw, fw, brand.
  EXPECT_EQ(composeQuarnBarcode(fields, 2026y / January / 7), "D21000010226-A1010I");
  EXPECT_EQ(composeQuarnBarcode(fields, 2026y / December / 31), "D21000015326-A1010I");
  EXPECT_EQ(composeQuarnBarcode(fields, 2027y / January / 1), "D21000015327-A1010I");
  // 30 December 2024 lies in week 1 of 2025, yet the date part reads 0124: the ISO week beside the
  // calendar year.
  EXPECT_EQ(composeQuarnBarcode(fields, 2024y / December / 30), "D21000010124-A1010I");

  const QuarnBarcodeFields other{.productCode = "K1",
                                 .benchCode = "7",
                                 .serial = 65535,
                                 .operatorCode = "S",
                                 .hw = 99,
                                 .fw = 42,
                                 .brandCode = "X"};
  const std::string barcode = composeQuarnBarcode(other, 2000y / March / 1);
  EXPECT_EQ(barcode, "K17655350900-S9942X");
  EXPECT_EQ(barcode.size(), 19u);
}

TEST(QuarnBarcode, SerialTextHasFiveDigits) {
  EXPECT_EQ(serialText(0), "00000");
  EXPECT_EQ(serialText(1), "00001");
  EXPECT_EQ(serialText(65535), "65535");
}

}  // namespace
}  // namespace ixa
