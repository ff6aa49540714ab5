/*
 * Shows a DSP device as a filter map above a scrolling list of panels, and runs the editors that
 * those panels open. build() creates the list from the entries of state_, and a tap or open()
 * leads to one of the openInput, openOutput, openExtras and openSlot methods. Each of them copies
 * the model, pushes a detail screen and, in the screen's callback, applies the result to device_,
 * redraws what it affects and reports the edit. Input and slot results rebuild the list, while
 * output and extras results refresh just their panels. The scroll position survives a rebuild
 * through pendingScroll_, where -1 means that nothing is waiting.
 */
#include "ui/screens/device_editor/device_dsp_manager.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dsp_panels.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "ui/dialogs/alerts.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page.h"
#include "ui/screens/device_editor/extras_detail_screen.h"
#include "ui/screens/device_editor/input_detail_screen.h"
#include "ui/screens/device_editor/output_detail_screen.h"
#include "ui/screens/device_editor/slot_detail_screen.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"
#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"
#include "ui/widgets/filter_map/filter_map_widget.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

constexpr const char* kTag = "device_dsp_manager";

QLabel* makeHeader(const QString& text, QWidget* parent) {
  auto* header = new QLabel(text, parent);
  header->setObjectName("groupHeader");
  header->setAlignment(Qt::AlignCenter);
  header->setFont(scaledFont(1.5, true));
  header->setAutoFillBackground(true);
  header->setContentsMargins(0, 6, 0, 6);
  return header;
}

// The shortcut number of the group a panel starts: Ctrl+1 Info ... Ctrl+5 Filters.
int groupNumber(FrameEntry::Panel panel) {
  switch (panel) {
    case FrameEntry::Panel::Info:
      return 1;
    case FrameEntry::Panel::Input:
      return 2;
    case FrameEntry::Panel::Output:
      return 3;
    case FrameEntry::Panel::Extras:
      return 4;
    // Either kind of slot panel can start the Filters group, so both give the same number.
    case FrameEntry::Panel::Slot:
    case FrameEntry::Panel::SlotDab:
      return 5;
  }
  // The shortcuts run from 1 to 5, so 0 matches none of them.
  return 0;
}

// Qt numbers the digit keys consecutively, so Key_0 + 3 is Key_3. This only holds for a single
// digit.
QString groupShortcutText(int number) {
  return QStringLiteral("%1 %2").arg(
      QString::fromStdString(t().group_shortcut()),
      QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number))
          .toString(QKeySequence::NativeText));
}

}  // namespace

// state_ is built from the members and not from the parameters, which have been moved from by
// then. Members are initialised in the order of their declaration, so device_ and plans_ must be
// declared before state_.
DeviceDspManager::DeviceDspManager(std::shared_ptr<OrvDeviceDsp> device,
                                   std::shared_ptr<const Channel_Plans> plans,
                                   std::shared_ptr<const CFG_versions> cfgVersions,
                                   CustomDefaults customValues, Page& host, QWidget* parent)
    : QWidget(parent),
      device_(std::move(device)),
      plans_(std::move(plans)),
      cfgVersions_(std::move(cfgVersions)),
      customValues_(std::move(customValues)),
      host_(host),
      state_(device_, plans_),
      shownLocale_(LocaleSettings::currentLocale()) {
  setObjectName("deviceDspManager");
  logInfo("cfgversions: " + std::to_string(cfgVersions_ ? cfgVersions_->versions.size() : 0), kTag);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The map stays in view above the list; build() keeps it in step with the model.
  map_ = new FilterMapWidget(device_, plans_, this);
  layout->addWidget(map_);
  connect(map_, &FilterMapWidget::filterActivated, this, [this](std::int64_t id) { openSlot(id); });
  scroller_ = new QScrollArea(this);
  scroller_->setObjectName("frameList");
  scroller_->setWidgetResizable(true);
  scroller_->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroller_);
  // The pinned header is a child of the viewport and not of the list content, so it stays in place
  // while the list scrolls beneath it.
  pinned_ = makeHeader(QString(), scroller_->viewport());
  pinned_->setObjectName("pinnedHeader");
  connect(scroller_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { updatePinnedHeader(); });
  // A rebuilt or new list reaches its old position once its content is laid out; the user
  // scrolling meanwhile wins.
  connect(scroller_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { applyPendingScroll(); });
  // This signal comes from user actions on the bar and not from setValue(), so restoring a
  // position does not cancel itself.
  connect(scroller_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { pendingScroll_ = -1; });
  for (int number = 1; number <= 5; ++number) {
    auto* jump = new QAction(this);
    jump->setObjectName(QStringLiteral("showGroup%1").arg(number));
    jump->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number)));
    connect(jump, &QAction::triggered, this, [this, number] { showGroup(number); });
    addAction(jump);
  }
  // Comes last because build() uses the map, the scroll area and the pinned header.
  build();
}

