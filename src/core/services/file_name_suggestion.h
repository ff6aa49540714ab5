#pragma once
// The file name offered to the user when saving a device's configuration or its report.
#include <chrono>
#include <string>
#include <string_view>

namespace ixa {

// Saved configurations are named *.ixa (a *.txt name made a binary image open in a text editor);
// files of any name still load.
inline constexpr std::string_view kConfigFileExtension = ".ixa";
inline constexpr std::string_view kPdfReportExtension = ".pdf";

// The device name with every "/" removed, "_", the date as yyyymmdd, then the extension:
// "A/B" on 31 January 2024 with ".ixa" gives "AB_20240131.ixa".
std::string suggestedFileName(std::string_view deviceName, std::chrono::year_month_day date,
                              std::string_view extension);

// Today's date in the computer's local time zone.
std::chrono::year_month_day localToday();

}  // namespace ixa
