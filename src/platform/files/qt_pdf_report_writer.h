#pragma once
// The PDF report on Qt's own PDF writer: one A4 portrait page, 2 cm margins, one line
// "Hello World: " + device name centred in the area inside the margins, in the default font.
#include "platform/files/qt_file_store.h"
#include "services/pdf_report_writer.h"

namespace ixa {

// The document is built in memory and then written through QtFileStore, so the file appears
// complete or not at all. Needs a QGuiApplication (fonts); without one it reports a failure.
class QtPdfReportWriter final : public PdfReportWriter {
 public:
  FileWriteResult writeReport(const std::string& path, const std::string& deviceName) override;

 private:
  QtFileStore files_;
};

}  // namespace ixa
