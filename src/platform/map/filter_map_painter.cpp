/*
 * Draws the filter map and tells what lies under a point. The constructor turns the map, the area
 * and the font into one geometry, with the band names above, the lanes in the middle and the
 * channel labels below; painting and hit-testing both use it, so a point finds what was drawn
 * there. Columns are placed in the map's own units and scaled to pixels. paint() works in layers,
 * each covering the one before: background, axis and lanes, bars with their marks and numbers,
 * outlines, and last the message.
 */
#include "platform/map/filter_map_painter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace ixa {

namespace filtermapcolors {
QColor lane(int position) {
  static const std::array<QColor, 7> colours{QColor(0x81, 0xD4, 0xFA),  // the panels' light blue
                                             QColor(0xA5, 0xD6, 0xA7), QColor(0xFF, 0xE0, 0x82),
                                             QColor(0xCE, 0x93, 0xD8), QColor(0x80, 0xCB, 0xC4),
                                             QColor(0xF4, 0x8F, 0xB1), QColor(0xBC, 0xAA, 0xA4)};
  const auto n = static_cast<int>(colours.size());
  // The second modulo brings negative positions into range: with 7 colours, -1 gives -1 + 7 = 6
  // and 9 gives 2.
  return colours[static_cast<std::size_t>(((position % n) + n) % n)];
}
}  // namespace filtermapcolors