DeviceDspManager::~DeviceDspManager() = default;

// The locale is compared because a LanguageChange event can arrive without a new locale for this
// widget; the costly rebuild is then skipped.
void DeviceDspManager::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange &&
      shownLocale_ != LocaleSettings::currentLocale()) {
    shownLocale_ = LocaleSettings::currentLocale();
    refreshSlotsList();  // the group names are the state's, read in the language of its build
  }
  QWidget::changeEvent(event);
}

// The state is refreshed first, because build() reads its entries, and the panels find their data
// by the positions in them.
void DeviceDspManager::refreshSlotsList() {
  state_.refreshSlotsList();
  build();
}

void DeviceDspManager::build() {
  // Read before the content is replaced, as swapping the widget changes the range and value of the
  // scroll bar.
  const int scrolled = scrollPosition();
  map_->refresh();
  auto* content = new QWidget;
  content->setObjectName("frameContent");
  listLayout_ = new QVBoxLayout(content);
  listLayout_->setContentsMargins(12, 0, 12, 12);
  listLayout_->setSpacing(6);
  // These two lists run in parallel: the header at an index belongs to the group number at the
  // same index. They are emptied here so that they no longer point to labels of the old content,
  // which is deleted further down.
  headers_.clear();
  headerGroups_.clear();

  if (!state_.hasPlan()) {
    auto* message =
        new QLabel(QString::fromStdString(DeviceDspManagerState::noPlanText()), content);
    message->setObjectName("noPlanText");
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setFont(scaledFont(1.3, true));
    listLayout_->addWidget(message);
  }

  const QColor primary = argb(customValues_.colorPrimary);
  // The panels' builder functions capture this reference and read the live model at each refresh,
  // so the device object has to outlive them; device_ keeps it alive.
  OrvDeviceDsp& device = *device_;
  for (const FrameEntry& entry : state_.entries()) {
    if (entry.startsGroup) {
      QLabel* header =
          makeHeader(QString::fromStdString(DeviceDspManagerState::header(entry.group)), content);
      headers_.push_back(header);
      headerGroups_.push_back(groupNumber(entry.panel));
      header->setToolTip(groupShortcutText(headerGroups_.back()));
      // The Filters header offers the planner (the screen's own action).
      if (headerGroups_.back() == 5) {
        // A host without this command gives a null action, and the header then has no button.
        if (QAction* plan = host_.commandAction(MenuCommand::PlanFilters)) {
          auto* button = new QToolButton(header);
          button->setObjectName("planFiltersButton");
          button->setDefaultAction(plan);
          button->setAutoRaise(true);
          button->setFont(scaledFont(0.9, true));
          auto* row = new QHBoxLayout(header);
          row->setContentsMargins(0, 0, 6, 0);
          row->addStretch(1);
          row->addWidget(button);
        }
      }
      listLayout_->addWidget(header);
    }
    const std::size_t position = entry.position;
    QWidget* panel = nullptr;
    switch (entry.panel) {
      case FrameEntry::Panel::Info:
        panel = new InfoDspWidget([&device] { return infoPanel(device.info); }, primary, content);
        break;
      case FrameEntry::Panel::Input: {
        auto* input = new InputDspWidget(
            [&device, position] { return inputPanel(device.inputs.at(position)); }, primary,
            content);
        connect(input, &DspCard::tapped, this, [this, position] { openInput(position); });
        panel = input;
        break;
      }
      case FrameEntry::Panel::Output: {
        auto* output = new OutputDspWidget(
            [&device, position] { return outputPanel(device.outputs.at(position), device); },
            primary, content);
        // Lets the callback in openOutput() find the panel of the edited output and refresh it
        // without a rebuild.
        output->setProperty("position", static_cast<qulonglong>(position));
        connect(output, &DspCard::tapped, this, [this, position] { openOutput(position); });
        panel = output;
        break;
      }
      case FrameEntry::Panel::Extras: {
        // The panel recomputes the shared DAB flags at each of its builds.
        auto* extras = new ExtrasDspWidget(
            [this, &device] {
              state_.refreshDabFlags();
              return extrasPanel(device.extras, device, state_.dabFlags());
            },
            primary, content);
        connect(extras, &DspCard::tapped, this, [this] { openExtras(); });
        panel = extras;
        break;
      }
      case FrameEntry::Panel::Slot: {
        // The panel reads its data by position but opens its editor by id, which openSlot() turns
        // into a position again at the time of the tap.
        const std::int64_t id = entry.id.value_or(0);
        auto* slot = new SlotDspWidget(
            id,
            [this, &device, position] {
              return slotPanel(device.slots.at(position), device, state_.currentPlan(),
                               state_.lookUpTable());
            },
            content);
        connect(slot, &DspCard::tapped, this, [this, id] { openSlot(id); });
        panel = slot;
        break;
      }
      case FrameEntry::Panel::SlotDab:
        // This panel has no tap connection, so it opens no editor.
        panel = new SlotDabWidget(entry.id.value_or(0), content);
        break;
    }
    listLayout_->addWidget(panel);
  }
  listLayout_->addStretch(1);

  // setWidget() would delete the previous content at once, so it is taken out first. deleteLater()
  // keeps the old panels alive until control returns to the event loop, which matters when the
  // rebuild was started by a signal of one of them.
  QWidget* old = scroller_->takeWidget();
  scroller_->setWidget(content);
  if (old != nullptr) old->deleteLater();
  // Gives the new content a size right away; any later change of the scroll range is picked up
  // through rangeChanged.
  content->adjustSize();
  restoreScroll(scrolled);
  // The new content was added to the viewport after the pinned header and would otherwise cover
  // it.
  pinned_->raise();
  updatePinnedHeader();
}

