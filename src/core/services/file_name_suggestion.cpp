/*
 * Builds a default file name from a device name, a date and an extension, and supplies the local
 * date for it.
 */
#include "services/file_name_suggestion.h"

#include <cstdio>
#include <ctime>

namespace ixa {

std::string suggestedFileName(std::string_view deviceName, std::chrono::year_month_day date,
                              std::string_view extension) {
  std::string name;
  name.reserve(deviceName.size() + 10 + extension.size());
  for (const char c : deviceName) {
    if (c != '/') name.push_back(c);
  }
  // "_20240131" takes nine characters and the terminator, so a four-digit year fits easily.
  char digits[16];
  std::snprintf(digits, sizeof digits, "_%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  name += digits;
  name += extension;
  return name;
}

std::chrono::year_month_day localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become January 2024.
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace ixa
