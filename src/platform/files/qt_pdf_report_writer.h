#pragma once
// The installation report as a PDF file, on Qt's own PDF writer and the report's painter
// (src/platform/report): A4 portrait pages, as many as the report needs.
#include <optional>

#include "platform/files/qt_file_store.h"
#include "platform/report/report_painter.h"
#include "services/pdf_report_writer.h"

namespace ixa {

// The document is built in memory and then written through QtFileStore, so the file appears
// complete or not at all, and an existing target that is not a regular file is refused. Needs a
// QGuiApplication (fonts); without one it reports a failure.
class QtPdfReportWriter final : public PdfReportWriter {
 public:
  // Without a look, the selected flavour's (read when the report is written).
  explicit QtPdfReportWriter(std::optional<ReportLook> look = std::nullopt)
      : look_(std::move(look)) {}

  FileWriteResult writeReport(const std::string& path, const InstallationReport& report) override;

 private:
  std::optional<ReportLook> look_;
  QtFileStore files_;
};

}  // namespace ixa
