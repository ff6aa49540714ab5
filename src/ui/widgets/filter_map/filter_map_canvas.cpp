/*
 * Draws a FilterMap and turns mouse and keyboard input into filterActivated signals carrying a
 * slot id. Keyboard focus is kept as a position in order_, which in turn holds bar indices, while
 * hover is kept as a bar index; setMap() renews all of these together with the map. Painting,
 * hit-testing and tooltips go through a FilterMapPainter made on the spot, so they share one
 * geometry. Two accessible classes expose the canvas as a group and its bars as buttons,
 * registered on demand and dropped whenever the map changes or the canvas dies.
 */
#include "ui/widgets/filter_map/filter_map_canvas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "i18n/strings.h"
#include "platform/map/filter_map_painter.h"

namespace ixa::ui {

// One bar of the map for assistive technologies: a button named after its filter.
class FilterBarAccessible final : public QAccessibleInterface {
 public:
  // Holds a plain pointer and an index, so it is good only for the map it was created under;
  // dropAccessibleChildren() removes it before either goes stale.
  FilterBarAccessible(FilterMapCanvas* canvas, std::size_t bar) : canvas_(canvas), bar_(bar) {}

  bool isValid() const override { return canvas_ != nullptr && bar_ < canvas_->map().bars.size(); }
  // A bar has no QObject behind it, which is why it is registered with QAccessible by hand and
  // found by id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return canvas_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(canvas_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const FilterMapBar& bar = canvas_->map().bars[bar_];
    if (t == QAccessible::Name) return QString::fromStdString(bar.accessibleName);
    if (t == QAccessible::Description) return QString::fromStdString(bar.tooltip);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = canvas_->barRect(bar_);
    // barRect() is in canvas coordinates, while assistive technologies expect screen coordinates.
    return QRect(canvas_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    const FilterMapBar& bar = canvas_->map().bars[bar_];
    s.focusable = !bar.output && !bar.dabFunction;
    s.focused = canvas_->hasFocus() && canvas_->focusedBar() == bar_;
    s.invisible = !canvas_->isVisible();
    return s;
  }

 private:
  FilterMapCanvas* canvas_;
  std::size_t bar_;
};

// The canvas: a group whose children are its bars.
class FilterMapAccessible final : public QAccessibleWidget {
 public:
  explicit FilterMapAccessible(FilterMapCanvas* canvas)
      : QAccessibleWidget(canvas, QAccessible::Grouping) {}

