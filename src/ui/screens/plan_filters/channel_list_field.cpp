/*
 * Offers a text field for a list of channels that can be filled by typing, by completion or from a
 * menu. The constructor goes through the plan's channel table once and feeds both the completer's
 * names and the menu's VHF and UHF branches from it. Menu choices pass through addChannel(), which
 * rewrites the field's text, so typing and picking are both reported by the same textChanged
 * signal.
 */
#include "ui/screens/plan_filters/channel_list_field.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>

#include "i18n/strings.h"
#include "i18n/text_args.h"
#include "planner/channel_request.h"
#include "ui/widgets/icon_widgets.h"
#include "utils/channel_plans.h"

namespace ixa::ui {

namespace {

// Completes the channel at the end of the text rather than the whole text, so "22, 3" offers
// E23, E30, … and choosing one keeps "22, ". Names match anywhere: installers type numbers.
class LastChannelCompleter final : public QCompleter {
 public:
  LastChannelCompleter(const QStringList& names, QLineEdit* edit)
      : QCompleter(new QStringListModel(names, edit), edit), edit_(edit) {
    setCaseSensitivity(Qt::CaseInsensitive);
    setCompletionMode(QCompleter::PopupCompletion);
    setFilterMode(Qt::MatchContains);
  }

  // Reduces the field's text to the part being typed, which QCompleter then matches against the
  // names. For "22, 3" the channel starts at offset 4, so "3" is looked up.
  QStringList splitPath(const QString& path) const override {
    const std::string text = path.toStdString();
    return {QString::fromStdString(text.substr(typedChannelStart(text)))};
  }

  // Puts the earlier channels back in front of the chosen name: with "22, 3" in the field and E30
  // chosen, the first 4 characters "22, " plus "E30" give "22, E30". Offsets count UTF-8 bytes, so
  // the cut is made on the std::string and not on the QString.
  QString pathFromIndex(const QModelIndex& index) const override {
    const std::string text = edit_->text().toStdString();
    return QString::fromStdString(text.substr(0, typedChannelStart(text))) +
           QCompleter::pathFromIndex(index);
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

ChannelListField::ChannelListField(const PlanChannels& channels, const QString& inputName,
                                   QWidget* parent)
    : QWidget(parent) {
  const Translations& text = t();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);

  edit_ = new QLineEdit(this);
  edit_->setPlaceholderText(QString::fromStdString(text.plan_hint()));
  edit_->setAccessibleName(inputName);
  edit_->setClearButtonEnabled(true);
  // Focus given to the whole field goes to the line edit, so callers need not know about it.
  setFocusProxy(edit_);

  // The menu offers the plan's channels by band; DAB has its own switch on the page.
  const Plan& plan = channels.plan();
  auto* menu = new QMenu(QString::fromStdString(text.plan_pick()), this);
  QMenu* vhf = menu->addMenu(QStringLiteral("VHF"));
  QMenu* uhf = menu->addMenu(QStringLiteral("UHF"));
  QStringList names;
  for (const LookUpTableElement& entry : channels.table()) {
    const QString label = QString::fromStdString(channels.label(entry.chIndex));
    // Added before the DAB check, so the completer still offers DAB although the menu leaves it
    // out.
    names << label;
    if (entry.chIndex == channels.dab()) continue;
    // The band follows from the channel index: up to and including the plan's upper VHF index it
    // is VHF, above that UHF.
    QMenu* band = entry.chIndex <= plan.vhf.upper ? vhf : uhf;
    QAction* action =
        band->addAction(QStringLiteral("%1  (%2 MHz)").arg(label).arg(entry.chFreq, 0, 'f', 1));
    connect(action, &QAction::triggered, this, [this, label] { addChannel(label); });
  }
  edit_->setCompleter(new LastChannelCompleter(names, edit_));

  const QString pickText =
      QString::fromStdString(withArgs(text.plan_pick_hint(), {inputName.toStdString()}));
  pick_ = makeIconButton(AppIcon::PlaylistAdd, 24, palette().color(QPalette::WindowText), pickText,
                         this);
  pick_->setObjectName("pickChannel");
  pick_->setMenu(menu);
  pick_->setPopupMode(QToolButton::InstantPopup);
  pick_->setFocusPolicy(Qt::StrongFocus);
  // Appended to the button's existing style, which a plain setStyleSheet() would discard; it hides
  // the arrow that a button with a menu otherwise shows.
  pick_->setStyleSheet(pick_->styleSheet() +
                       QStringLiteral(" QToolButton::menu-indicator { image: none; width: 0; }"));

  row->addWidget(edit_, 1);
  row->addWidget(pick_);
  connect(edit_, &QLineEdit::textChanged, this, &ChannelListField::textChanged);
}

// Works on the whole text, so channels already entered are passed to withChannelAdded() along with
// the new one. Focus returns to the edit so that typing can go on after a menu choice.
void ChannelListField::addChannel(const QString& label) {
  edit_->setText(
      QString::fromStdString(withChannelAdded(edit_->text().toStdString(), label.toStdString())));
  edit_->setFocus(Qt::OtherFocusReason);
}

}  // namespace ixa::ui
