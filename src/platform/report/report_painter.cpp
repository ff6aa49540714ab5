/*
 * Lays a report out from top to bottom along one cursor, y_, in two passes: the first has no
 * painter and counts the pages, the second draws them with numbered footers. Both run the same
 * ReportLayout code, so sizes and page breaks must depend only on the report and the page, never
 * on whether a painter is present. Blocks make room through ensure or by comparing with bottom,
 * and breakPage closes one page and opens the next. A refused page sets failed_, and the run then
 * gives no result.
 */
#include "platform/report/report_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "platform/map/filter_map_painter.h"
#include "utils/asset_root.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

// The layout works in units of 1/96 inch whatever the device's resolution, with pixel-sized
// fonts, so text measured without a device (as FilterMapPainter measures it) fits what is drawn.
constexpr qreal kLogicalDpi = 96.0;
constexpr qreal kMarginMm = 15.0;

constexpr int kBodyPx = 11;
constexpr int kMapPx = 10;
constexpr int kSectionPx = 14;
constexpr int kTitlePx = 18;
constexpr int kFooterPx = 9;
constexpr qreal kBandHeight = 44;
constexpr qreal kFooterHeight = 22;
constexpr qreal kPad = 4;
// The least height at which a tall map may start on the current page; mapBlock moves it to a new
// page when less is left.
constexpr qreal kMinMapHeight = 160;

const QColor kInk{0x21, 0x21, 0x21};
const QColor kMutedInk{0x61, 0x61, 0x61};
const QColor kRule{0xBD, 0xBD, 0xBD};
const QColor kZebra{0xF5, 0xF5, 0xF5};
const QColor kFlaggedFill{0xFF, 0xEB, 0xEE};
const QColor kFlaggedInk{0xC6, 0x28, 0x28};

QString q(const std::string& text) { return QString::fromStdString(text); }