  int childCount() const override { return static_cast<int>(canvas()->map().bars.size()); }
  // Creates the interface of a bar on first request and keeps its id in accessibleIds_, where 0
  // means not registered yet. Later calls return the same object, which indexOfChild() relies on
  // when it compares pointers.
  QAccessibleInterface* child(int index) const override {
    FilterMapCanvas* c = canvas();
    if (index < 0 || index >= childCount()) return nullptr;
    auto& ids = c->accessibleIds_;
    // Needed after dropAccessibleChildren() has emptied the list; while the size already matches,
    // existing ids stay untouched.
    ids.resize(c->map().bars.size(), 0);
    auto& id = ids[static_cast<std::size_t>(index)];
    if (id == 0)
      id = QAccessible::registerAccessibleInterface(
          new FilterBarAccessible(c, static_cast<std::size_t>(index)));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = canvas()->mapFromGlobal(QPoint(x, y));
    // Searches from the last bar to the first, so where rectangles overlap the bar with the higher
    // index wins.
    for (int i = childCount(); i-- > 0;) {
      if (canvas()->barRect(static_cast<std::size_t>(i)).contains(local)) return child(i);
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const auto bar = canvas()->focusedBar();
    return bar && canvas()->hasFocus() ? child(static_cast<int>(*bar)) : nullptr;
  }

 private:
  FilterMapCanvas* canvas() const { return static_cast<FilterMapCanvas*>(widget()); }
};

namespace {

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  // The class name includes its namespaces, so it is taken from the meta object instead of being
  // spelled out. Returning null for other classes leaves them to Qt's other factories.
  if (className == QLatin1String(FilterMapCanvas::staticMetaObject.className()) &&
      object != nullptr && object->isWidgetType())
    return new FilterMapAccessible(static_cast<FilterMapCanvas*>(object));
  return nullptr;
}

}  // namespace

FilterMapCanvas::FilterMapCanvas(QWidget* parent) : QWidget(parent) {
  // The factory is global to the process; the static initialiser installs it once, however many
  // canvases are created.
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
  setObjectName("filterMapCanvas");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt no longer clears the background before painting, so paintEvent() hands the palette's base
  // colour to the painter.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QString::fromStdString(t().filtermap()));
}

// The bar interfaces point at this canvas and must go while it still exists.
FilterMapCanvas::~FilterMapCanvas() { dropAccessibleChildren(); }

void FilterMapCanvas::dropAccessibleChildren() {
  for (const unsigned id : accessibleIds_) {
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }
  accessibleIds_.clear();
}

void FilterMapCanvas::setMap(FilterMap map) {
  std::optional<std::int64_t> focusedSlot;
  // Must be read before map_ and order_ are replaced, since focus_ only has meaning with the old
  // ones. The slot id survives the change: a filter that moves from position 2 to position 0 keeps
  // the focus.
  if (const auto bar = focusedBar()) focusedSlot = map_.bars[*bar].slotId;
  dropAccessibleChildren();
  map_ = std::move(map);
  order_ = focusOrder(map_);
  focus_.reset();
  hovered_.reset();
  if (focusedSlot) focusFilter(*focusedSlot);
  // The focused filter is gone, or there was none: a canvas that holds the keyboard falls back to
  // the first filter.
  if (!focus_ && !order_.empty() && hasFocus()) focus_ = 0;
  setAccessibleDescription(QString::fromStdString(map_.message));
  QAccessibleEvent changed(this, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&changed);
  update();
}

// Resolves focus_ in two steps: with order_ = {3, 0, 5} and focus_ = 1 the result is bar 0.
// Without a focus, or with a position past the end, it is empty.
std::optional<std::size_t> FilterMapCanvas::focusedBar() const {
  if (!focus_ || *focus_ >= order_.size()) return std::nullopt;
  return order_[*focus_];
}

bool FilterMapCanvas::focusFilter(std::int64_t slotId) {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    // Only bars in order_ are looked at, and the first with this slot id is taken.
    if (map_.bars[order_[i]].slotId == slotId) {
      moveFocus(i);
      return true;
    }
  }
  return false;
}

QFont FilterMapCanvas::mapFont() const {
  QFont f = font();
  // QFontInfo gives the resolved pixel size even when the font was set in points, where
  // QFont::pixelSize() returns -1. A 16 px font gives 14 px; an 8 px font would give 7 and is held
  // at 9.
  f.setPixelSize(std::max(9, static_cast<int>(std::lround(QFontInfo(font()).pixelSize() * 0.85))));
  return f;
}

// Made afresh for each call, so it always reflects the current map, widget size and font.
FilterMapPainter FilterMapCanvas::painter() const {
  return FilterMapPainter(map_, QRectF(rect()), mapFont());
}

QRect FilterMapCanvas::barRect(std::size_t index) const {
  if (index >= map_.bars.size()) return {};
  return painter().barRect(index).toAlignedRect();
}

QString FilterMapCanvas::tooltipAt(const QPoint& point) const { return painter().tooltipAt(point); }

void FilterMapCanvas::setOutlines(std::vector<FilterMapOutline> outlines) {
  if (outlines == outlines_) return;
  outlines_ = std::move(outlines);
  update();
}

void FilterMapCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  FilterMapPaintOptions options;
  options.background = palette().color(QPalette::Base);
  // The focused bar is marked only while the canvas has the keyboard, hence the repaints in
  // focusInEvent() and focusOutEvent().
  if (hasFocus()) options.focusedBar = focusedBar();
  options.hoveredBar = hovered_;
  options.outlines = outlines_;
  painter().paint(p, options);
}

bool FilterMapCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = tooltipAt(help->pos());
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
  }
  return QWidget::event(event);
}

void FilterMapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const auto bar = painter().barAt(event->position());
  // Repaints only when the bar under the mouse changes, not on every movement.
  if (bar != hovered_) {
    hovered_ = bar;
    const bool opens = bar && !map_.bars[*bar].dabFunction;
    setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void FilterMapCanvas::leaveEvent(QEvent* event) {
  if (hovered_) {
    hovered_.reset();
    update();
  }
  QWidget::leaveEvent(event);
}

void FilterMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const auto bar = painter().barAt(event->position());
  // The same condition as the cursor choice in mouseMoveEvent(), so the hand appears exactly over
  // bars that react to a click.
  if (!bar || map_.bars[*bar].dabFunction) return;
  const std::int64_t slotId = map_.bars[*bar].slotId;
  // Focus goes by slot id, so clicking a bar that is not in order_ still selects its filter's bar
  // there, if it has one. This happens before the signal, so receivers already see the new focus.
  focusFilter(slotId);
  Q_EMIT filterActivated(slotId);
}

void FilterMapCanvas::moveFocus(std::size_t orderPosition) {
  // Also covers an empty order_, where even position 0 is out of range.
  if (orderPosition >= order_.size()) return;
  focus_ = orderPosition;
  update();
  announceFocus();
}

void FilterMapCanvas::announceFocus() {
  const auto bar = focusedBar();
  if (!bar || !hasFocus()) return;
  QAccessibleEvent focused(this, QAccessible::Focus);
  // The child number is the bar index, as FilterMapAccessible::child() expects, not the position
  // in order_.
  focused.setChild(static_cast<int>(*bar));
  QAccessible::updateAccessibility(&focused);
}

// Up and Down: the nearest filter in the next lane above or below that holds one.
void FilterMapCanvas::moveAcrossLanes(int direction) {
  const auto current = focusedBar();
  if (!current) return moveFocus(0);
  const FilterMapBar& from = map_.bars[*current];
  const auto centre = [&](const FilterMapBar& b) {
    return (static_cast<double>(b.firstColumn) + static_cast<double>(b.lastColumn)) / 2;
  };
  std::optional<std::size_t> best;
  std::size_t bestLaneGap = 0;
  double bestDistance = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const FilterMapBar& b = map_.bars[order_[i]];
    const bool beyond = direction > 0 ? b.lane > from.lane : b.lane < from.lane;
    if (!beyond) continue;
    // The order of subtraction follows the direction, so the gap is positive for each bar that
    // passed the check above.
    const std::size_t laneGap = direction > 0 ? b.lane - from.lane : from.lane - b.lane;
    const double distance = std::abs(centre(b) - centre(from));
    // Lane gap counts first, then the distance between centres in columns. From lane 2, centre 10,
    // going down, a bar in lane 3 with centre 30 beats one in lane 4 with centre 10. On a full tie
    // the earlier one in order_ stays.
    if (!best || laneGap < bestLaneGap || (laneGap == bestLaneGap && distance < bestDistance)) {
      best = i;
      bestLaneGap = laneGap;
      bestDistance = distance;
    }
  }
  if (best) moveFocus(*best);
}

void FilterMapCanvas::keyPressEvent(QKeyEvent* event) {
  // With nothing to walk, the key goes to the base class; this also keeps order_.size() - 1 below
  // from wrapping round.
  if (order_.empty()) return QWidget::keyPressEvent(event);
  const std::size_t at = focus_.value_or(0);
  switch (event->key()) {
    case Qt::Key_Left:
      // Left and Right stop at the ends instead of wrapping.
      moveFocus(at == 0 ? 0 : at - 1);
      return;
    case Qt::Key_Right:
      moveFocus(std::min(at + 1, order_.size() - 1));
      return;
    case Qt::Key_Home:
      moveFocus(0);
      return;
    case Qt::Key_End:
      moveFocus(order_.size() - 1);
      return;
    case Qt::Key_Up:
      moveAcrossLanes(-1);
      return;
    case Qt::Key_Down:
      moveAcrossLanes(1);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (const auto bar = focusedBar()) Q_EMIT filterActivated(map_.bars[*bar].slotId);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void FilterMapCanvas::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // focus_ outlives a loss of focus, so coming back returns to the same filter; only a canvas
  // without a position starts at the first.
  if (!focus_ && !order_.empty()) focus_ = 0;
  update();
  announceFocus();
}

void FilterMapCanvas::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace ixa::ui
