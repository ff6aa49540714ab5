#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <numeric>

#include "editor/panel_accessible_name.h"
#include "platform/icons/icon_font.h"
#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"

namespace ixa::ui {

namespace {

// The panel's measures, as its labels had them in layouts.
constexpr int kPadX = 12;  // inside the card's frame
constexpr int kPadY = 8;
constexpr int kTitleColumn = 150;  // the title column's width
constexpr int kTitleInset = 9;     // the title texts inside it
constexpr int kColumnGap = 6;      // from the title column to the rows
constexpr int kLineSpacing = 6;    // between the title's lines
constexpr int kLabelGap = 10;      // from a row's label to its value
constexpr int kRowSpacing = 4;
constexpr int kMarkPixels = 22;
constexpr int kBarWidth = 180;       // a bar's width when there is room
constexpr int kLeastBarWidth = 120;  // and its width at least

constexpr int titleTextWidth() { return kTitleColumn - 2 * kTitleInset; }

// Row heights grown to fill `total`, as a grid layout grows its rows: the lowest first, until
// they are all as high as the next.
std::vector<int> spread(std::vector<int> heights, int total) {
  int extra = total - std::accumulate(heights.begin(), heights.end(), 0);
  while (extra > 0 && !heights.empty()) {
    const int lowest = *std::min_element(heights.begin(), heights.end());
    int next = lowest + extra;
    int count = 0;
    for (const int height : heights) {
      if (height == lowest)
        ++count;
      else
        next = std::min(next, height);
    }
    // Every lowest row rises to the next height, or shares what is left.
    const int step = std::min(next - lowest, extra / count);
    if (step == 0) {
      // The last pixels go to the lowest rows from the bottom up.
      for (auto it = heights.rbegin(); it != heights.rend() && extra > 0; ++it) {
        if (*it != lowest) continue;
        ++*it;
        --extra;
      }
      continue;
    }
    for (int& height : heights) {
      if (height == lowest) height += step;
    }
    extra -= step * count;
  }
  return heights;
}

}  // namespace

SummaryDspWidget::SummaryDspWidget(ContentFn content, const QColor& primary, bool tappable,
                                   QWidget* parent)
    : DspCard(tappable, parent),
      content_(std::move(content)),
      primary_(primary),
      titleFont_(scaledFont(1.3, true)),
      titleLineFont_(scaledFont(0.85)),
      textFont_(scaledFont(1.0, true)),
      smallFont_(scaledFont(0.85)),
      barFont_(scaledFont(0.9, true)) {
  for (const bool on : {false, true}) {
    const AppIcon icon = on ? AppIcon::CheckCircle : AppIcon::CancelCircle;
    marks_[on ? 1 : 0] = {iconFont(icon, kMarkPixels), IconFont::instance().glyph(icon)};
  }
  refresh();
}

void SummaryDspWidget::refresh() {
  shown_ = content_();
  // Screen readers read the card as one sentence: it has no labels of its own to read.
  setAccessibleName(QString::fromStdString(panelAccessibleName(shown_)));
  updateGeometry();
  update();
}

const QFont& SummaryDspWidget::valueFont(const PanelRow& row) const {
  return row.small ? smallFont_ : textFont_;
}

int SummaryDspWidget::titleHeight() const {
  const QRect bounds = QFontMetrics(titleFont_)
                           .boundingRect(QRect(0, 0, titleTextWidth(), 1 << 16), Qt::TextWordWrap,
                                         QString::fromStdString(shown_.title));
  return bounds.height();
}

int SummaryDspWidget::valueHeight(const PanelRow& row) const {
  switch (row.kind) {
    case PanelRow::Kind::Mark:
    case PanelRow::Kind::Toggle:
      return QFontMetrics(mark(row).font).height();
    case PanelRow::Kind::Bar:
      return std::max(20, fontMetrics().height() + 6);
    case PanelRow::Kind::Blank:
      return 1;
    case PanelRow::Kind::Text:
      break;
  }
  return QFontMetrics(valueFont(row)).height();
}

int SummaryDspWidget::valueWidth(const PanelRow& row, bool least) const {
  switch (row.kind) {
    case PanelRow::Kind::Mark:
    case PanelRow::Kind::Toggle:
      return QFontMetrics(mark(row).font).horizontalAdvance(mark(row).glyph);
    case PanelRow::Kind::Bar:
      return least ? kLeastBarWidth : kBarWidth;
    case PanelRow::Kind::Blank:
      return 0;
    case PanelRow::Kind::Text:
      break;
  }
  return QFontMetrics(valueFont(row)).horizontalAdvance(QString::fromStdString(row.text));
}

int SummaryDspWidget::labelsWidth() const {
  int width = 0;
  for (const PanelRow& row : shown_.rows)
    width = std::max(width, fontMetrics().horizontalAdvance(QString::fromStdString(row.label)));
  return width;
}

int SummaryDspWidget::titleColumnHeight() const {
  int height = 2 * kTitleInset + titleHeight();
  for (std::size_t i = 0; i < shown_.titleLines.size(); ++i)
    height += kLineSpacing + QFontMetrics(titleLineFont_).height();
  return height;
}

int SummaryDspWidget::rowsHeight() const {
  int height = shown_.rows.empty() ? 0 : -kRowSpacing;
  for (const PanelRow& row : shown_.rows)
    height += std::max(fontMetrics().height(), valueHeight(row)) + kRowSpacing;
  return height;
}

QSize SummaryDspWidget::hint(bool least) const {
  int values = 0;
  for (const PanelRow& row : shown_.rows) values = std::max(values, valueWidth(row, least));
  const int width = kTitleColumn + kColumnGap + labelsWidth() + kLabelGap + values;
  const int height = std::max(titleColumnHeight(), rowsHeight());
  const QMargins frame = contentsMargins();
  return {width + 2 * kPadX + frame.left() + frame.right(),
          height + 2 * kPadY + frame.top() + frame.bottom()};
}

QSize SummaryDspWidget::sizeHint() const { return hint(false); }

QSize SummaryDspWidget::minimumSizeHint() const { return hint(true); }

SummaryDspWidget::Placement SummaryDspWidget::place(const QRect& area) const {
  Placement placement;
  // The title column: the title (wrapped), then its lines, from the top.
  const int left = area.left() + kTitleInset;
  int top = area.top() + kTitleInset;
  placement.title = QRect(left, top, titleTextWidth(), titleHeight());
  top = placement.title.bottom() + 1;
  const int lineHeight = QFontMetrics(titleLineFont_).height();
  for (std::size_t i = 0; i < shown_.titleLines.size(); ++i) {
    placement.titleLines.emplace_back(left, top + kLineSpacing, titleTextWidth(), lineHeight);
    top += kLineSpacing + lineHeight;
  }

  // The rows: labels right-aligned in their column, values after them to the right edge.
  std::vector<int> heights;
  for (const PanelRow& row : shown_.rows)
    heights.push_back(std::max(fontMetrics().height(), valueHeight(row)));
  const int spacing = heights.empty() ? 0 : kRowSpacing * static_cast<int>(heights.size() - 1);
  heights = spread(std::move(heights), area.height() - spacing);
  const int labelsLeft = area.left() + kTitleColumn + kColumnGap;
  const int labels = labelsWidth();
  const int valuesLeft = labelsLeft + labels + kLabelGap;
  top = area.top();
  for (std::size_t i = 0; i < shown_.rows.size(); ++i) {
    const PanelRow& row = shown_.rows[i];
    const int labelHeight = fontMetrics().height();
    placement.labels.emplace_back(labelsLeft, top + (heights[i] - labelHeight) / 2, labels,
                                  labelHeight);
    const int height = valueHeight(row);
    const int width = row.kind == PanelRow::Kind::Bar || row.kind == PanelRow::Kind::Text
                          ? std::max(0, area.right() + 1 - valuesLeft)
                          : valueWidth(row, false);
    placement.values.emplace_back(valuesLeft, top + (heights[i] - height) / 2, width, height);
    top += heights[i] + kRowSpacing;
  }
  return placement;
}

void SummaryDspWidget::paintValue(QPainter& painter, const PanelRow& row, const QRect& box) const {
  switch (row.kind) {
    case PanelRow::Kind::Mark:
    case PanelRow::Kind::Toggle: {
      // A mark: tick green or cross red; a toggle: in the flavour's colour when on.
      QColor colour = row.on ? dspcolors::kTick : dspcolors::kCross;
      if (row.kind == PanelRow::Kind::Toggle) colour = row.on ? primary_ : dspcolors::kDarkGrey;
      painter.setPen(colour);
      painter.setFont(mark(row).font);
      painter.drawText(box, Qt::AlignCenter, mark(row).glyph);
      return;
    }
    case PanelRow::Kind::Bar: {
      // A bar filled to its fraction, its text in the middle.
      const QRectF frame = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
      painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
      painter.drawRoundedRect(frame, 4, 4);
      if (const double fraction = std::clamp(row.fraction, 0.0, 1.0); fraction > 0) {
        QRectF filled = frame;
        filled.setWidth(frame.width() * fraction);
        QColor colour = primary_;
        colour.setAlpha(150);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(filled, 4, 4);
      }
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setPen(Qt::black);
      painter.setFont(barFont_);
      painter.drawText(box, Qt::AlignCenter, QString::fromStdString(row.text));
      return;
    }
    case PanelRow::Kind::Blank:
      return;
    case PanelRow::Kind::Text:
      break;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(valueFont(row));
  drawElidedLine(painter, box, QString::fromStdString(row.text));
}

void SummaryDspWidget::paintEvent(QPaintEvent* event) {
  DspCard::paintEvent(event);  // the card's frame
  QPainter painter(this);
  const Placement placement = place(contentsRect().adjusted(kPadX, kPadY, -kPadX, -kPadY));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(titleFont_);
  painter.drawText(placement.title, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(shown_.title));
  painter.setFont(titleLineFont_);
  for (std::size_t i = 0; i < placement.titleLines.size(); ++i)
    drawElidedLine(painter, placement.titleLines[i], QString::fromStdString(shown_.titleLines[i]));

  // Labels in one font first, then the values (each sets its own).
  painter.setFont(font());
  for (std::size_t i = 0; i < shown_.rows.size(); ++i) {
    painter.drawText(placement.labels[i], Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(shown_.rows[i].label));
  }
  for (std::size_t i = 0; i < shown_.rows.size(); ++i) {
    painter.save();
    paintValue(painter, shown_.rows[i], placement.values[i]);
    painter.restore();
  }
}

}  // namespace ixa::ui
