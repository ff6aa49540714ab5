#pragma once
// The installation report: a record of one device's configuration to hand to the customer or
// keep for the next visit. This is the report's whole content as plain data and display texts in
// the current language; the PDF export, the printer and dsptool only lay it out.
//
// Content: a title, the header block (device and model id, the Info panel's releases, serial and
// barcode, date and time, program and version, then the user's Site, Installer, Customer and
// Notes, each left out when empty), the filter map, and the tables of inputs, outputs, extras and
// enabled filters with the editor's own texts and units. Overlapping filters are flagged. The
// device's passwords are never read.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "map/filter_map.h"

namespace ixa {

class Channel_Plans;
struct OrvDeviceDsp;

// What the user adds to a report; empty fields are left out.
struct ReportFields {
  std::string site;
  std::string installer;
  std::string customer;
  std::string notes;

  bool operator==(const ReportFields&) const = default;
};

// When and by what the report is made.
struct ReportStamp {
  std::string dateTime;  // as the user reads it ("2026-12-16 14:05")
  std::string program;   // "IXA USB"
  std::string version;   // "1.0.0"

  bool operator==(const ReportStamp&) const = default;
};

struct ReportLine {
  std::string label;
  std::string value;

  bool operator==(const ReportLine&) const = default;
};

// A table: column headers (none drawn when all are empty), rows of cells, a flag per row
// (drawn in the overlap colour), and the line shown instead of rows when there are none.
struct ReportTable {
  std::string title;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> flagged;
  std::string emptyText;

  bool operator==(const ReportTable&) const = default;
};

struct InstallationReport {
  std::string title;       // "Installation report"
  std::string deviceName;  // also the heading's second line
  std::int64_t modelId = 0;
  std::vector<ReportLine> header;
  std::string mapTitle;
  FilterMap map;
  std::vector<ReportTable> tables;  // inputs, outputs, extras, enabled filters

  bool operator==(const InstallationReport&) const = default;
};

// The report of `device` (left untouched: the report works on a copy) with `plans`, in the
// current language. Without any channel plan the map carries the no-plan message and there are
// no tables.
InstallationReport buildInstallationReport(const OrvDeviceDsp& device,
                                           std::shared_ptr<const Channel_Plans> plans,
                                           const ReportFields& fields, const ReportStamp& stamp);

// The stamp of a report made at `when` (local time, "2026-12-16 14:05") by `program` at this
// build's version.
ReportStamp reportStampAt(std::time_t when, std::string program);

// "3 / 7": the footer of page `page` (from 1) of `pages`.
std::string pageNumberText(int page, int pages);

// `text` without leading and trailing white space; a field of only spaces counts as empty.
std::string trimmedField(const std::string& text);

}  // namespace ixa
