/*
 * Joins a FilterMapCanvas with a fold button and feeds it from the device model. refresh() builds
 * the map, and the outlines of a compared model if one is set, and hands both to the canvas. Fold
 * changes from the button or from setFolded() meet in setFolded(), which keeps folded_, the
 * button's checked state and the layout in step; the button's toggled handler also stores the
 * state in the settings.
 */
#include "ui/widgets/filter_map/filter_map_widget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QToolButton>

#include "codec/device_plan.h"
#include "i18n/strings.h"
#include "map/filter_map.h"
#include "models/orv_device_dsp.h"
#include "ui/widgets/filter_map/filter_map_canvas.h"

namespace ixa::ui {

namespace {

// The program's settings; programs that set no organisation keep them under their own name.
QSettings settings() {
  const QString app = QCoreApplication::applicationName();
  const QString org = QCoreApplication::organizationName();
  return QSettings(QSettings::UserScope, org.isEmpty() ? app : org, app);
}

}  // namespace

FilterMapWidget::FilterMapWidget(std::shared_ptr<const OrvDeviceDsp> device,
                                 std::shared_ptr<const Channel_Plans> plans, QWidget* parent)
    : QWidget(parent), device_(std::move(device)), plans_(std::move(plans)) {
  setObjectName("filterMap");
  canvas_ = new FilterMapCanvas(this);
  connect(canvas_, &FilterMapCanvas::filterActivated, this, &FilterMapWidget::filterActivated);
  fold_ = new QToolButton(this);
  fold_->setObjectName("filterMapFold");
  fold_->setAutoRaise(true);
  fold_->setCheckable(true);
  fold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fold_->setFocusPolicy(Qt::TabFocus);
  // Every change of the checked state lands here, including those made by setFolded(), so
  // programmatic folds are remembered too.
  connect(fold_, &QToolButton::toggled, this, [this](bool checked) {
    setFolded(checked);
    QSettings s = settings();
    s.setValue(QLatin1String(kFoldedSetting), checked);
  });
  folded_ = settings().value(QLatin1String(kFoldedSetting), false).toBool();
  // folded_ is already set, so the setFolded() this triggers returns early and no foldedChanged
  // goes out. A stored false toggles nothing at all, hence the explicit applyFold() below.
  fold_->setChecked(folded_);
  applyFold();
  refresh();
}

void FilterMapWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    canvas_->setAccessibleName(QString::fromStdString(t().filtermap()));
    applyFold();
    refresh();
  }
  QWidget::changeEvent(event);
}

void FilterMapWidget::refresh() {
  // device_ is dereferenced unchecked and must not be null; compared_ may be.
  FilterMap map = buildFilterMap(*device_, currentPlan(*device_, plans_.get()));
  std::vector<FilterMapOutline> outlines;
  if (compared_) {
    // The outlines are worked out against the shown map, so this has to come before map is moved
    // into the canvas.
    outlines =
        filterMapOutlines(map, buildFilterMap(*compared_, currentPlan(*compared_, plans_.get())));
  }
  canvas_->setMap(std::move(map));
  canvas_->setOutlines(std::move(outlines));
}

void FilterMapWidget::setCompared(std::shared_ptr<const OrvDeviceDsp> model) {
  compared_ = std::move(model);
  refresh();
}

void FilterMapWidget::setFolded(bool folded) {
  if (folded == folded_ && fold_->isChecked() == folded) return;
  folded_ = folded;
  // Setting the button re-enters this method through toggled. By then both states match, so the
  // inner call returns at once and foldedChanged is emitted once, by the outer call.
  if (fold_->isChecked() != folded) fold_->setChecked(folded);
  applyFold();
  Q_EMIT foldedChanged(folded_);
}

void FilterMapWidget::applyFold() {
  const Translations& text = t();
  fold_->setArrowType(folded_ ? Qt::RightArrow : Qt::DownArrow);
  // Folded, the button names the map; open, the map's band row leaves it a corner.
  fold_->setText(folded_ ? QString::fromStdString(text.filtermap()) : QString());
  fold_->setToolTip(QString::fromStdString(folded_ ? text.mapunfold() : text.mapfold()));
  fold_->setAccessibleName(fold_->toolTip());
  fold_->adjustSize();
  canvas_->setVisible(!folded_);
  setFixedHeight(folded_ ? fold_->sizeHint().height() + 2 : kHeight);
  // Called directly because setFixedHeight() brings no resize event when the height stays the
  // same, as after a change of language.
  placeButton();
}

void FilterMapWidget::placeButton() {
  // The canvas fills the whole widget, even under the button, which is therefore raised above it.
  canvas_->setGeometry(rect());
  fold_->move(0, 0);
  fold_->raise();
}

void FilterMapWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeButton();
}

}  // namespace ixa::ui
