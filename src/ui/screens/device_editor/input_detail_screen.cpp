/*
 * Builds the page for one input: cards bound to an InputDetailEditor and, if the editor asks for
 * it, a list of the input's filters with a floating add button. Card changes stay with the editor
 * until the page closes and hands its result to the done callback. Filters work differently:
 * adding one or confirming a slot screen changes the shared device directly, after which
 * rebuildFilters draws the list anew. The device is held by reference and must outlive the page,
 * while the plan and table are copied.
 */
#include "ui/screens/device_editor/input_detail_screen.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/dsp_panels.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_editor/slot_detail_screen.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"
#include "utils/channel_plans.h"

namespace ixa::ui {

InputDetailScreen::InputDetailScreen(const Input& input, OrvDeviceDsp& device, const Plan& plan,
                                     const std::vector<LookUpTableElement>& table,
                                     const RouteArgs& args, Navigator& navigator, Done done)
    : DetailPage(QString(), args, navigator),
      device_(device),
      plan_(plan),
      table_(table),
      editor_(input, device, plan, table),
      done_(std::move(done)) {
  setObjectName("inputDetailScreen");
  setTitleSource([this] { return editor_.title(); });
  auto& e = editor_;
  addSwitchCard(
      "dcCard", AppIcon::Usb, [&e] { return e.dcText(); }, [&e] { return e.dcShown(); },
      [&e] { return e.input().dc.value; }, [&e](bool on) { e.setDc(on); });
  addAttenuationCards(e);
  // An input may have no DAB switch at all; testing switchdab before reading its value makes that
  // case count as off.
  addSwitchCard(
      "dabCard", AppIcon::RadioWaves, [&e] { return e.dabText(); }, [&e] { return e.dabShown(); },
      [&e] { return e.input().switchdab && e.input().switchdab->value; },
      [&e](bool on) { e.setDab(on); });
  addSliderCard(
      "thresCard", AppIcon::Pen, [&e] { return e.thresText(); }, [&e] { return e.thresShown(); },
      [&e] { return e.thresSlider(); }, [&e](double v) { e.moveThresSlider(v); });
  addDropDownCard(
      "lteCard", AppIcon::Device, [&e] { return e.lteText(); }, [&e] { return e.lteShown(); },
      [&e] { return e.lteItems(); }, [&e] { return e.lteSelected(); },
      [&e](std::int64_t position) { e.chooseLte(position); });
  addButtons(QString::fromStdString(t().confirm()), QString::fromStdString(t().clear()));

  // Decided once, at construction. Without the list, filters_ and addButton_ stay null, which is
  // why rebuildFilters and resizeEvent check them.
  if (e.filtersShown()) {
    auto* heading = new QLabel(QString::fromStdString(e.filtersHeading()), this);
    heading->setObjectName("filtersHeading");
    heading->setFont(scaledFont(1.4, true));
    column()->addWidget(heading);
    filters_ = new QWidget(this);
    filters_->setObjectName("filterList");
    auto* list = new QVBoxLayout(filters_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    column()->addWidget(filters_);

    // Child of the page and not added to the column, so it floats over the list instead of
    // scrolling with it. No layout places it; resizeEvent does.
    addButton_ = new QToolButton(this);
    addButton_->setObjectName("addFilterButton");
    addButton_->setText(QStringLiteral("+"));
    addButton_->setFont(scaledFont(2.0, true));
    addButton_->setFixedSize(64, 64);
    addButton_->setToolTip(QString::fromStdString(e.addFilterTooltip()) +
                           QStringLiteral(" (Ctrl+N)"));
    addButton_->setAccessibleName(QString::fromStdString(e.addFilterTooltip()));
    addButton_->setShortcut(QKeySequence::New);
    // A radius of 32 is half the fixed size of 64, which makes the button a circle; change both
    // together.
    addButton_->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: white; border-radius: 32px; }")
            .arg(cssColor(palette().color(QPalette::Highlight))));
    connect(addButton_, &QToolButton::clicked, this, &InputDetailScreen::addFilter);
    addButton_->raise();
    rebuildFilters();
  }
  column()->addStretch(1);
  sync();
}

// Keeps the button 24 pixels from the right and bottom edges: on a page 800 by 600, the 64 pixel
// button lands at 800 - 64 - 24 = 712 and 600 - 64 - 24 = 512.
void InputDetailScreen::resizeEvent(QResizeEvent* event) {
  DetailPage::resizeEvent(event);
  if (addButton_ != nullptr) {
    addButton_->move(width() - addButton_->width() - 24, height() - addButton_->height() - 24);
    addButton_->raise();
  }
}

void InputDetailScreen::rebuildFilters() {
  if (filters_ == nullptr) return;
  auto* list = static_cast<QVBoxLayout*>(filters_->layout());
  // takeAt hands over only the layout item, so the panel and the item are deleted separately. For
  // the spacing item at the end widget() is null, and deleting null does nothing.
  while (QLayoutItem* item = list->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const Slot& slot : editor_.filters()) {
    // The closures keep the id, not the loop's reference, which would not outlive this pass.
    const std::int64_t id = slot.id;
    auto* panel = new SlotDspWidget(
        id,
        [this, id] {
          // Looked up on each call, so the panel shows the slot's present values even if its
          // position has changed.
          const auto position = slotPositionById(device_, id);
          return slotPanel(device_.slots.at(position.value_or(0)), device_, plan_, table_);
        },
        filters_);
    connect(panel, &SlotDspWidget::tapped, this, [this, id] { openSlot(id); });
    list->addWidget(panel);
  }
  // Room under the last filter so the floating button never hides it.
  list->addSpacing(72);
}

// The new filter's panel has no place in the layout yet, so scrolling waits for the next turn of
// the event loop; done at once, it would stop at the old maximum.
void InputDetailScreen::addFilter() {
  editor_.addFilter();
  rebuildFilters();
  QPointer<InputDetailScreen> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self)
      self->scroller()->verticalScrollBar()->setValue(
          self->scroller()->verticalScrollBar()->maximum());
  });
}

// An id that is no longer in the model is ignored. The position found here is used again when the
// slot screen returns its result, so the slots must keep their order while that screen is open.
void InputDetailScreen::openSlot(std::int64_t id) {
  const auto position = slotPositionById(device_, id);
  if (!position) return;
  QPointer<InputDetailScreen> self(this);
  auto* screen =
      new SlotDetailScreen(device_.slots.at(*position), device_, plan_, table_, args(), navigator(),
                           [self, position](const std::optional<Slot>& result) {
                             if (!self) return;
                             // The order matters: the model takes the result first, then the
                             // editor is told, then the panels are rebuilt from both. When nothing
                             // was applied, the list is left alone.
                             if (applySlotResult(self->device_, *position, result)) {
                               self->editor_.onSlotChanged();
                               self->rebuildFilters();
                             }
                           });
  // The slot screen also works on a reference to the device, so it gets the same held model before
  // it is shown.
  screen->holdModel(heldModel());
  navigator().pushPage(screen);
}

}  // namespace ixa::ui
