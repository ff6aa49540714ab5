/*
 * Checks the suggested file names: slashes are removed from the given name, then an underscore,
 * the date as eight digits and the extension follow, so "//x//y/" on 9 December 1999 gives
 * "xy_19991209.pdf".
 */
#include "services/file_name_suggestion.h"

#include <gtest/gtest.h>

namespace ixa {
namespace {

using namespace std::chrono;

TEST(FileNameSuggestion, DropsSlashesAndAppendsZeroPaddedDateAndExtension) {
  const struct {
    const char* name;
    year_month_day date;
    std::string_view extension;
    const char* expected;
  } cases[] = {
      {"A/B", 2024y / January / 31d, kConfigFileExtension, "AB_20240131.ixa"},
      {"A/B", 2024y / January / 31d, kPdfReportExtension, "AB_20240131.pdf"},
      {"DSP 123", 2025y / March / 5d, kConfigFileExtension, "DSP 123_20250305.ixa"},
      {"//x//y/", 1999y / December / 9d, kPdfReportExtension, "xy_19991209.pdf"},
      {"", 2024y / February / 29d, kConfigFileExtension, "_20240229.ixa"},
      {"Ä_8/2", 2024y / October / 10d, kConfigFileExtension, "Ä_82_20241010.ixa"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(suggestedFileName(c.name, c.date, c.extension), c.expected) << c.name;
  }
}

TEST(FileNameSuggestion, LocalTodayIsAValidCalendarDate) {
  // The clock decides this value, so only its bounds are checked: a real date, no earlier than
  // 2024.
  const year_month_day today = localToday();
  EXPECT_TRUE(today.ok());
  EXPECT_GE(today.year(), 2024y);
}

}  // namespace
}  // namespace ixa
