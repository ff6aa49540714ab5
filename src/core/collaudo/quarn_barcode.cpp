/*
 * Composes the bench barcode from its codes, the serial and the date; isoWeekOf supplies the week
 * and rejects an impossible date before any text is built.
 */
#include "collaudo/quarn_barcode.h"

#include <cstdio>
#include <stdexcept>

namespace ixa {
namespace {

std::string twoDigits(long value) {
  char out[24];
  std::snprintf(out, sizeof out, "%02ld", value);
  return out;
}

}  // namespace

IsoWeek isoWeekOf(std::chrono::year_month_day date) {
  using namespace std::chrono;
  if (!date.ok()) throw std::invalid_argument("isoWeekOf: the date does not exist");
  const sys_days day{date};
  // The Thursday of the same Monday-to-Sunday week decides the week's year.
  const sys_days thursday = day + days{4 - static_cast<int>(weekday{day}.iso_encoding())};
  // 2027-01-01 is a Friday, so its Thursday is 2026-12-31: 364 days after 1 January, 364 / 7 + 1 =
  // week 53 of 2026.
  const year isoYear = year_month_day{thursday}.year();
  const sys_days firstOfYear{isoYear / January / 1};
  return {static_cast<int>(isoYear),
          static_cast<unsigned>((thursday - firstOfYear).count() / 7 + 1)};
}

std::string composeQuarnBarcode(const QuarnBarcodeFields& f, std::chrono::year_month_day today) {
  const IsoWeek week = isoWeekOf(today);
  // The second "+ 100) % 100" keeps the year digits non-negative, since % keeps the sign of a
  // negative year.
  return f.productCode + f.benchCode + serialText(f.serial) + twoDigits(week.week) +
         twoDigits(((static_cast<int>(today.year()) % 100) + 100) % 100) + "-" + f.operatorCode + std::to_string(f.hw) +
         std::to_string(f.fw) + f.brandCode;
}

std::string serialText(std::int64_t serial) {
  char out[24];
  std::snprintf(out, sizeof out, "%05lld", static_cast<long long>(serial));
  return out;
}

}  // namespace ixa
