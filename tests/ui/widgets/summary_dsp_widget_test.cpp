// A summary panel paints its rows itself: each row as high as its tallest part, the rows spread
// over the title column when that is the taller, every kind drawn in its colours.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include "ui/theme/theme.h"
#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"

namespace ixa::ui {
namespace {

PanelRow row(PanelRow::Kind kind, std::string label, bool on = false, std::string text = {}) {
  PanelRow r;
  r.kind = kind;
  r.label = std::move(label);
  r.on = on;
  r.text = std::move(text);
  r.fraction = 1.0;
  return r;
}

// The count of pixels of `colour` in the panel's picture.
int pixelsOf(SummaryDspWidget& panel, const QColor& colour) {
  const QImage picture = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour;
  }
  return count;
}

TEST(SummaryDspWidget, RowsTakeTheirTallestPartAndATallerTitleColumnSetsTheHeight) {
  PanelContent content{"VHF/UHF", {}, {row(PanelRow::Kind::Text, "FW:", false, "30")}};
  InputDspWidget panel([&] { return content; }, Qt::blue);
  const int line = QFontMetrics(panel.font()).height();
  const int frame = panel.contentsMargins().top() + panel.contentsMargins().bottom();
  const int titleColumn = 2 * 9 + QFontMetrics(scaledFont(1.3, true)).height();
  EXPECT_EQ(panel.sizeHint().height(), std::max(line, titleColumn) + 2 * 8 + frame);

  // A mark is taller than a line of text; a blank row still holds its label's line.
  content.rows.push_back(row(PanelRow::Kind::Mark, "DC:", true));
  content.rows.push_back(row(PanelRow::Kind::Blank, ""));
  panel.refresh();
  const int rows = line + std::max(line, 22) + line + 2 * 4;
  EXPECT_EQ(panel.sizeHint().height(), std::max(rows, titleColumn) + 2 * 8 + frame);

  // Title lines beyond the rows' height make the panel taller.
  content.titleLines = {"one", "two", "three", "four", "five", "six"};
  panel.refresh();
  const int lines = 6 * (6 + QFontMetrics(scaledFont(0.85)).height());
  EXPECT_EQ(panel.sizeHint().height(), titleColumn + lines + 2 * 8 + frame);
  EXPECT_LE(panel.minimumSizeHint().width(), panel.sizeHint().width());
}

TEST(SummaryDspWidget, PaintsMarksTogglesAndBarsInTheirColours) {
  const QColor primary(0x21, 0x96, 0xF3);
  const PanelContent content{
      "Extras",
      {},
      {row(PanelRow::Kind::Mark, "MONITOR:", true), row(PanelRow::Kind::Mark, "AGC:", false),
       row(PanelRow::Kind::Toggle, "LTE:", true),
       row(PanelRow::Kind::Bar, "LEVEL:", false, "115dBuV")}};
  ExtrasDspWidget panel([&] { return content; }, primary);
  panel.resize(600, panel.sizeHint().height());
  EXPECT_GT(pixelsOf(panel, dspcolors::kTick), 20);
  EXPECT_GT(pixelsOf(panel, dspcolors::kCross), 20);
  EXPECT_GT(pixelsOf(panel, primary), 20);  // the toggle, on
  // The bar, full: the primary colour over the bar's ground.
  QColor fill = primary;
  fill.setAlpha(150);
  const QColor ground(0xF5, 0xF5, 0xF5);
  const auto blend = [&](int f, int g) { return (f * 150 + g * 105 + 127) / 255; };
  const QColor barColour(blend(fill.red(), ground.red()), blend(fill.green(), ground.green()),
                         blend(fill.blue(), ground.blue()));
  int near = 0;
  const QImage picture = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      near += std::abs(c.red() - barColour.red()) <= 2 &&
              std::abs(c.green() - barColour.green()) <= 2 &&
              std::abs(c.blue() - barColour.blue()) <= 2;
    }
  }
  EXPECT_GT(near, 1000);  // most of a 300-pixel bar, 20 high
  EXPECT_EQ(panel.accessibleName().toStdString(),
            "Extras: MONITOR on, AGC off, LTE on, LEVEL 115dBuV");
}

}  // namespace
}  // namespace ixa::ui
