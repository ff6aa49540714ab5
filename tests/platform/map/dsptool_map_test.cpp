// dsptool map end to end: the real tool on a configuration image with filters of every kind,
// its SVG read back as XML (every filter number, channel label and lane name kept as text) and
// its PNG read back as an image of the requested width.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "codec/device_plan.h"
#include "map/filter_map.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

// Runs dsptool as a child process and reads back the picture files it writes. The fixture builds a
// device from the description of model 4410, sets filters on it and encodes it to config.bin,
// which the tests hand to the tool. The SVG test then builds the expected map from that same
// device in this process and looks for its texts in the file, so the device and config.bin must
// agree. Other tests cover PNG output, the French texts, the map without an image, and arguments
// the tool has to refuse.
struct ToolRun {
  int exitCode = -1;
  QString output;
};

ToolRun runTool(const QStringList& args) {
  QProcess tool;
  // Joins both output streams, so a failed assertion can print whatever the tool said.
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(QStringLiteral(IXA_DSPTOOL_PATH), args);
  tool.waitForFinished(60000);
  // A crash becomes -1, so it cannot pass for success.
  return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
          QString::fromUtf8(tool.readAll())};
}

// Texts of every <text> element of an SVG; the SVG must be well-formed XML.
QSet<QString> svgTexts(const QString& path, QString* error) {
  QFile file(path);
  QSet<QString> texts;
  if (!file.open(QIODevice::ReadOnly)) {
    *error = "cannot open " + path;
    return texts;
  }
  QXmlStreamReader xml(&file);
  bool svgRoot = false;
  // Reads to the end even after <svg> was seen, so an XML error late in the file is still found.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("svg")) svgRoot = true;
    // Text split over child elements such as <tspan> is joined into one. Without
    // IncludeChildElements a child element would be an XML error.
    if (xml.name() == QLatin1String("text"))
      texts.insert(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
  }
  if (xml.hasError()) *error = xml.errorString();
  // Checked last, so it replaces an XML error when both apply.
  if (!svgRoot) *error = "no <svg> element";
  return texts;
}

class DsptoolMap : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Silences the log of this process; TearDown puts the usual sink back for the tests that
    // follow.
    setLogSink([](LogLevel, const std::string&) {});
    // Has to come before the loads from JSON below, whose paths are relative to the asset root.
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    device = OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
    ASSERT_NE(device, nullptr);
    plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
    device->setChannelPlans(plans);
    // Asked for after the channel plans are attached to the device, since currentPlan is given
    // nothing but the device.
    const Plan& plan = *currentPlan(*device);
    // A plain, a wide, a converting and two overlapping filters, a DAB filter and LTE 5G.
    const auto put = [&](std::size_t s, std::int64_t in, std::int64_t channel, std::int64_t out,
                         std::int64_t band) {
      Slot& slot = device->slots[s];
      slot.enable = true;
      slot.inNum = in;
      slot.inIndex = channel;
      slot.outIndex = out;
      slot.bandIndex = band;
    };
    // The UHF channels below count from here: u + 11 is E32, for example.
    const std::int64_t u = plan.uhf.lower;  // E21
    put(0, 0, 3, 3, 0);
    put(2, 1, u + 11, u + 11, 2);
    // The converting filter: it takes E26 in and puts E40 out, the one slot here whose two
    // channels differ.
    put(3, 2, u + 5, u + 19, 0);
    put(4, 3, u + 27, u + 27, 0);
    // Same channel, E48, as slot 4 but from another input: these two overlap.
    put(6, 1, u + 27, u + 27, 0);
    put(9, 0, plan.dab.index, plan.dab.index, 0);
    // LTE 5G is a setting of the input and takes no slot, so it adds no filter to the six above.
    device->inputs[1].lte.value = 1;
    const CFG_versions versions = CFG_versions::getFromJsonAsset();
    const auto bytes = device->encodeImage(versions.getVersionFromName(device->cfgversion), plan);
    image = dir.filePath("config.bin");
    // Closed when SetUp returns, so the bytes are written out before a test starts the tool.
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  void TearDown() override { resetLogSink(); }

  QTemporaryDir dir;
  std::shared_ptr<OrvDeviceDsp> device;
  std::shared_ptr<const Channel_Plans> plans;
  QString image;
};

