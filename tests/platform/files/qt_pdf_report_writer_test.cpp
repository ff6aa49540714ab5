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

// A4 portrait in points, and the 2 cm margins.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 56.69;

// Standard output of a poppler tool; fails the test when the tool fails.
QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  const bool finished = process.waitForFinished(60000);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

struct Box {
  double xMin, yMin, xMax, yMax;
};

// Every word pdftotext finds, with its box in points from the page's top-left corner.
std::vector<std::pair<QString, Box>> wordsOf(const QString& pdf) {
  const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<std::pair<QString, Box>> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words.push_back({m.captured(5),
                     {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()}});
  }
  return words;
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

TEST_F(QtPdfReportWriterTest, ReportIsOneA4PageWithOnlyTheGreetingCentred) {
  for (const QString name : {"DSP A", "DSP 123", "Ä-Filter 5/7"}) {
    SCOPED_TRACE(name.toStdString());
    const std::string path = pathIn("report.pdf");
    const FileWriteResult result = writer.writeReport(path, name.toStdString());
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

    EXPECT_EQ(runTool("pdftotext", {pdf, "-"}).simplified(), "Hello World: " + name);

    const auto words = wordsOf(pdf);
    ASSERT_FALSE(words.empty());
    Box line = words.front().second;
    for (const auto& [text, box] : words) {
      line = {std::min(line.xMin, box.xMin), std::min(line.yMin, box.yMin),
              std::max(line.xMax, box.xMax), std::max(line.yMax, box.yMax)};
      EXPECT_NEAR(box.yMin, words.front().second.yMin, 0.5)
          << "not one line: " << text.toStdString();
    }
    EXPECT_GT(line.xMin, kMargin);
    EXPECT_LT(line.xMax, kPageWidth - kMargin);
    EXPECT_NEAR((line.xMin + line.xMax) / 2, kPageWidth / 2, 2.0);
    EXPECT_NEAR((line.yMin + line.yMax) / 2, kPageHeight / 2, 8.0);
  }
}

TEST_F(QtPdfReportWriterTest, ExistingFileIsReplaced) {
  const std::string path = pathIn("old.pdf");
  std::ofstream(path) << "not a report, and longer than nothing";
  ASSERT_TRUE(writer.writeReport(path, "DSP A"));
  EXPECT_EQ(runTool("pdftotext", {QString::fromStdString(path), "-"}).simplified(),
            "Hello World: DSP A");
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
    const FileWriteResult result = writer.writeReport(c.path, "DSP A");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
    EXPECT_EQ(folderEntries(), (QStringList{"existing-folder", "plain-file"}));
    EXPECT_TRUE(QDir(folder.filePath("existing-folder")).isEmpty());
  }
}

}  // namespace
}  // namespace ixa