QFont fontOf(int px, bool bold = false, bool italic = false) {
  QFont font;
  font.setPixelSize(px);
  font.setBold(bold);
  font.setItalic(italic);
  // No ligatures: "off" must stay three letters for whoever searches or copies the PDF's text.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// The height `text` takes when wrapped to `width`; 1e6 stands for unlimited height. Empty text
// still counts as one line, and the width is kept at 1 or more because a narrow column less its
// padding can reach zero or below.
qreal textHeight(const QFont& font, qreal width, const QString& text) {
  const QFontMetricsF metrics(font);
  if (text.isEmpty()) return metrics.height();
  return metrics
      .boundingRect(QRectF(0, 0, std::max<qreal>(width, 1), 1e6), Qt::TextWordWrap, text)
      .height();
}

// Widths that fill `available`: every column its natural width when all fit (the rest shared
// out evenly); otherwise narrow columns keep theirs and the wide ones share what is left.
std::vector<qreal> columnWidths(const std::vector<qreal>& natural, qreal available) {
  const qreal total = std::accumulate(natural.begin(), natural.end(), qreal{0});
  std::vector<qreal> widths = natural;
  if (natural.empty()) return widths;
  if (total <= available) {
    // Natural widths 50 and 100 in 200 units leave 50 over, so each column gains 25: 75 and 125.
    const qreal extra = (available - total) / static_cast<qreal>(natural.size());
    for (qreal& w : widths) w += extra;
    return widths;
  }
  // Narrowest first, so that what a narrow column leaves of its share raises the share of the
  // wider ones. For 400, 50 and 100 in 300 units: the 50 is under its share of 100, the 100 under
  // its share of 125, and the 400 gets the remaining 150.
  std::vector<std::size_t> order(natural.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
  qreal left = available;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const qreal share = left / static_cast<qreal>(order.size() - k);
    const std::size_t c = order[k];
    widths[c] = std::min(natural[c], share);
    left -= widths[c];
  }
  return widths;
}

// One pass over the report. Without a painter it only measures, to count the pages that the
// painting pass then numbers.
class ReportLayout {
 public:
  // `page` is in layout units, not device dots. The counting pass gives null for device and
  // painter and 0 for `pages`, which only the footer uses.
  ReportLayout(const InstallationReport& report, const ReportLook& look, QSizeF page,
               QPagedPaintDevice* device, QPainter* painter, int pages)
      : report_(report),
        look_(look),
        width_(page.width()),
        height_(page.height()),
        device_(device),
        painter_(painter),
        pages_(pages) {}

  // The number of pages, or nothing when the device refused a new page.
  std::optional<int> run() {
    // The first page is the device's current one, so no newPage is asked for here.
    startPage();
    headerBlock();
    mapBlock();
    for (const ReportTable& table : report_.tables) {
      tableBlock(table);
      if (failed_) return std::nullopt;
    }
    finishPage();
    // Also catches a page refused during the header or map block when the report has no tables.
    return failed_ ? std::nullopt : std::optional<int>(page_);
  }

 private:
  qreal bottom() const { return height_ - kFooterHeight; }

  // page_ and y_ move in both passes; only the drawing depends on the painter.
  void startPage() {
    ++page_;
    y_ = 0;
    if (painter_ != nullptr) {
      QPainter& p = *painter_;
      const qreal logoHeight = kBandHeight - 10;
      qreal textLeft = 0;
      if (!look_.logo.isNull()) {
        // Scaled to 34 units high with its proportions kept: an image of 200 by 100 is drawn 68 by
        // 34.
        const qreal logoWidth = logoHeight * look_.logo.width() / std::max(1, look_.logo.height());
        p.drawImage(QRectF(0, 4, logoWidth, logoHeight), look_.logo);
        textLeft = logoWidth + 12;
      }
      const QRectF titleArea(textLeft, 2, width_ - textLeft, kBandHeight / 2);
      p.setPen(look_.primary);
      p.setFont(fontOf(kTitlePx, true));
      p.drawText(titleArea, Qt::AlignRight | Qt::AlignVCenter, q(report_.title));
      p.setPen(kMutedInk);
      p.setFont(fontOf(kBodyPx));
      p.drawText(QRectF(textLeft, kBandHeight / 2, width_ - textLeft, kBandHeight / 2 - 4),
                 Qt::AlignRight | Qt::AlignVCenter,
                 QStringLiteral("%1 (%2)").arg(q(report_.deviceName)).arg(report_.modelId));
      p.fillRect(QRectF(0, kBandHeight, width_, 3), look_.primary);
    }
    // Content starts at 44 + 14 = 58, below the band and its 3-unit rule. ensure repeats this sum
    // to recognise a page with nothing on it yet, so the two must change together.
    y_ = kBandHeight + 14;
  }

  void finishPage() {
    if (painter_ == nullptr) return;
    QPainter& p = *painter_;
    // The rule lies 6 units below bottom(), clear of the content, and the text box takes the last
    // 14 units of the page.
    const qreal top = height_ - kFooterHeight + 6;
    p.fillRect(QRectF(0, top, width_, 1), look_.primary);
    p.setPen(kMutedInk);
    p.setFont(fontOf(kFooterPx));
    p.drawText(QRectF(0, top + 2, width_, kFooterHeight - 8), Qt::AlignCenter,
               q(pageNumberText(page_, pages_)));
  }

  void breakPage() {
    finishPage();
    // Without a painter no page is asked for and the break only advances the counters. After a
    // refusal startPage still runs; callers find out from failed_.
    if (device_ != nullptr && painter_ != nullptr && !device_->newPage()) failed_ = true;
    startPage();
  }

  // Starts a new page unless `height` still fits (a block taller than a page starts at the top
  // of one and is cut at its bottom).
  void ensure(qreal height) {
    // The second test fails while y_ still stands where startPage left it: breaking there would
    // leave a page holding only its header and footer.
    if (y_ + height > bottom() && y_ > kBandHeight + 14) breakPage();
  }

  // The height that section() uses: 8 units above the title and 6 below it make the 14. Keep both
  // in step, or ensure reserves the wrong room.
  qreal sectionHeight() const { return QFontMetricsF(fontOf(kSectionPx, true)).height() + 14; }

  void section(const std::string& title) {
    y_ += 8;
    const qreal h = QFontMetricsF(fontOf(kSectionPx, true)).height();
    if (painter_ != nullptr) {
      painter_->setPen(look_.primary);
      painter_->setFont(fontOf(kSectionPx, true));
      painter_->drawText(QRectF(0, y_, width_, h), Qt::AlignLeft | Qt::AlignVCenter, q(title));
    }
    y_ += h + 6;
  }

  void headerBlock() {
    const QFont label = fontOf(kBodyPx, true);
    const QFont value = fontOf(kBodyPx);
    const QFontMetricsF labels(label);
    qreal labelWidth = 0;
    for (const ReportLine& line : report_.header)
      labelWidth = std::max(labelWidth, labels.horizontalAdvance(q(line.label)));
    // One label width serves all header lines, so the values line up in a column 16 units after
    // the longest label.
    labelWidth += 16;
    const qreal valueWidth = width_ - labelWidth;
    for (const ReportLine& line : report_.header) {
      // The value is measured at the width it is drawn in, so a wrapped value pushes the next line
      // down by its full height.
      const qreal h = std::max(labels.height(), textHeight(value, valueWidth, q(line.value))) + 3;
      ensure(h);
      if (painter_ != nullptr) {
        painter_->setPen(kMutedInk);
        painter_->setFont(label);
        painter_->drawText(QRectF(0, y_, labelWidth, h), Qt::AlignLeft | Qt::AlignTop,
                           q(line.label));
        painter_->setPen(kInk);
        painter_->setFont(value);
        painter_->drawText(QRectF(labelWidth, y_, valueWidth, h),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, q(line.value));
      }
      y_ += h;
    }
  }

  void mapBlock() {
    const QFont font = fontOf(kMapPx);
    const qreal wanted = FilterMapPainter::preferredHeight(report_.map, font);
    // Keeps the title with a usable part of the map. A map wanting 300 units stays here if 200 are
    // left under the title and is drawn 200 high; with 120 left it goes to a new page. One wanting
    // 100 needs only 100.
    ensure(sectionHeight() + std::min(wanted, kMinMapHeight));
    section(report_.mapTitle);
    const qreal h = std::min(wanted, bottom() - y_);
    if (painter_ != nullptr) {
      const QRectF area(0, y_, width_, h);
      // The clip keeps the map inside its frame, and restore removes the clip and any painter
      // settings changed meanwhile, so the frame is drawn with the outer state.
      painter_->save();
      painter_->setClipRect(area);
      FilterMapPainter(report_.map, area, font).paint(*painter_);
      painter_->restore();
      painter_->setPen(kRule);
      painter_->setBrush(Qt::NoBrush);
      painter_->drawRect(area);
    }
    y_ += h + 4;
  }

  struct Columns {
    std::vector<qreal> widths;
    bool headed = false;
    qreal headerHeight = 0;
  };

  // Works out the widths from all rows once, so the columns stay the same on each page the table
  // runs to. Rows may have fewer cells than the table has columns.
  Columns columnsOf(const ReportTable& table) const {
    const QFontMetricsF body(fontOf(kBodyPx));
    const QFontMetricsF bold(fontOf(kBodyPx, true));
    Columns columns;
    std::vector<qreal> natural(table.columns.size(), 0);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      natural[c] = bold.horizontalAdvance(q(table.columns[c]));
      if (!table.columns[c].empty()) columns.headed = true;
      for (const auto& row : table.rows)
        if (c < row.size()) natural[c] = std::max(natural[c], body.horizontalAdvance(q(row[c])));
      natural[c] += 2 * kPad + 1;
    }
    columns.widths = columnWidths(natural, width_);
    // When all column titles are empty the table gets no header row and headerHeight stays 0.
    // Otherwise the height is taken after the widths are final, since titles wrap within them.
    if (columns.headed) {
      for (std::size_t c = 0; c < table.columns.size(); ++c)
        columns.headerHeight =
            std::max(columns.headerHeight, textHeight(fontOf(kBodyPx, true),
                                                      columns.widths[c] - 2 * kPad,
                                                      q(table.columns[c])));
      columns.headerHeight += 2 * kPad;
    }
    return columns;
  }

  // The tallest cell decides. Cells beyond the last column are ignored, as drawCells ignores them.
  qreal rowHeight(const std::vector<std::string>& row, const Columns& columns) const {
    qreal h = 0;
    for (std::size_t c = 0; c < row.size() && c < columns.widths.size(); ++c)
      h = std::max(h, textHeight(fontOf(kBodyPx), columns.widths[c] - 2 * kPad, q(row[c])));
    return h + 2 * kPad;
  }

  void drawCells(const std::vector<std::string>& cells, const Columns& columns, qreal h,
                 const QFont& font, const QColor& ink) {
    // Only draws; the caller advances y_, in the counting pass too.
    if (painter_ == nullptr) return;
    painter_->setFont(font);
    painter_->setPen(ink);
    qreal x = 0;
    for (std::size_t c = 0; c < cells.size() && c < columns.widths.size(); ++c) {
      painter_->drawText(QRectF(x + kPad, y_ + kPad, columns.widths[c] - 2 * kPad, h - 2 * kPad),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, q(cells[c]));
      x += columns.widths[c];
    }
  }

  void tableHead(const ReportTable& table, const Columns& columns) {
    section(table.title);
    if (!columns.headed) return;
    if (painter_ != nullptr) {
      QColor fill = look_.primary;
      // 40 of 255 is a tint of about 16 percent, light enough for the dark header text on it.
      fill.setAlpha(40);
      painter_->fillRect(QRectF(0, y_, width_, columns.headerHeight), fill);
    }
    drawCells(table.columns, columns, columns.headerHeight, fontOf(kBodyPx, true), kInk);
    y_ += columns.headerHeight;
  }

  void tableBlock(const ReportTable& table) {
    const Columns columns = columnsOf(table);
    const qreal first = table.rows.empty()
                            ? QFontMetricsF(fontOf(kBodyPx)).height() + 2 * kPad
                            : rowHeight(table.rows.front(), columns);
    // Reserves the title, the column headers and the first row together, so that a table's head is
    // not left alone at the foot of a page.
    ensure(sectionHeight() + columns.headerHeight + first);
    tableHead(table, columns);
    if (table.rows.empty()) {
      if (painter_ != nullptr) {
        painter_->setPen(kMutedInk);
        painter_->setFont(fontOf(kBodyPx, false, true));
        painter_->drawText(QRectF(kPad, y_ + kPad, width_ - 2 * kPad, first - 2 * kPad),
                           Qt::AlignLeft | Qt::AlignTop, q(table.emptyText));
      }
      y_ += first;
      return;
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const auto& row = table.rows[r];
      const qreal h = rowHeight(row, columns);
      // At most one break per row: a row taller than the page is drawn from under the repeated
      // head and is not split.
      if (y_ + h > bottom()) {
        breakPage();
        if (failed_) return;
        tableHead(table, columns);
      }
      // `flagged` may be shorter than `rows`; rows beyond its end count as not flagged.
      const bool flagged = r < table.flagged.size() && table.flagged[r];
      // The stripes follow the row's index in the table, so they carry on across a page break
      // instead of starting over.
      if (painter_ != nullptr) {
        if (flagged) {
          painter_->fillRect(QRectF(0, y_, width_, h), kFlaggedFill);
        } else if (r % 2 == 1) {
          painter_->fillRect(QRectF(0, y_, width_, h), kZebra);
        }
        // The line lies within the row's own height, so it adds nothing to y_.
        painter_->fillRect(QRectF(0, y_ + h - 0.5, width_, 0.5), kRule);
      }
      drawCells(row, columns, h, fontOf(kBodyPx, flagged), flagged ? kFlaggedInk : kInk);
      y_ += h;
    }
  }

  // Both are held by reference and must outlive the layout.
  const InstallationReport& report_;
  const ReportLook& look_;
  qreal width_;
  qreal height_;
  QPagedPaintDevice* device_;
  QPainter* painter_;
  int pages_;
  // Never reset, so one object serves a single run().
  int page_ = 0;
  qreal y_ = 0;
  bool failed_ = false;
};

}  // namespace

