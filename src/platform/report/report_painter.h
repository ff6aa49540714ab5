#pragma once
// Lays an installation report (src/core/report) out on A4 portrait pages of any paged device:
// QPdfWriter for the exported file and dsptool, QPrinter for the print dialog. One routine, so
// the printed page and the file look the same.
//
// Every page: the flavour's logo and colour band at the top with the report's title and device,
// "n / N" at the bottom. The first page holds the header block and the filter map (vector
// graphics, drawn by FilterMapPainter); the tables follow, breaking between rows onto as many
// pages as needed, the table's title and column headers repeated on each new page.
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <optional>
#include <string>

#include "report/installation_report.h"

class QPagedPaintDevice;

namespace ixa {

struct CustomDefaults;

// The flavour's look on paper.
struct ReportLook {
  QColor primary;
  QImage logo;  // null: no logo drawn
};

// The flavour's primary colour and its logo (read from the shipped assets).
ReportLook reportLookOf(const CustomDefaults& flavour);

// The page every report is laid out on: A4 portrait, these margins.
QMarginsF reportPageMarginsMillimetres();

// Sets `device` to the report's page (A4 portrait, the report's margins) and paints `report` on
// it, starting on the device's current page. Answers the number of pages, or nothing when Qt
// could not paint (the device refused the page or the painter).
std::optional<int> paintInstallationReport(QPagedPaintDevice& device,
                                           const InstallationReport& report,
                                           const ReportLook& look);

}  // namespace ixa