// A position still waiting counts more than the bar's value, which may be clamped to a list that
// is not laid out yet. Two rebuilds in a row therefore keep the original place.
int DeviceDspManager::scrollPosition() const {
  return pendingScroll_ >= 0 ? pendingScroll_ : scroller_->verticalScrollBar()->value();
}

void DeviceDspManager::restoreScroll(int position) {
  pendingScroll_ = std::max(position, 0);
  applyPendingScroll();
}

// Goes as far as the present range allows and keeps waiting if that falls short. With 900 pending
// and a maximum of 400, the bar moves to 400 and 900 stays pending; once the maximum grows to
// 1200, the bar moves to 900 and the wait ends.
void DeviceDspManager::applyPendingScroll() {
  if (pendingScroll_ < 0) return;
  QScrollBar* bar = scroller_->verticalScrollBar();
  bar->setValue(std::min(pendingScroll_, bar->maximum()));
  if (bar->maximum() >= pendingScroll_) pendingScroll_ = -1;
}

// Returns false when the list has no header for that number. The waiting position is dropped
// first, or a later range change would undo the jump. The bar clamps the target, so a group close
// to the end may not reach the top.
bool DeviceDspManager::showGroup(int number) {
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    if (headerGroups_[i] != number) continue;
    pendingScroll_ = -1;
    scroller_->verticalScrollBar()->setValue(headers_[i]->y());
    // The keyboard follows: the group's first panel that opens something takes the focus.
    QWidget* next = headers_[i]->nextInFocusChain();
    // The focus chain is a ring through the whole window, so the search needs firm limits: the
    // next group's header, the starting header and the edge of the list content. For the header at
    // index 2, it ends at the one at index 3 at the latest.
    const QWidget* end = i + 1 < headers_.size() ? headers_[i + 1] : nullptr;
    for (QWidget* w = next;
         w != nullptr && w != end && w != headers_[i] && scroller_->widget()->isAncestorOf(w);
         w = w->nextInFocusChain()) {
      if (auto* card = qobject_cast<DspCard*>(w); card != nullptr && card->tappable()) {
        card->setFocus(Qt::ShortcutFocusReason);
        break;
      }
    }
    return true;
  }
  return false;
}