namespace {

namespace colours = filtermapcolors;

// A QFont is sized in pixels or in points, and the measure not in use reads as -1. Points are
// converted at 96 dpi, so 9 pt gives 12 px; a font with neither counts as 12 px.
qreal pixelSize(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : 12.0;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

// Spacing of the layout, from the base text size.
struct Metrics {
  // A 12 px text gives a margin of 4, a band row of 19, a label row of 18 and a preferred lane of
  // 26 pixels.
  qreal px;
  qreal margin() const { return std::round(px * 0.35); }
  qreal bandRow() const { return std::round(px * 1.6); }
  qreal labelRow() const { return std::round(px * 1.5); }
  qreal minLane() const { return std::round(px * 1.35); }
  qreal preferredLane() const { return std::round(px * 2.2); }
};

// Widths of short texts (channel labels, filter numbers, names) summed from per-character
// advances: measuring a whole string shapes it, which costs more than drawing it does. Kerning is
// left out, a fraction of a pixel on these texts.
class TextWidths {
 public:
  explicit TextWidths(const QFont& font) : metrics_(font) { advances_.fill(-1); }

  // A character is measured the first time it is met and looked up from then on.
  qreal of(const QString& text) const {
    qreal width = 0;
    for (const QChar c : text) {
      const char16_t u = c.unicode();
      // One character outside printable ASCII drops the sum and measures the whole text, because
      // accents and joined letters cannot be added up one by one.
      if (u < 0x20 || u >= advances_.size()) return metrics_.horizontalAdvance(text);
      qreal& advance = advances_[u];
      if (advance < 0) advance = metrics_.horizontalAdvance(c);
      width += advance;
    }
    return width;
  }
  const QFontMetricsF& metrics() const { return metrics_; }

 private:
  QFontMetricsF metrics_;
  mutable std::array<qreal, 128> advances_;  // printable ASCII, -1 until measured
};

// `text` in `box` at `align` (left, right or centred across; centred or at the bottom down),
// drawn at a point placed from its measured width: a text rectangle with an alignment would lay
// it out once more.
void drawAligned(QPainter& p, const QRectF& box, Qt::Alignment align, const QString& text,
                 const TextWidths& widths) {
  // Without a right or centre flag the text starts at the left, and without the bottom flag it is
  // centred down. In a box 20 high, a font of height 14 and ascent 11 gets its baseline at 3 + 11
  // = 14 below the top.
  const QFontMetricsF& metrics = widths.metrics();
  const qreal width = widths.of(text);
  qreal left = box.left();
  if (align & Qt::AlignRight) {
    left = box.right() - width;
  } else if (align & Qt::AlignHCenter) {
    left = box.center().x() - width / 2;
  }
  const qreal baseline = (align & Qt::AlignBottom)
                             ? box.bottom() - metrics.descent()
                             : box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
  p.drawText(QPointF(left, baseline), text);
}

}  // namespace

// The rows at the top and bottom are taken off first and the lanes share what is left, so a low
// area squeezes the lanes and not the texts.
FilterMapPainter::FilterMapPainter(const FilterMap& map, const QRectF& area, const QFont& font)
    : map_(map), area_(area), font_(font), px_(pixelSize(font)) {
  const Metrics m{px_};
  bandTop_ = area_.top() + m.margin();
  lanesTop_ = bandTop_ + m.bandRow();
  labelsTop_ = area_.bottom() - m.margin() - m.labelRow();
  // Counting at least one lane avoids a division by zero for an empty map, and the minimum of one
  // pixel keeps lanes from turning upside down in an area that is too low.
  const qreal lanes = std::max<qreal>(1, static_cast<qreal>(map_.lanes.size()));
  laneHeight_ = std::max<qreal>(1, (labelsTop_ - lanesTop_) / lanes);

  const TextWidths names(sized(1.0));
  qreal nameWidth = 0;
  for (const FilterMapLane& lane : map_.lanes)
    nameWidth = std::max(nameWidth, names.of(q(lane.name)));
  // The axis begins right of the widest lane name, so a longer name leaves fewer pixels for the
  // columns.
  namesLeft_ = area_.left() + m.margin();
  axisLeft_ = namesLeft_ + nameWidth + px_ * 0.8;
  const qreal axisRight = area_.right() - m.margin();
  // Pixels for one map unit: 800 px of axis for 100 units gives 8. It is 0 when the map has no
  // width or the names fill the area, so columns shrink to nothing and do not run backwards.
  unit_ = map_.width > 0 ? std::max<qreal>(0, axisRight - axisLeft_) / map_.width : 0;

  const TextWidths small(sized(0.85));
  qreal labelWidth = 0;
  for (const FilterMapColumn& c : map_.columns)
    labelWidth = std::max(labelWidth, small.of(q(c.label)));
  // paintLabels() indexes the result by column, so it needs one flag for each. The quarter of a
  // text size keeps neighbouring labels apart.
  labels_ = visibleColumnLabels(map_.columns.size(), unit_, labelWidth + px_ * 0.25);
}

// Adds up the same rows the constructor takes off, so the two must change together. With 12 px
// text and 5 lanes: 2 * 4 + 19 + 18 + 5 * 26 = 175.
qreal FilterMapPainter::preferredHeight(const FilterMap& map, const QFont& font) {
  const Metrics m{pixelSize(font)};
  const qreal lanes = std::max<qreal>(1, static_cast<qreal>(map.lanes.size()));
  return 2 * m.margin() + m.bandRow() + m.labelRow() + lanes * m.preferredLane();
}

QFont FilterMapPainter::sized(double factor, bool bold, bool italic) const {
  QFont f = font_;
  // The floor of 6 keeps small text legible and above 0, a size Qt refuses. From a 12 px base, the
  // factor 0.85 gives 10.
  f.setPixelSize(std::max(6, static_cast<int>(std::lround(px_ * factor))));
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QRectF FilterMapPainter::laneRect(std::size_t lane) const {
  const qreal top = lanesTop_ + static_cast<qreal>(lane) * laneHeight_;
  return {x(0), top, x(map_.width) - x(0), laneHeight_};
}

// A bar spans its first to last column, less one pixel at each end so that neighbours stay apart.
// A lane 26 high gives an inset of 3.12 and a bar 19.76 high. An index out of range throws,
// through at().
QRectF FilterMapPainter::barRect(std::size_t index) const {
  const FilterMapBar& bar = map_.bars.at(index);
  const QRectF lane = laneRect(bar.lane);
  const qreal inset = std::clamp(laneHeight_ * 0.12, 1.0, 4.0);
  const qreal left = x(map_.columns.at(bar.firstColumn).x0) + 1;
  const qreal right = x(map_.columns.at(bar.lastColumn).x1) - 1;
  return {left, lane.top() + inset, std::max<qreal>(1, right - left), lane.height() - 2 * inset};
}

// The part of a bar that lies over one column, cut to the bar's own edges. A column the bar does
// not reach gives width 0, a rectangle that contains no point.
QRectF FilterMapPainter::cellRect(std::size_t bar, std::size_t column) const {
  const QRectF r = barRect(bar);
  const FilterMapColumn& c = map_.columns.at(column);
  const qreal left = std::max(r.left(), x(c.x0));
  const qreal right = std::min(r.right(), x(c.x1));
  return {left, r.top(), std::max<qreal>(0, right - left), r.height()};
}

std::optional<std::size_t> FilterMapPainter::barAt(const QPointF& point) const {
  // Later bars are painted over earlier ones, so the search runs backwards and finds the one on
  // top. The extra pixel on each side makes up for the gap that barRect() leaves.
  for (std::size_t i = map_.bars.size(); i-- > 0;) {
    if (barRect(i).adjusted(-1, -1, 1, 1).contains(point)) return i;
  }
  return std::nullopt;
}

QString FilterMapPainter::tooltipAt(const QPointF& point) const {
  QStringList parts;
  // The text of a clash comes first, then that of the bar; the LTE text of a lane is used only
  // where no bar lies. The inner break leaves just the loop over bars, hence the second test that
  // ends the outer one.
  for (const FilterMapClash& clash : map_.clashes) {
    for (const std::size_t bar : clash.bars) {
      if (cellRect(bar, clash.column).contains(point)) {
        parts << q(clash.tooltip);
        break;
      }
    }
    if (!parts.isEmpty()) break;
  }
  if (const auto bar = barAt(point)) {
    parts << q(map_.bars[*bar].tooltip);
  } else {
    for (std::size_t l = 0; l < map_.lanes.size(); ++l) {
      const FilterMapLane& lane = map_.lanes[l];
      if (!lane.lteFirst || !lane.lteLast) continue;
      const QRectF lr = laneRect(l);
      const QRectF shade(x(map_.columns[*lane.lteFirst].x0), lr.top(),
                         x(map_.columns[*lane.lteLast].x1) - x(map_.columns[*lane.lteFirst].x0),
                         lr.height());
      if (shade.contains(point)) parts << q(lane.lteText);
    }
  }
  // A text that a clash and its bar share is shown once. With nothing under the point the answer
  // is an empty string.
  parts.removeDuplicates();
  return parts.join(QLatin1Char('\n'));
}

void FilterMapPainter::paint(QPainter& p, const FilterMapPaintOptions& options) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(area_, options.background);
  // The steps inside look columns up by index, so a map without columns goes straight to its
  // message.
  if (!map_.columns.empty()) {
    // The axis, lanes and labels are upright lines, rectangles and text: no antialiasing needed
    // there, and drawing them without it takes a fraction of the time.
    p.setRenderHint(QPainter::Antialiasing, false);
    paintBands(p);
    paintLanes(p);
    paintLabels(p);
    p.setRenderHint(QPainter::Antialiasing, true);
    paintBars(p, options);
    paintOutlines(p, options.outlines);
  }
  paintMessage(p);
  p.restore();
}

// QPainter::setFont resolves the font anew each time, glyph engine included, and that costs
// more than drawing a label: texts are drawn grouped by font, one setFont per group.

void FilterMapPainter::paintBands(QPainter& p) const {
  const QFont nameFont = sized(1.0, true);
  const QFont edgeFont = sized(0.8);
  const TextWidths names(nameFont);
  const TextWidths edges(edgeFont);
  const Metrics m{px_};
  const auto row = [&](const FilterMapBand& band) {
    const qreal left = x(map_.columns[band.firstColumn].x0);
    const qreal right = x(map_.columns[band.lastColumn].x1);
    return QRectF(left, bandTop_, right - left, m.bandRow());
  };
  const qreal gap = px_ * 0.6;
  // Band span: a thin line under the names.
  p.setPen(QPen(colours::kMuted, 1));
  for (const FilterMapBand& band : map_.bands) {
    const QRectF r = row(band);
    p.drawLine(QPointF(r.left() + 1, r.bottom() - 2), QPointF(r.right() - 1, r.bottom() - 2));
  }
  std::vector<bool> edgesFit;
  p.setPen(colours::kText);
  p.setFont(nameFont);
  for (const FilterMapBand& band : map_.bands) {
    const QString name = q(band.name);
    const QRectF r = row(band);
    // The decision is kept in band order for the second pass, which draws in another font. With 12
    // px text the two gaps take 14.4, so a name of 50 and edges of 25 each need 114.4; a band 110
    // wide shows its name only.
    edgesFit.push_back(names.of(name) + edges.of(q(band.lowMHz)) + edges.of(q(band.highMHz)) +
                           2 * gap <=
                       r.width());
    drawAligned(p, r.adjusted(0, 0, 0, -3), Qt::AlignHCenter | Qt::AlignBottom, name, names);
  }
  p.setPen(colours::kMuted);
  p.setFont(edgeFont);
  for (std::size_t b = 0; b < map_.bands.size(); ++b) {
    if (!edgesFit[b]) continue;
    const QRectF r = row(map_.bands[b]);
    drawAligned(p, r.adjusted(1, 0, 0, -3), Qt::AlignLeft | Qt::AlignBottom,
                q(map_.bands[b].lowMHz), edges);
    drawAligned(p, r.adjusted(0, 0, -1, -3), Qt::AlignRight | Qt::AlignBottom,
                q(map_.bands[b].highMHz), edges);
  }
}

void FilterMapPainter::paintLanes(QPainter& p) const {
  const qreal top = lanesTop_;
  const qreal bottom = lanesTop_ + laneHeight_ * static_cast<qreal>(map_.lanes.size());
  // Every other column lightly shaded, so a bar's channels can be read off the axis.
  for (std::size_t c = 0; c < map_.columns.size(); c += 2) {
    const FilterMapColumn& col = map_.columns[c];
    p.fillRect(QRectF(x(col.x0), top, x(col.x1) - x(col.x0), bottom - top), colours::kZebra);
  }
  // Reads both optional ends without a test, so hasLte() must have answered true for the lane.
  const auto lteShade = [&](std::size_t l) {
    const FilterMapLane& lane = map_.lanes[l];
    const QRectF lr = laneRect(l);
    const qreal left = x(map_.columns[*lane.lteFirst].x0);
    return QRectF(left, lr.top(), x(map_.columns[*lane.lteLast].x1) - left, lr.height());
  };
  const auto hasLte = [&](std::size_t l) {
    return map_.lanes[l].lteFirst && map_.lanes[l].lteLast;
  };
  p.setPen(QPen(colours::kGrid, 1));
  for (std::size_t l = 0; l < map_.lanes.size(); ++l) {
    const QRectF lr = laneRect(l);
    p.drawLine(QPointF(namesLeft_, lr.bottom()), QPointF(lr.right(), lr.bottom()));
    if (hasLte(l)) p.fillRect(lteShade(l), colours::kLteShade);
  }
  // Lane names: the output lane's in italics.
  p.setPen(colours::kText);
  // One pass for each style means at most two font changes, however the lanes are mixed.
  for (const bool output : {false, true}) {
    const QFont font = sized(1.0, false, output);
    const TextWidths widths(font);
    bool fontSet = false;
    for (std::size_t l = 0; l < map_.lanes.size(); ++l) {
      const FilterMapLane& lane = map_.lanes[l];
      if ((lane.kind == FilterMapLane::Kind::Output) != output) continue;
      // The exchange is false only for the first matching lane, so a style that no lane uses costs
      // no setFont.
      if (!std::exchange(fontSet, true)) p.setFont(font);
      const QRectF lr = laneRect(l);
      drawAligned(p, QRectF(namesLeft_, lr.top(), axisLeft_ - namesLeft_, lr.height()),
                  Qt::AlignLeft | Qt::AlignVCenter, q(lane.name), widths);
    }
  }
  const QFont lteFont = sized(0.8, true);
  const TextWidths lteWidths(lteFont);
  p.setFont(lteFont);
  p.setPen(colours::kMuted);
  for (std::size_t l = 0; l < map_.lanes.size(); ++l) {
    if (!hasLte(l)) continue;
    const QRectF shade = lteShade(l);
    const QString text = q(map_.lanes[l].lteText);
    // A text wider than its shade is left out, since drawAligned() does not clip and it would run
    // over the next columns.
    if (lteWidths.of(text) < shade.width())
      drawAligned(p, shade.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text,
                  lteWidths);
  }
  // Band boundaries through the lanes.
  p.setPen(QPen(colours::kGrid, 1));
  for (const FilterMapBand& band : map_.bands) {
    for (const double u : {map_.columns[band.firstColumn].x0, map_.columns[band.lastColumn].x1})
      p.drawLine(QPointF(x(u), top), QPointF(x(u), bottom));
  }
}

namespace {

// A bar's rounded rectangle, its outline (of `pen`) within `outer`.
void drawRoundedShape(QPainter& p, const QRectF& outer, qreal radius, const QPen& pen,
                      const QColor& fill) {
  // A pen paints half its width on each side of the path. Moving the path in by that half, 1 px
  // for a 2 px pen, keeps the outline inside `outer`.
  const qreal half = pen.widthF() / 2;
  p.setPen(pen);
  p.setBrush(fill);
  p.drawRoundedRect(outer.adjusted(half, half, -half, -half), radius, radius);
}

}  // namespace

void FilterMapPainter::drawBarShape(QPainter& p, const QRectF& outer, qreal radius, const QPen& pen,
                                    const QColor& fill) {
  // Vector output (SVG, PDF, print) keeps the shape itself.
  if (p.paintEngine() == nullptr || p.paintEngine()->type() != QPaintEngine::Raster ||
      p.transform().type() > QTransform::TxTranslate) {
    // A scaled or rotated painter comes here too, because a kept picture would be blurred by
    // resampling.
    drawRoundedShape(p, outer, radius, pen, fill);
    return;
  }
  // On pixels an antialiased rounded rectangle costs some twenty times what copying its picture
  // does, and a map repeats the same few sizes and colours: the pictures are kept (per thread)
  // and the bar lands on whole pixels.
  const QRect place(QPoint(qRound(outer.left()), qRound(outer.top())),
                    QPoint(qRound(outer.right()) - 1, qRound(outer.bottom()) - 1));
  if (place.width() < 1 || place.height() < 1) return;
  const qreal dpr = p.device()->devicePixelRatioF();
  using Key = std::tuple<int, int, qreal, qreal, QRgb, QRgb, qreal, int>;
  thread_local std::map<Key, QImage> pictures;
  // Whatever changes the look of the picture has to be part of the key; a property left out would
  // give one bar the picture of another.
  const Key key{place.width(),      place.height(), dpr,          radius,
                pen.color().rgba(), fill.rgba(),    pen.widthF(), static_cast<int>(pen.style())};
  auto kept = pictures.find(key);
  if (kept == pictures.end()) {
    // Resizing brings new sizes all the time, so the store is emptied at 256 pictures. This leaves
    // `kept` invalid until emplace() sets it again below.
    if (pictures.size() >= 256) pictures.clear();
    // The picture is made in device pixels: a bar 30 wide at a ratio of 1.5 takes 45. With the
    // ratio set on it, drawing into it and copying it both go on in logical units.
    QImage picture(QSize(qCeil(place.width() * dpr), qCeil(place.height() * dpr)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawRoundedShape(painter, QRectF(0, 0, place.width(), place.height()), radius, pen, fill);
    // The painter has to be finished with the picture before it is moved into the map.
    painter.end();
    kept = pictures.emplace(key, std::move(picture)).first;
  }
  p.drawImage(place.topLeft(), kept->second);
}

void FilterMapPainter::paintBars(QPainter& p, const FilterMapPaintOptions& options) const {
  // Arrows first, so the bars cover their ends.
  p.setPen(QPen(colours::kMuted, 1.2));
  for (std::size_t i = 0; i < map_.bars.size(); ++i) {
    const FilterMapBar& bar = map_.bars[i];
    // A pair is drawn from its input bar only, so it gets one arrow, from the bottom of that bar
    // to the top of its partner.
    if (bar.output || !bar.pairedBar) continue;
    const QRectF from = barRect(i);
    const QRectF to = barRect(*bar.pairedBar);
    const QPointF a(from.center().x(), from.bottom());
    const QPointF b(to.center().x(), to.top());
    p.drawLine(a, b);
    // The back corners of the head lie `head` pixels behind the tip, turned 0.45 radians (about 26
    // degrees) to either side of the line, so the head follows any slant.
    const qreal angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    const qreal head = std::max<qreal>(4, px_ * 0.5);
    QPainterPath arrow;
    arrow.moveTo(b);
    arrow.lineTo(b - QPointF(std::cos(angle - 0.45) * head, std::sin(angle - 0.45) * head));
    arrow.lineTo(b - QPointF(std::cos(angle + 0.45) * head, std::sin(angle + 0.45) * head));
    arrow.closeSubpath();
    p.fillPath(arrow, colours::kMuted);
  }

  // Numbers in one font, scaled down on narrow bars: each size of a font is a font engine of its
  // own, loaded (a fontconfig match) the first time it draws, and that the window's first paint
  // would pay for every size. Steps from 0.85 to 0.65 of the base size, as whole pixels.
  const QFont numberFont = sized(0.85, true);
  const TextWidths numberWidths(numberFont);
  std::vector<qreal> numberScales;
  // From a 12 px base the steps are 10, 10, 9, 8 and 8 px, that is scales of 1, 1, 0.9, 0.8 and
  // 0.8. The first is exactly 1, since it has the size of numberFont, and the test for an unscaled
  // number below relies on that.
  for (double factor = 0.85; factor > 0.6; factor -= 0.05) {
    numberScales.push_back(static_cast<qreal>(sized(factor, true).pixelSize()) /
                           numberFont.pixelSize());
  }
  for (std::size_t i = 0; i < map_.bars.size(); ++i) {
    const FilterMapBar& bar = map_.bars[i];
    const QRectF r = barRect(i);
    QColor fill = bar.overlap ? colours::kOverlap : colours::lane(bar.colour);
    if (options.hoveredBar == i) fill = fill.darker(112);
    const qreal radius = std::min<qreal>(3, r.height() / 4);
    if (bar.output) {
      // Output bars are hollow: the colour goes to a thicker border and the inside takes the
      // background. A factor of 100 leaves the overlap colour as it is.
      drawBarShape(p, r, radius, QPen(fill.darker(bar.overlap ? 100 : 135), 2), options.background);
    } else {
      QPen border(fill.darker(130), 1);
      if (bar.dabFunction) border.setStyle(Qt::DashLine);
      drawBarShape(p, r, radius, border, fill);
    }
    // Channels the input's LTE protection blocks: cross-hatched.
    if (bar.lteBlocked && !bar.output) {
      // lteFirst is read without a test, so a bar marked as blocked must be on a lane that has it.
      // The hatch runs from there, or from the bar's start if that is further right, to the bar's
      // end.
      const FilterMapLane& lane = map_.lanes[bar.lane];
      const qreal left = std::max(r.left(), x(map_.columns[*lane.lteFirst].x0));
      // Hatches are pixel patterns: antialiasing them only costs time.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillRect(QRectF(left, r.top(), r.right() - left, r.height()),
                 QBrush(QColor(0, 0, 0, 110), Qt::DiagCrossPattern));
      p.setRenderHint(QPainter::Antialiasing, true);
    }
  }

  // Output channels passed by two filters: hatched orange on each bar that passes them.
  for (const FilterMapClash& clash : map_.clashes) {
    for (const std::size_t bar : clash.bars) {
      const QRectF cell = cellRect(bar, clash.column);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillRect(cell, QBrush(colours::kClash, Qt::BDiagPattern));
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(colours::kClash, 1.5));
      // Half the pen's width of 1.5, so the frame stays within the cell.
      p.drawRect(cell.adjusted(0.75, 0.75, -0.75, -0.75));
    }
  }

  // Numbers last, over the marks, each on a plate of its bar's colour so that it stays readable.
  p.setFont(numberFont);
  for (std::size_t i = 0; i < map_.bars.size(); ++i) {
    const FilterMapBar& bar = map_.bars[i];
    const QRectF r = barRect(i);
    // Number, made smaller when the bar is narrow.
    const QString number = q(bar.number);
    const qreal natural = numberWidths.of(number);
    // Takes the largest step that leaves 2 px free, or the last one if none does. With the scales
    // above, a number 30 wide in a bar of 28 has 26 px: 30, 30 and 27 are too wide, 24 fits, so
    // the scale is 0.8.
    std::size_t pick = 0;
    while (pick + 1 < numberScales.size() && natural * numberScales[pick] > r.width() - 2) ++pick;
    const qreal scale = numberScales[pick];
    // White is for the filled overlap colour; on a hollow output bar the number stands on the
    // background and stays dark.
    p.setPen(bar.overlap && !bar.output ? Qt::white : colours::kText);
    const qreal w = std::min(r.width() - 2, natural * scale + 2);
    const qreal h = numberWidths.metrics().height() * scale;
    const QRectF plate(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
    // Must match the fill chosen when the bar was drawn, the hover shade included, or the plate
    // would show as a patch.
    QColor plateColour = bar.output    ? options.background
                         : bar.overlap ? colours::kOverlap
                                       : colours::lane(bar.colour);
    if (options.hoveredBar == i && !bar.output) plateColour = plateColour.darker(112);
    // The plate is needed only where a hatch may lie under the number. A single clash in the map
    // gives every bar one, which saves finding out which bars it touches.
    if (bar.lteBlocked || !map_.clashes.empty()) p.fillRect(plate, plateColour);
    if (scale == 1) {
      drawAligned(p, r, Qt::AlignCenter, number, numberWidths);
      continue;
    }
    // The smaller number is drawn with the same font through a scaled painter, so no other font
    // size is loaded. The origin moves to the bar's centre and the box is divided by the scale: 28
    // px at 0.8 becomes 35, which scales back to 28.
    p.save();
    p.translate(r.center());
    p.scale(scale, scale);
    const QSizeF unscaled = r.size() / scale;
    drawAligned(p, QRectF(QPointF(-unscaled.width() / 2, -unscaled.height() / 2), unscaled),
                Qt::AlignCenter, number, numberWidths);
    p.restore();
  }

  // An index past the last bar is ignored here, since barRect() would throw.
  if (options.focusedBar && *options.focusedBar < map_.bars.size()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colours::kFocus, 2));
    p.drawRoundedRect(barRect(*options.focusedBar).adjusted(-2.5, -2, 2.5, 2), 4, 4);
  }
}