TEST_F(DsptoolMap, SvgKeepsEveryNumberLabelAndLaneAsText) {
  const QString svg = dir.filePath("map.svg");
  const ToolRun run = runTool({"map", "4410", image, "-o", svg});
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  QString error;
  const QSet<QString> texts = svgTexts(svg, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();

  // What the map of the decoded image holds, from the same core code.
  const FilterMap map = buildFilterMap(*device, currentPlan(*device));
  // An assertion that stops the test: with a wrong number of bars the checks below would compare
  // against the wrong map.
  ASSERT_EQ(map.bars.size(), 7u);  // six filters, one of them converting
  for (const FilterMapBar& bar : map.bars)
    EXPECT_TRUE(texts.contains(QString::fromStdString(bar.number))) << bar.number;
  for (const FilterMapColumn& column : map.columns)  // at 1600 px every column is labelled
    EXPECT_TRUE(texts.contains(QString::fromStdString(column.label))) << column.label;
  for (const FilterMapLane& lane : map.lanes)
    EXPECT_TRUE(texts.contains(QString::fromStdString(lane.name))) << lane.name;
  // Fixed words that do not come from the map built here, so they would also catch a text missing
  // from both. 470.0 MHz is the lower edge of E21.
  for (const char* text : {"VHF", "DAB", "UHF", "Output", "LTE 5G", "470.0 MHz"})
    EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
}

TEST_F(DsptoolMap, PngHasTheRequestedWidthAndFrenchTexts) {
  const QString png = dir.filePath("map.png");
  const ToolRun run = runTool({"map", "4410", image, "-o", png, "--width", "900"});
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  // A file that is missing or cannot be decoded gives a null image, which the next line catches
  // before the size is looked at.
  const QImage picture(png);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 900);
  EXPECT_GT(picture.height(), 60);

  // The words are looked for in an SVG because a PNG holds them only as pixels.
  const QString svg = dir.filePath("fr.svg");
  ASSERT_EQ(runTool({"map", "4410", image, "-o", svg, "--locale", "fr"}).exitCode, 0);
  QString error;
  EXPECT_TRUE(svgTexts(svg, &error).contains(QStringLiteral("Sortie")));
}

TEST_F(DsptoolMap, DefaultsOfTheDescriptionShowTheEmptyMap) {
  const QString svg = dir.filePath("empty.svg");
  // With no image file given, the tool maps the defaults of the model's description.
  ASSERT_EQ(runTool({"map", "4410", "-o", svg}).exitCode, 0);
  QString error;
  const QSet<QString> texts = svgTexts(svg, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("No filter assigned")));
  // The lanes are drawn and named even when no filter runs through them.
  EXPECT_TRUE(texts.contains(QStringLiteral("UHF 3")));
}

TEST_F(DsptoolMap, RefusesWhatItCannotWrite) {
  // Apart from the run without -o, these differ from a valid command in one point: file type,
  // width too small, width not a number, or a target that is a folder.
  EXPECT_NE(runTool({"map", "4410", "-o", dir.filePath("map.gif")}).exitCode, 0);
  EXPECT_NE(runTool({"map", "4410", "-o", dir.filePath("map.svg"), "--width", "12"}).exitCode, 0);
  EXPECT_NE(runTool({"map", "4410", "-o", dir.filePath("map.svg"), "--width", "8x"}).exitCode, 0);
  EXPECT_NE(runTool({"map", "4410"}).exitCode, 0);
  // The name has a valid ending, so only its being a folder can cause the refusal.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.svg"));
  EXPECT_NE(runTool({"map", "4410", "-o", dir.filePath("folder.svg")}).exitCode, 0);
}

}  // namespace
}  // namespace ixa