ReportLook reportLookOf(const CustomDefaults& flavour) {
  ReportLook look;
  look.primary = QColor::fromRgba(flavour.colorPrimary);
  // A missing logo (or asset folder) leaves the header without it rather than the user without
  // a report.
  try {
    // A file that cannot be loaded gives a null image without an exception; startPage tests for
    // that.
    if (!flavour.assetLogo.empty())
      look.logo = QImage(QString::fromStdString(assetPath(flavour.assetLogo).string()));
  } catch (const std::exception&) {
    look.logo = QImage();
  }
  return look;
}

QMarginsF reportPageMarginsMillimetres() {
  return QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm);
}

std::optional<int> paintInstallationReport(QPagedPaintDevice& device,
                                           const InstallationReport& report,
                                           const ReportLook& look) {
  // A printer whose hardware margins are wider may refuse the layout: its own page then holds
  // the report, laid out in whatever area it gives.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   reportPageMarginsMillimetres(), QPageLayout::Millimeter));
  // At 1200 dpi sx is 12.5, so 9000 device dots across make a page 720 units wide.
  const qreal sx = device.logicalDpiX() / kLogicalDpi;
  const qreal sy = device.logicalDpiY() / kLogicalDpi;
  if (sx <= 0 || sy <= 0 || device.width() <= 0 || device.height() <= 0) return std::nullopt;
  // Read after the page layout was set, so it is the area the device really gives.
  const QSizeF page(device.width() / sx, device.height() / sy);

  // The total must be known before the first footer is drawn, hence a full pass without a painter.
  const std::optional<int> pages =
      ReportLayout(report, look, page, nullptr, nullptr, 0).run();
  if (!pages) return std::nullopt;
  QPainter painter;
  if (!painter.begin(&device)) return std::nullopt;
  // Undoes the division by sx and sy above, so layout units land on the right device dots.
  painter.scale(sx, sy);
  painter.setRenderHint(QPainter::Antialiasing);
  const std::optional<int> painted = ReportLayout(report, look, page, &device, &painter, *pages).run();
  // end() comes first in the test, so painting is closed on the device even when the run failed.
  if (!painter.end() || !painted) return std::nullopt;
  return painted;
}

}  // namespace ixa
