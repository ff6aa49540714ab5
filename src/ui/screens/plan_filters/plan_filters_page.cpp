/*
 * Turns the channel lists typed for a device's inputs, plus a DAB check box, into a filter plan
 * that is previewed after each edit. The constructor takes two copies of the device: base_ is what
 * planning starts from and stays as opened, while planned_ is overwritten with each result and
 * shared with the map. An edit runs replan(), which reads all lines into one request, plans it and
 * leaves the display to showPlan(). Applying closes the page first and then hands the last plan to
 * the callback.
 */
#include "ui/screens/plan_filters/plan_filters_page.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "codec/device_plan.h"
#include "editor/dsp_panels.h"
#include "editor/frame_text.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "planner/channel_request.h"
#include "planner/plan_proposal.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/plan_filters/channel_list_field.h"
#include "ui/theme/theme.h"
#include "ui/widgets/filter_map/filter_map_widget.h"
#include "ui/widgets/title_bar.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

constexpr const char* kTag = "plan_filters";

}  // namespace

PlanFiltersPage::PlanFiltersPage(const OrvDeviceDsp& device,
                                 std::shared_ptr<const Channel_Plans> plans, const RouteArgs& args,
                                 Navigator& navigator, Apply apply)
    : Page(args, navigator),
      base_(std::make_shared<OrvDeviceDsp>(device)),
      planned_(std::make_shared<OrvDeviceDsp>(device)),
      onApply_(std::move(apply)) {
  setObjectName("planFiltersPage");
  setAutoFillBackground(true);
  // A copy that already carries channel plans keeps them; the `plans` argument only fills the gap.
  if (!base_->channelPlans) base_->setChannelPlans(plans);
  if (!planned_->channelPlans) planned_->setChannelPlans(plans);
  const Translations& text = t();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeTitleBar(QString::fromStdString(text.plan_step()), false));

  // The map gets the shared planned_ object once. showPlan() later writes into that same object,
  // so planned_ must not be pointed at a new one.
  map_ = new FilterMapWidget(planned_, plans, this);
  map_->setObjectName("planMap");
  layout->addWidget(map_);

  auto* scroller = new QScrollArea(this);
  scroller->setObjectName("planScroller");
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroller);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(8);
  scroller->setWidget(content);
  layout->addWidget(scroller, 1);

  const Plan* plan = currentPlan(*base_, plans.get());
  // Without a current plan channels_ stays null: the loop below then builds no input line, and
  // replan() counts the request as unreadable, which keeps Apply off.
  if (plan != nullptr) channels_ = std::make_unique<PlanChannels>(*plan);

  // One line per input a request may name, as its panel names it.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  const std::optional<std::int64_t> dabInput = dabCarrierInput(*base_);
  for (const Input& input : base_->inputs) {
    const std::string name = inputPanel(input).title;
    std::int64_t id = 0;
    try {
      id = findRequestInput(*base_, name);
    } catch (const RequestError&) {
      continue;  // an input that takes no filters
    }
    // The lookup goes by panel title and may answer with another input, so only the input it
    // really leads to gets a line. DAB has no channel list; it is asked for through the check box
    // below.
    if (id != input.id || input.name == "DAB" || !channels_) continue;
    // Each input takes two grid rows, the field and the error under it: with two lines already
    // built, the next field goes to row 4 and its error to row 5.
    const int row = static_cast<int>(lines_.size()) * 2;
    auto* label = new QLabel(QString::fromStdString(name), content);
    label->setFont(scaledFont(1.1, true));
    auto* line = new ChannelListField(*channels_, QString::fromStdString(name), content);
    QLineEdit* field = line->lineEdit();
    field->setObjectName(QStringLiteral("want_%1").arg(id));
    label->setBuddy(field);
    auto* error = new QLabel(content);
    error->setObjectName("wantError");
    error->setWordWrap(true);
    error->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(colors::kRed)));
    error->hide();
    grid->addWidget(label, row, 0);
    grid->addWidget(line, row, 1);
    grid->addWidget(error, row + 1, 1);
    connect(line, &ChannelListField::textChanged, this, [this] { replan(); });
    lines_.push_back({id, line, error});
  }
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);

  if (dabInput) {
    dab_ = new QCheckBox(QStringLiteral("DAB"), content);
    dab_->setObjectName("dabSwitch");
    dab_->setFont(scaledFont(1.1, true));
    // It starts as the device has it: an untouched switch leaves DAB as it is.
    const Input& carrier = base_->inputs.at(static_cast<std::size_t>(*dabInput));
    // The state is set before toggled is connected. The other way round, a device with DAB on
    // would start replan() here, while filters_, warnings_ and apply_ do not exist yet.
    dab_->setChecked(carrier.switchdab && carrier.switchdab->support && carrier.switchdab->value);
    connect(dab_, &QCheckBox::toggled, this, [this] { replan(); });
    column->addWidget(dab_);
  }

  filters_ = new QLabel(content);
  filters_->setObjectName("plannedFilters");
  filters_->setWordWrap(true);
  filters_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(filters_);
  warnings_ = new QLabel(content);
  warnings_->setObjectName("planWarnings");
  warnings_->setWordWrap(true);
  warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  warnings_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(colors::kDetachedMark)));
  column->addWidget(warnings_);
  column->addStretch(1);

  apply_ = new QAction(QString::fromStdString(text.plan_apply()), this);
  apply_->setObjectName("planApplyAction");
  apply_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  apply_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The shortcut works only through a widget that holds the action; added to the page, it also
  // answers while the focus is in one of the fields.
  addAction(apply_);
  connect(apply_, &QAction::triggered, this, [this] {
    if (!apply_->isEnabled()) return;
    logInfo("plan applied: " + std::to_string(plan_.filters.size()) + " filters", kTag);
    // Callback and plan move into locals because pop() may end this page, after which its members
    // must not be read. Emptying onApply_ also means that a second trigger finds nothing to call.
    Apply apply = std::exchange(onApply_, {});
    const FilterPlan chosen = plan_;
    this->navigator().pop();
    if (apply) apply(chosen);
  });
  applyButton_ = new QPushButton(apply_->text(), this);
  applyButton_->setObjectName("applyButton");
  applyButton_->setFont(scaledFont(1.1, true));
  applyButton_->setToolTip(QStringLiteral("%1 (%2)").arg(
      apply_->text(), apply_->shortcut().toString(QKeySequence::NativeText)));
  connect(applyButton_, &QPushButton::clicked, apply_, &QAction::trigger);
  // Action and button both start enabled, so the first setEnabled(false) reaches the button as a
  // change. Click and shortcut share one handler and one state.
  connect(apply_, &QAction::enabledChanged, applyButton_, &QPushButton::setEnabled);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(16, 8, 16, 12);
  bar->addStretch(1);
  bar->addWidget(applyButton_);
  layout->addLayout(bar);

  // This comes last because showPlan() uses the map, both labels and the action without null
  // checks.
  replan();
}

