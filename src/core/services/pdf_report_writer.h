#pragma once
// Writes the one-page PDF report that names a device.
#include <string>

#include "services/file_result.h"

namespace ixa {

// Guarantees: the call returns only when the file is complete on disk or the attempt failed;
// a failure leaves no file behind and any previous file at the path untouched; nothing throws.
class PdfReportWriter {
 public:
  virtual ~PdfReportWriter() = default;
  virtual FileWriteResult writeReport(const std::string& path, const std::string& deviceName) = 0;
};

}  // namespace ixa
