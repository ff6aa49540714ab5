#pragma once
// Writes a device's installation report as a PDF file.
#include <string>

#include "report/installation_report.h"
#include "services/file_result.h"

namespace ixa {

// Guarantees: the call returns only when the file is complete on disk or the attempt failed;
// a failure leaves no file behind and any previous file at the path untouched; nothing throws.
class PdfReportWriter {
 public:
  virtual ~PdfReportWriter() = default;
  virtual FileWriteResult writeReport(const std::string& path,
                                      const InstallationReport& report) = 0;
};

}  // namespace ixa
