// dsptool report end to end: the real tool on a configuration image with 30 filters, its PDF read
// back with poppler: every text `dsptool show` prints for the same image, the page numbers against
// the page count, the optional fields only when given, no password, and the texts of each language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "codec/device_plan.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

constexpr int kUserPassword = 48271;
constexpr int kGlobalPassword = 31337;

struct ToolRun {
  int exitCode = -1;
  QString output;
};

// Standard output only (the tools log on standard error).
ToolRun run(const QString& program, const QStringList& args) {
  QProcess tool;
  tool.start(program, args);
  tool.waitForFinished(120000);
  return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
          QString::fromUtf8(tool.readAllStandardOutput())};
}

ToolRun dsptool(const QStringList& args) { return run(QStringLiteral(IXA_DSPTOOL_PATH), args); }

int pageCount(const QString& pdf) {
  const QString info = run("pdfinfo", {pdf}).output;
  const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
  return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString pageText(const QString& pdf, int page) {
  return run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf,
                           "-"})
      .output;
}

// "n / N" as poppler extracts it: small type may lose the spaces.
QRegularExpression pageNumber(int page, int pages) {
  return QRegularExpression(QStringLiteral(R"(\b%1 ?/ ?%2\b)").arg(page).arg(pages));
}

QString wholeText(const QString& pdf) { return run("pdftotext", {"-layout", pdf, "-"}).output; }

class DsptoolReport : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    setLogSink([](LogLevel, const std::string&) {});
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    auto device = OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
    ASSERT_NE(device, nullptr);
    const auto plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
    device->setChannelPlans(plans);
    const Plan& plan = *currentPlan(*device);
    // Every one of the 30 filters in use, two of them on the same channel.
    for (std::size_t s = 0; s < device->slots.size(); ++s) {
      Slot& slot = device->slots[s];
      slot.enable = true;
      slot.inNum = static_cast<std::int64_t>(s % 2);
      slot.inIndex = slot.outIndex = plan.uhf.lower + static_cast<std::int64_t>(s);
      slot.bandIndex = 0;
    }
    device->slots[7].inIndex = device->slots[7].outIndex = device->slots[6].outIndex;
    device->info.psw_usr = kUserPassword;
    device->info.psw_gbl = kGlobalPassword;
    const CFG_versions versions = CFG_versions::getFromJsonAsset();
    const auto bytes = device->encodeImage(versions.getVersionFromName(device->cfgversion), plan);
    image = dir.filePath("config.bin");
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  void TearDown() override { resetLogSink(); }

  QString report(const QStringList& options, const QString& name = "report.pdf") {
    const QString pdf = dir.filePath(name);
    const ToolRun made = dsptool(QStringList{"report", "4410", image, "-o", pdf} + options);
    EXPECT_EQ(made.exitCode, 0) << made.output.toStdString();
    return pdf;
  }

  QTemporaryDir dir;
  QString image;
};

TEST_F(DsptoolReport, EveryTextOfShowAppearsAndEveryPageIsNumbered) {
  const QString pdf = report({});
  const int pages = pageCount(pdf);
  ASSERT_GE(pages, 2) << "30 filters need more than one page";
  QString all;
  for (int page = 1; page <= pages; ++page) {
    const QString text = pageText(pdf, page);
    EXPECT_TRUE(text.contains(pageNumber(page, pages))) << page;
    EXPECT_TRUE(text.contains("Installation report")) << page;
    all += text;
  }
  EXPECT_FALSE(all.contains(pageNumber(pages + 1, pages)));

  // Word by word, as a table cell may wrap: what show prints for the same image, without the
  // group headers, the bars' fill shares and the colons of its labels.
  const ToolRun show = dsptool({"show", "4410", image});
  ASSERT_EQ(show.exitCode, 0) << show.output.toStdString();
  const QStringList words = all.split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts);
  const QSet<QString> reported(words.begin(), words.end());
  int checked = 0;
  // The frame's text starts at its first group header; log lines before it are not its own.
  QStringList lines = show.output.split('\n', Qt::SkipEmptyParts);
  while (!lines.isEmpty() && !QRegularExpression(R"(^<[^<>]+>$)").match(lines.front()).hasMatch())
    lines.removeFirst();
  for (QString line : lines) {
    if (line.startsWith('<') || line.startsWith('[') || line.contains("hidden (DAB)")) continue;
    line.remove(QRegularExpression(R"(\[\d+%\])"));
    for (QString word : line.split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts)) {
      if (word.endsWith(':')) word.chop(1);
      if (word == "overlap") continue;  // the report says what a filter overlaps instead
      ++checked;
      EXPECT_TRUE(reported.contains(word) || all.contains(word)) << word.toStdString();
    }
  }
  EXPECT_GT(checked, 200);
  EXPECT_TRUE(all.contains("Overlaps filters #8")) << "filter 7 overlaps filter 8";

  for (const int password : {kUserPassword, kGlobalPassword})
    EXPECT_FALSE(all.contains(QString::number(password))) << password;
}

TEST_F(DsptoolReport, OptionalFieldsOnlyWhenGiven) {
  const QString given = wholeText(report({"--site", "Rooftop 77", "--installer", "Ann Smith",
                                          "--customer", "Hotel Lago", "--notes", "Mast B, east"},
                                         "given.pdf"));
  for (const char* text : {"Site", "Rooftop 77", "Installer", "Ann Smith", "Customer",
                           "Hotel Lago", "Notes", "Mast B, east"})
    EXPECT_TRUE(given.contains(text)) << text;
  const QString empty =
      wholeText(report({"--site", "", "--installer", "  ", "--customer", ""}, "empty.pdf"));
  for (const char* text : {"Site", "Installer", "Customer", "Notes"})
    EXPECT_FALSE(empty.contains(text)) << text;
  EXPECT_TRUE(empty.contains("Installation report"));
}

TEST_F(DsptoolReport, FrenchAndItalianHeaders) {
  const struct {
    const char* locale;
    std::vector<const char*> texts;
  } cases[] = {
      {"fr", {"Rapport d'installation", "Appareil", "Modèle", "Site", "Filtres activés"}},
      {"it", {"Rapporto di installazione", "Dispositivo", "Modello", "Sito", "Filtri attivi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const QString text = wholeText(
        report({"--locale", c.locale, "--site", "X"}, QStringLiteral("%1.pdf").arg(c.locale)));
    for (const char* wanted : c.texts)
      EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted;
  }
}

TEST_F(DsptoolReport, RefusesWhatItCannotWrite) {
  EXPECT_NE(dsptool({"report", "4410"}).exitCode, 0);
  EXPECT_NE(dsptool({"report", "999999", "-o", dir.filePath("x.pdf")}).exitCode, 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
  const ToolRun folder = dsptool({"report", "4410", "-o", dir.filePath("folder.pdf")});
  EXPECT_NE(folder.exitCode, 0);
}

}  // namespace
}  // namespace ixa
