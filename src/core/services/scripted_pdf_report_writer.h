#pragma once
// Test stand-in for the PDF report writer: records each request and answers a scripted result
// without touching the disk.
#include <string>
#include <utility>
#include <vector>

#include "services/pdf_report_writer.h"

namespace ixa {

class ScriptedPdfReportWriter final : public PdfReportWriter {
 public:
  struct Request {
    std::string path;
    std::string deviceName;
    InstallationReport report;
  };

  explicit ScriptedPdfReportWriter(FileWriteResult result = FileWriteResult::success())
      : result_(std::move(result)) {}

  void setResult(FileWriteResult result) { result_ = std::move(result); }
  const std::vector<Request>& requests() const { return requests_; }

  FileWriteResult writeReport(const std::string& path, const InstallationReport& report) override {
    requests_.push_back({path, report.deviceName, report});
    return result_;
  }

 private:
  FileWriteResult result_;
  std::vector<Request> requests_;
};

}  // namespace ixa