PlanFiltersPage::~PlanFiltersPage() = default;

// Returns null for an input that got no line in the constructor, so callers must check.
QLineEdit* PlanFiltersPage::field(std::int64_t input) const {
  for (const Line& line : lines_) {
    if (line.input == input) return line.field->lineEdit();
  }
  return nullptr;
}

// Builds the request anew from all lines rather than patching the last one. A line that fails does
// not end the loop, so each bad line shows its own reason, but a single failure is enough to skip
// planning: with "21, 25" in one field and unreadable text in another, the map goes back to the
// opened device.
void PlanFiltersPage::replan() {
  bool readable = channels_ != nullptr;
  ChannelRequest request;
  for (const Line& line : lines_) {
    const std::string typed = line.field->lineEdit()->text().trimmed().toStdString();
    QString why;
    // An empty field is no error: it adds nothing to the request, and the lines below clear any
    // reason shown earlier.
    if (!typed.empty() && channels_) {
      try {
        request.add(line.input, parseChannelList(typed, *channels_));
      } catch (const RequestError& e) {
        why = QString::fromStdString(e.what());
        readable = false;
      }
    }
    line.error->setText(why);
    line.error->setVisible(!why.isEmpty());
  }
  if (dab_ != nullptr && dab_->isChecked() && channels_) {
    try {
      addWantLine(request, "DAB", *base_, *channels_);
    } catch (const RequestError& e) {
      // A failed DAB request blocks the plan just as a bad line does, but its reason goes to the
      // log only.
      readable = false;
      logWarning(std::string("DAB request: ") + e.what(), kTag);
    }
  }
  // Reset before planning, because showPlan() lists plan_.warnings in any case and would otherwise
  // repeat those of the previous plan.
  plan_ = FilterPlan{};
  if (readable) {
    try {
      plan_ = planFilters(*base_, request);
    } catch (const std::exception& e) {
      readable = false;
      logError(std::string("planning failed: ") + e.what(), kTag);
    }
  }
  // Nothing asked yet: the page shows the model as it is, with nothing to apply.
  showPlan(readable && request.channelCount() > 0);
}

// Here `readable` means that there is something to apply; replan() also passes false for a request
// without channels. The assignment replaces the contents of planned_, not the pointer, so the
// map's refresh() finds the new state in the object it was given.
void PlanFiltersPage::showPlan(bool readable) {
  *planned_ = readable ? plannedDevice(*base_, plan_) : *base_;
  map_->refresh();
  QStringList panels;
  if (readable) {
    for (const SlotPanelContent& panel : plannedPanels(*planned_)) {
      panels << QString::fromStdString(slotPanelText(panel)).trimmed();
    }
  }
  filters_->setText(panels.join(QStringLiteral("\n")));
  QStringList warnings;
  for (const PlanWarning& warning : plan_.warnings)
    warnings << QString::fromStdString(warning.text);
  warnings_->setText(warnings.join(QStringLiteral("\n")));
  warnings_->setVisible(!warnings.isEmpty());
  apply_->setEnabled(readable);
}

}  // namespace ixa::ui
