#pragma once
// The file name offered to the user when saving a device's configuration or its report.
#include <chrono>
#include <string>
#include <string_view>

namespace ixa {

inline constexpr std::string_view kConfigFileExtension = ".txt";
inline constexpr std::string_view kPdfReportExtension = ".pdf";

// The device name with every "/" removed, "_", the date as yyyymmdd, then the extension:
// "A/B" on 31 January 2024 with ".txt" gives "AB_20240131.txt".
std::string suggestedFileName(std::string_view deviceName, std::chrono::year_month_day date,
                              std::string_view extension);

// Today's date in the computer's local time zone.
std::chrono::year_month_day localToday();

}  // namespace ixa
