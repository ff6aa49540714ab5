#pragma once
// Paints a filter map (src/core/map) over any QPainter: the device screen's map widget, the SVG
// and PNG that dsptool writes, and the printed report all draw with this one routine, so they
// look the same. It lays the map out in a rectangle once and answers where each bar lies, for
// hit tests and tooltips.
//
// Layout, top to bottom: the band row (band names, MHz at the band edges), one lane per map
// lane (lane names on the left), the channel label row. Columns are spaced by the map's units.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "map/filter_map.h"

class QPainter;
class QPen;

namespace ixa {

// Colours of the map: the lanes' colours start with the filter panels' light blue; red marks
// overlaps as on the panels' discs, orange the channels two filters pass.
namespace filtermapcolors {
QColor lane(int position);
inline const QColor kOverlap{0xE5, 0x39, 0x35};
inline const QColor kClash{0xFF, 0x98, 0x00};
inline const QColor kText{0x21, 0x21, 0x21};
inline const QColor kMuted{0x75, 0x75, 0x75};
inline const QColor kGrid{0xE0, 0xE0, 0xE0};
inline const QColor kZebra{0xF5, 0xF5, 0xF5};
inline const QColor kLteShade{0x00, 0x00, 0x00, 0x24};
inline const QColor kFocus{0x19, 0x76, 0xD2};
}  // namespace filtermapcolors

struct FilterMapPaintOptions {
  std::optional<std::size_t> focusedBar;  // drawn with a focus ring
  std::optional<std::size_t> hoveredBar;  // drawn a little darker
  QColor background = Qt::white;
  // Another configuration's filters, drawn as dashed outlines over the bars.
  std::vector<FilterMapOutline> outlines;
};

class FilterMapPainter {
 public:
  // Lays `map` out in `area`; `font` is the base font (its pixel size sets every text's size).
  // The map must outlive the painter.
  FilterMapPainter(const FilterMap& map, const QRectF& area, const QFont& font);

  // The height that gives each lane room for its bar and number at `font`'s size.
  static qreal preferredHeight(const FilterMap& map, const QFont& font);

  void paint(QPainter& painter, const FilterMapPaintOptions& options = {}) const;

  QRectF barRect(std::size_t bar) const;
  QRectF laneRect(std::size_t lane) const;  // the lane's part of the axis, names excluded
  // The part of `bar` over `column`.
  QRectF cellRect(std::size_t bar, std::size_t column) const;
  // The topmost bar under `point`.
  std::optional<std::size_t> barAt(const QPointF& point) const;
  // What a tooltip at `point` says: the clash there, then the bar's texts; an LTE shade names
  // itself. Empty over nothing.
  QString tooltipAt(const QPointF& point) const;
  // Column labels shown at this width.
  const std::vector<bool>& shownLabels() const { return labels_; }

 private:
  // A bar's rounded rectangle filling `outer`, its outline drawn with `pen` inside it.
  static void drawBarShape(QPainter& p, const QRectF& outer, qreal radius, const QPen& pen,
                           const QColor& fill);
  qreal x(double units) const { return axisLeft_ + units * unit_; }
  QFont sized(double factor, bool bold = false, bool italic = false) const;
  void paintBands(QPainter& p) const;
  void paintLanes(QPainter& p) const;
  void paintBars(QPainter& p, const FilterMapPaintOptions& options) const;
  void paintLabels(QPainter& p) const;
  void paintOutlines(QPainter& p, const std::vector<FilterMapOutline>& outlines) const;
  void paintMessage(QPainter& p) const;

  const FilterMap& map_;
  QRectF area_;
  QFont font_;
  qreal px_ = 11;  // base text size in pixels
  qreal bandTop_ = 0, lanesTop_ = 0, laneHeight_ = 0, labelsTop_ = 0;
  qreal axisLeft_ = 0, unit_ = 0, namesLeft_ = 0;
  std::vector<bool> labels_;
};

}  // namespace ixa
