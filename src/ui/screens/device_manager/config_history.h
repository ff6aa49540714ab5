#pragma once
// The undo history of the configuration shown on a device screen. Every change of the shown
// model (a detail screen's CONFIRM, RESET, LOAD, READ, a password change read back, an applied
// plan) is one step that holds the model before and after it; undo and redo put one of them back
// through `show`, which also redraws the body. A change that leaves the model as it was is no
// step.
//
// The clean state is the model last saved, read or written: the screen's unsaved mark is on
// whenever the history stands elsewhere, so undoing back to it clears the mark.
#include <QObject>
#include <functional>
#include <string>

#include "models/orv_device_dsp.h"

class QAction;
class QUndoStack;
class QWidget;

namespace ixa::ui {

class ConfigHistory final : public QObject {
  Q_OBJECT
 public:
  // `owner` holds the actions (their shortcuts work while it has the focus). `show` replaces the
  // shown model with the one given and redraws; `editable` says whether the model may change now
  // (not while a transfer uses it): an undo or redo asked otherwise does nothing.
  ConfigHistory(QWidget& owner, std::function<void(const OrvDeviceDsp&)> show,
                std::function<bool()> editable);
  ~ConfigHistory() override;

  // Adds the step `name` from `before` to `after` (the model as it now stands); nothing when the
  // two hold the same configuration. True when a step was added.
  bool record(const std::string& name, const OrvDeviceDsp& before, const OrvDeviceDsp& after);
  // The model as it now stands is saved, read or written.
  void markClean();
  bool isClean() const;

  QUndoStack& stack() const { return *stack_; }
  // "Undo Filter 3" (Ctrl+Z) and "Redo Filter 3" (Ctrl+Shift+Z, Ctrl+Y), disabled when there is
  // nothing to undo or redo.
  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }

 Q_SIGNALS:
  // The clean state was reached or left.
  void cleanChanged(bool clean);

 private:
  void refreshActions();

  std::function<void(const OrvDeviceDsp&)> show_;
  std::function<bool()> editable_;
  QUndoStack* stack_;
  QAction* undo_;
  QAction* redo_;
};

}  // namespace ixa::ui
