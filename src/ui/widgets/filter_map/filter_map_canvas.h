#pragma once
// The drawing of the filter map on the device screen: paints a FilterMap with FilterMapPainter,
// shows the texts of what lies under the mouse as a tooltip, opens a filter's editor on a click,
// and walks the filters with the arrow keys (Enter opens the focused one). Each bar is a child
// of the canvas's accessible interface, named as the map names it.
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/filter_map.h"

namespace ixa {
class FilterMapPainter;
}

namespace ixa::ui {

class FilterMapCanvas final : public QWidget {
  Q_OBJECT
 public:
  explicit FilterMapCanvas(QWidget* parent = nullptr);
  ~FilterMapCanvas() override;

  // Shows `map`; the keyboard focus stays on the same filter when it is still there.
  void setMap(FilterMap map);
  const FilterMap& map() const { return map_; }
  // Another configuration's filters drawn as outlines over the map (none: empty).
  void setOutlines(std::vector<FilterMapOutline> outlines);
  const std::vector<FilterMapOutline>& outlines() const { return outlines_; }

  // The bar the keyboard is on (an index into map().bars).
  std::optional<std::size_t> focusedBar() const;
  // Moves the keyboard to the input bar of filter `slotId`; false when the map has none.
  bool focusFilter(std::int64_t slotId);
  // Where bar `index` is drawn, in the canvas's coordinates.
  QRect barRect(std::size_t index) const;
  // The tooltip at `point` (empty over nothing).
  QString tooltipAt(const QPoint& point) const;

 Q_SIGNALS:
  // A filter's bar was clicked, or Enter pressed on it: open that filter's editor.
  void filterActivated(std::int64_t slotId);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QFont mapFont() const;
  FilterMapPainter painter() const;
  void moveFocus(std::size_t orderPosition);
  void moveAcrossLanes(int direction);
  void announceFocus();
  void dropAccessibleChildren();
  friend class FilterMapAccessible;

  FilterMap map_;
  std::vector<FilterMapOutline> outlines_;
  std::vector<std::size_t> order_;               // focusOrder(map_)
  std::optional<std::size_t> focus_;             // position in order_
  std::optional<std::size_t> hovered_;           // bar index
  mutable std::vector<unsigned> accessibleIds_;  // registered bar interfaces, by bar
};

}  // namespace ixa::ui
