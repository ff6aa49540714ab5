#include "platform/files/qt_pdf_report_writer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ixa {
namespace {

// A4 portrait in points.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;

// Standard output of a poppler tool; fails the test when the tool fails.
QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  const bool finished = process.waitForFinished(60000);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A report of a few lines and one small table, made without any model.
InstallationReport smallReport(const std::string& device) {
  InstallationReport report;
  report.title = "Installation report";
  report.deviceName = device;
  report.modelId = 44;
  report.header = {{"Device", device}, {"Site", "Roof 3"}};
  report.mapTitle = "Filter map";
  report.map.message = "No filter assigned";
  report.tables.push_back({"Enabled filters", {"#", "Input"}, {{"#1", "UHF 1"}}, {false}, ""});
  return report;
}

class QtPdfReportWriterTest : public ::testing::Test {
 protected:
  std::string pathIn(const QString& name) const { return folder.filePath(name).toStdString(); }
  QStringList folderEntries() const {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  QTemporaryDir folder;
  QtPdfReportWriter writer;
};

TEST_F(QtPdfReportWriterTest, ReportIsAnA4PageWithItsTextsAndPageNumber) {
  const std::string path = pathIn("report.pdf");
  const FileWriteResult result = writer.writeReport(path, smallReport("Ä-Filter 5/7"));
  ASSERT_TRUE(result) << result.error;
  const QString pdf = QString::fromStdString(path);

  const QString info = runTool("pdfinfo", {pdf});
  const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
  ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
  EXPECT_EQ(pages.captured(1).toInt(), 1);
  const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_NEAR(size.captured(1).toDouble(), kPageWidth, 0.5);
  EXPECT_NEAR(size.captured(2).toDouble(), kPageHeight, 0.5);

  const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
  for (const char* wanted : {"Installation report", "Ä-Filter 5/7 (44)", "Roof 3", "Filter map",
                             "No filter assigned", "Enabled filters", "UHF 1"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\n" << text.toStdString();
  // The page number, though poppler may lose the spaces of its small type.
  EXPECT_TRUE(text.contains(QRegularExpression(R"(\b1 ?/ ?1\b)"))) << text.toStdString();
}

TEST_F(QtPdfReportWriterTest, ExistingFileIsReplaced) {
  const std::string path = pathIn("old.pdf");
  std::ofstream(path) << "not a report, and longer than nothing";
  ASSERT_TRUE(writer.writeReport(path, smallReport("DSP A")));
  EXPECT_TRUE(runTool("pdftotext", {QString::fromStdString(path), "-"}).contains("DSP A (44)"));
  EXPECT_EQ(folderEntries(), QStringList{"old.pdf"});
}

TEST_F(QtPdfReportWriterTest, UnwritablePathFailsVisiblyAndLeavesNoFile) {
  std::ofstream(pathIn("plain-file")) << "x";
  QDir(folder.path()).mkdir("existing-folder");
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"folder does not exist", pathIn("missing/report.pdf")},
      {"parent is a plain file", pathIn("plain-file/report.pdf")},
      {"target is a folder", pathIn("existing-folder")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FileWriteResult result = writer.writeReport(c.path, smallReport("DSP A"));
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
    EXPECT_EQ(folderEntries(), (QStringList{"existing-folder", "plain-file"}));
    EXPECT_TRUE(QDir(folder.filePath("existing-folder")).isEmpty());
  }
}

}  // namespace
}  // namespace ixa