void FilterMapPainter::paintOutlines(QPainter& p,
                                     const std::vector<FilterMapOutline>& outlines) const {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colours::kText, 1.5, Qt::DashLine));
  for (const FilterMapOutline& outline : outlines) {
    // An outline that does not fit this map is skipped. firstColumn must not be greater than
    // lastColumn, so that the one test covers both.
    if (outline.lane >= map_.lanes.size() || outline.lastColumn >= map_.columns.size()) continue;
    const QRectF lane = laneRect(outline.lane);
    const qreal left = x(map_.columns[outline.firstColumn].x0);
    const qreal right = x(map_.columns[outline.lastColumn].x1);
    // Half the inset of barRect(), so the outline runs around a bar in the same columns: 1.56
    // against 3.12 in a lane 26 high.
    const qreal inset = std::clamp(laneHeight_ * 0.06, 0.5, 2.0);
    p.drawRoundedRect(QRectF(left, lane.top() + inset, right - left, lane.height() - 2 * inset), 3,
                      3);
  }
}

void FilterMapPainter::paintLabels(QPainter& p) const {
  const QFont f = sized(0.85);
  p.setFont(f);
  const Metrics m{px_};
  std::vector<QLineF> ticks;
  ticks.reserve(map_.columns.size());
  // Columns with a hidden label get a tick too. That keeps ticks[c] in step with the columns, and
  // the label loop takes its centre from there.
  for (const FilterMapColumn& col : map_.columns) {
    const qreal centre = (x(col.x0) + x(col.x1)) / 2;
    ticks.emplace_back(centre, labelsTop_, centre, labelsTop_ + 3);
  }
  p.setPen(QPen(colours::kMuted, 1));
  p.drawLines(ticks.data(), static_cast<int>(ticks.size()));
  p.setPen(colours::kText);
  const TextWidths widths(f);
  for (std::size_t c = 0; c < map_.columns.size(); ++c) {
    if (!labels_[c]) continue;
    const qreal centre = ticks[c].x1();
    const qreal half =
        std::max<qreal>((x(map_.columns[c].x1) - x(map_.columns[c].x0)) / 2, px_ * 1.5);
    drawAligned(p, QRectF(centre - half, labelsTop_ + 2, 2 * half, m.labelRow() - 2),
                Qt::AlignCenter, q(map_.columns[c].label), widths);
  }
}

void FilterMapPainter::paintMessage(QPainter& p) const {
  if (map_.message.empty()) return;
  // With columns, the message is centred over the lanes and leaves the band names and labels free;
  // without them there is no axis to go by, so it takes the whole area.
  const QRectF where = map_.columns.empty()
                           ? area_
                           : QRectF(x(0), lanesTop_, x(map_.width) - x(0), labelsTop_ - lanesTop_);
  p.setFont(sized(1.15, true));
  p.setPen(colours::kMuted);
  // Qt's own layout is used here because a message may need several lines, which drawAligned()
  // cannot set.
  p.drawText(where, Qt::AlignCenter | Qt::TextWordWrap, q(map_.message));
}

}  // namespace ixa