// Picks the last header at or above the top edge, with one pixel of tolerance. With headers at 0,
// 200 and 600, a scroll value of 199 or 250 gives the second. If none has reached the edge, the
// first is used; with no headers at all, the pinned one is hidden.
void DeviceDspManager::updatePinnedHeader() {
  if (headers_.empty()) {
    pinned_->hide();
    return;
  }
  const int top = scroller_->verticalScrollBar()->value();
  QLabel* current = headers_.front();
  for (QLabel* header : headers_) {
    if (header->y() <= top + 1) current = header;
  }
  pinned_->setText(current->text());
  pinned_->setToolTip(current->toolTip());
  pinned_->setGeometry(0, 0, scroller_->viewport()->width(), headers_.front()->sizeHint().height());
  pinned_->show();
  pinned_->raise();
}

// Also empty while the manager itself is not shown, since isVisible() depends on the parents too.
QString DeviceDspManager::pinnedHeader() const {
  return pinned_->isVisible() ? pinned_->text() : QString();
}

// The pinned header is in no layout, so its width has to be set again whenever the size changes.
void DeviceDspManager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updatePinnedHeader();
}

void DeviceDspManager::openInput(std::size_t position) {
  if (!state_.hasPlan() || position >= device_->inputs.size()) return;
  // The manager can be destroyed while the editor is open; the pointer is then null and the
  // callback drops the result.
  QPointer<DeviceDspManager> self(this);
  // Taken before the editor can touch the model, so that the listener receives the earlier state
  // next to the edited one.
  auto before = std::make_shared<const OrvDeviceDsp>(*device_);
  // The callback is needed to construct the screen, but the title is known only afterwards. The
  // shared string is therefore captured empty and filled below, and it keeps the title from the
  // time of opening.
  auto name = std::make_shared<std::string>();
  auto* screen = new InputDetailScreen(
      device_->inputs.at(position), *device_, state_.currentPlan(), state_.lookUpTable(),
      host_.args(), host_.navigator(),
      [self, position, before, name](const std::optional<Input>& result,
                                     std::optional<bool> dabBefore) {
        if (!self) return;
        applyInputResult(*self->device_, position, dabBefore, result, self->state_.currentPlan());
        // Filters may have been added even when the editor was left with the back arrow.
        self->refreshSlotsList();
        self->reportEdit(*name, *before);
      });
  *name = screen->editor().title();
  screen->holdModel(device_);
  host_.navigator().pushPage(screen);
}

