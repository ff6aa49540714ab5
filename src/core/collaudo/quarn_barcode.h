#pragma once
// The bench barcode: product, bench, serial (5 digits), ISO week (2 digits), year (2 digits),
// "-", operator, hardware release, firmware release, brand. With the bench's code widths and
// releases of two digits it has 19 characters.
//
// The week is the ISO 8601 week and the year the calendar year of the day, as the barcodes
// already on devices are composed: 2027-01-01 (ISO week 53 of 2026) gives "5327", 2024-12-30
// (ISO week 1 of 2025) gives "0124".
#include <chrono>
#include <cstdint>
#include <string>

namespace ixa {

struct IsoWeek {
  int year = 0;       // the ISO week-numbering year
  unsigned week = 0;  // 1 to 53
  bool operator==(const IsoWeek&) const = default;
};

// std::invalid_argument for a date that does not exist.
IsoWeek isoWeekOf(std::chrono::year_month_day date);

struct QuarnBarcodeFields {
  std::string productCode;
  std::string benchCode;
  std::int64_t serial = 0;
  std::string operatorCode;
  int hw = 0;
  int fw = 0;
  std::string brandCode;
};

std::string composeQuarnBarcode(const QuarnBarcodeFields& fields,
                                std::chrono::year_month_day today);

// A serial number as the bench shows it: 5 digits with leading zeros.
std::string serialText(std::int64_t serial);

}  // namespace ixa
