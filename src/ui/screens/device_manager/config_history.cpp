/*
 * Keeps undo and redo for the configuration as whole-model snapshots on a QUndoStack. record()
 * compares the two sides and pushes a step; undo() and redo() of that step then hand one side to
 * the show callback. The two actions reach the stack only if editable_() agrees at that moment,
 * and refreshActions() renames and enables them after each index change. markClean() pins the
 * current index, and cleanChanged tells when the stack reaches or leaves it.
 */
#include "ui/screens/device_manager/config_history.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWidget>
#include <utility>

#include "editor/unsaved_changes.h"
#include "i18n/strings.h"

namespace ixa::ui {

namespace {

// One change of the shown model: both sides are kept whole, so a step never depends on the
// steps around it.
class ConfigStep final : public QUndoCommand {
 public:
  // The two models are held by value, but `show` by reference: it has to be the ConfigHistory's
  // own show_, not a temporary, because undo and redo call it long after this constructor.
  ConfigStep(const QString& name, OrvDeviceDsp before, OrvDeviceDsp after,
             const std::function<void(const OrvDeviceDsp&)>& show)
      : QUndoCommand(name), before_(std::move(before)), after_(std::move(after)), show_(show) {}

  void undo() override { show_(before_); }
  void redo() override {
    // The change is already on screen when the step is pushed.
    if (std::exchange(firstRedo_, false)) return;
    show_(after_);
  }

 private:
  OrvDeviceDsp before_;
  OrvDeviceDsp after_;
  const std::function<void(const OrvDeviceDsp&)>& show_;
  // QUndoStack::push() calls redo() at once. This flag swallows that one call, so a later redo,
  // after an undo, does redraw.
  bool firstRedo_ = true;
};

QString withKeys(const QString& text, const QList<QKeySequence>& keys) {
  QStringList shown;
  for (const QKeySequence& key : keys) shown << key.toString(QKeySequence::NativeText);
  return QStringLiteral("%1 (%2)").arg(text, shown.join(QStringLiteral(", ")));
}

}  // namespace

ConfigHistory::ConfigHistory(QWidget& owner, std::function<void(const OrvDeviceDsp&)> show,
                             std::function<bool()> editable)
    : QObject(&owner),
      show_(std::move(show)),
      editable_(std::move(editable)),
      stack_(new QUndoStack(this)),
      undo_(new QAction(&owner)),
      redo_(new QAction(&owner)) {
  setObjectName("configHistory");
  undo_->setObjectName("undoAction");
  redo_->setObjectName("redoAction");
  undo_->setShortcuts(QKeySequence::Undo);
  // Ctrl+Shift+Z and Ctrl+Y on every desktop, whatever the platform's own list holds.
  QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                               QKeySequence(Qt::CTRL | Qt::Key_Y)};
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
    // The platform's keys follow the two fixed ones; a duplicate is skipped so that the tooltip
    // does not list it twice.
    if (!redoKeys.contains(key)) redoKeys << key;
  }
  redo_->setShortcuts(redoKeys);
  for (QAction* action : {undo_, redo_}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner.addAction(action);
  }
  // The action stays enabled while the model is locked, so the check is made here, at the moment
  // of the click or shortcut.
  connect(undo_, &QAction::triggered, this, [this] {
    if (editable_()) stack_->undo();
  });
  connect(redo_, &QAction::triggered, this, [this] {
    if (editable_()) stack_->redo();
  });
  connect(stack_, &QUndoStack::indexChanged, this, [this] { refreshActions(); });
  connect(stack_, &QUndoStack::cleanChanged, this, &ConfigHistory::cleanChanged);
  refreshActions();
}

ConfigHistory::~ConfigHistory() = default;

bool ConfigHistory::record(const std::string& name, const OrvDeviceDsp& before,
                           const OrvDeviceDsp& after) {
  UnsavedChanges compare;
  compare.markClean(before);
  if (!compare.hasChanges(after)) return false;
  // push() deletes the steps that had been undone, so a change made after an undo ends the chance
  // to redo them.
  stack_->push(new ConfigStep(QString::fromStdString(name), before, after, show_));
  return true;
}

void ConfigHistory::markClean() { stack_->setClean(); }

bool ConfigHistory::isClean() const { return stack_->isClean(); }

void ConfigHistory::refreshActions() {
  const Translations& text = t();
  const auto name = [](const QString& verb, const QString& step) {
    return step.isEmpty() ? verb : QStringLiteral("%1 %2").arg(verb, step);
  };
  const QString undoText = name(QString::fromStdString(text.undo()), stack_->undoText());
  const QString redoText = name(QString::fromStdString(text.redo()), stack_->redoText());
  undo_->setText(undoText);
  undo_->setToolTip(withKeys(undoText, undo_->shortcuts()));
  undo_->setEnabled(stack_->canUndo());
  redo_->setText(redoText);
  redo_->setToolTip(withKeys(redoText, redo_->shortcuts()));
  redo_->setEnabled(stack_->canRedo());
}

}  // namespace ixa::ui