void DeviceDspManager::openOutput(std::size_t position) {
  // Needs no channel plan, unlike the input and slot editors, which are given the current one.
  if (position >= device_->outputs.size()) return;
  QPointer<DeviceDspManager> self(this);
  auto before = std::make_shared<const OrvDeviceDsp>(*device_);
  auto name = std::make_shared<std::string>();
  auto* screen = new OutputDetailScreen(
      device_->outputs.at(position), host_.args(), host_.navigator(),
      [self, position, before, name](const std::optional<Output>& result) {
        // Only the panel whose stored position matches is refreshed, and just when the result was
        // applied; the list and its scroll position stay as they are.
        if (!self) return;
        if (applyOutputResult(self->device_->outputs.at(position), result)) {
          for (auto* panel : self->findChildren<OutputDspWidget*>()) {
            if (panel->property("position").toULongLong() == position) panel->refresh();
          }
        }
        self->reportEdit(*name, *before);
      });
  *name = screen->editor().title();
  // The screen was built from an element of this model, so it shares ownership for as long as it
  // is open.
  screen->holdModel(device_);
  host_.navigator().pushPage(screen);
}

void DeviceDspManager::openExtras() {
  QPointer<DeviceDspManager> self(this);
  auto before = std::make_shared<const OrvDeviceDsp>(*device_);
  auto name = std::make_shared<std::string>();
  auto* screen = new ExtrasDetailScreen(
      device_->extras, *device_, state_.dabFlags(), host_.args(), host_.navigator(),
      [self, before, name](const std::optional<ExtraDialogResult>& result, bool dabBefore) {
        if (!self) return;
        if (applyExtrasResult(*self->device_, self->state_.dabFlags(), dabBefore, result)) {
          for (auto* panel : self->findChildren<ExtrasDspWidget*>()) panel->refresh();
          self->map_->refresh();  // the plan and the LTE choice show on the map
        }
        self->reportEdit(*name, *before);
      });
  *name = screen->editor().title();
  screen->holdModel(device_);
  host_.navigator().pushPage(screen);
}

void DeviceDspManager::openSlot(std::int64_t id) {
  // The id is looked up at each call because it need not equal the slot's place in the list; an
  // unknown id opens nothing.
  const auto position = slotPositionById(*device_, id);
  if (!state_.hasPlan() || !position) return;
  QPointer<DeviceDspManager> self(this);
  auto before = std::make_shared<const OrvDeviceDsp>(*device_);
  auto name = std::make_shared<std::string>();
  auto* screen = new SlotDetailScreen(
      device_->slots.at(*position), *device_, state_.currentPlan(), state_.lookUpTable(),
      host_.args(), host_.navigator(),
      [self, position, before, name](const std::optional<Slot>& result) {
        if (!self) return;
        if (applySlotResult(*self->device_, *position, result)) self->refreshSlotsList();
        self->reportEdit(*name, *before);
      });
  *name = screen->editor().title();
  screen->holdModel(device_);
  host_.navigator().pushPage(screen);
}

// Returns whether an editor was opened, so the conditions of the open methods are tested here as
// well. Target numbers start at 1: number 3 means index 2, or slot id 2. Number 0 wraps to the
// largest size_t value and fails the range check for inputs and outputs.
bool DeviceDspManager::open(const EditorTarget& target) {
  const auto index = static_cast<std::size_t>(target.number - 1);
  switch (target.kind) {
    case EditorTarget::Kind::Extras:
      openExtras();
      return true;
    case EditorTarget::Kind::Input:
      // An unsupported input has no panel, so no editor either.
      if (index >= device_->inputs.size() || !device_->inputs[index].support || !state_.hasPlan())
        return false;
      openInput(index);
      return true;
    case EditorTarget::Kind::Output:
      if (index >= device_->outputs.size()) return false;
      openOutput(index);
      return true;
    case EditorTarget::Kind::Slot:
      if (!slotPositionById(*device_, target.number - 1) || !state_.hasPlan()) return false;
      openSlot(target.number - 1);
      return true;
  }
  return false;
}

// The editor callbacks call this even when no result was applied, so the listener has to compare
// the two states to know whether something changed. It runs after the model and panels are
// updated.
void DeviceDspManager::reportEdit(const std::string& name, const OrvDeviceDsp& before) const {
  if (editListener_) editListener_(name, before);
}

// Positions worked out while the widget was hidden may be out of date, so the pinned header is
// placed again when it is shown.
void DeviceDspManager::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updatePinnedHeader();
}

}  // namespace ixa::ui
