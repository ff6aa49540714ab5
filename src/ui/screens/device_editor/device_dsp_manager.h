#pragma once
// The device editor frame: one scrolling list of panels grouped under "<Info>", "<Inputs>",
// "<Output>", "<Extras>", "<Filters>", the header of the group at the top pinned while the list
// scrolls. Tapping a panel pushes its detail screen; the result is applied to the model in place
// (the frame makes no copy of the device), then the panel or the whole frame is rebuilt.
//
// Ctrl+1 .. Ctrl+5 bring the groups Info, Inputs, Output, Extras and Filters to the top (the
// headers' tooltips say so). The list keeps its scroll position when the frame is rebuilt
// (return from a detail screen) and, through restoreScroll, when a new frame replaces it
// (READ, WRITE, LOAD, RESET).
//
// Each detail screen's result is told to the edit listener as one change of the model, named
// after the screen ("Filter 3", "OUT 1"), with the model as it stood when the screen opened (a
// detail screen may change the model before its CONFIRM: a filter added from an input). The
// device manager screen keeps these changes as undo steps and the unsaved mark with them.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/device_dsp_manager_state.h"
#include "editor/editor_target.h"
#include "editor/unsaved_changes.h"
#include "i18n/app_locale.h"
#include "utils/global_var.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace ixa {
class CFG_versions;
}  // namespace ixa

namespace ixa::ui {

class FilterMapWidget;
class Page;
class SummaryDspWidget;

class DeviceDspManager final : public QWidget {
  Q_OBJECT
 public:
  // `host` is the page the frame sits on (its navigator shows the detail screens).
  DeviceDspManager(std::shared_ptr<OrvDeviceDsp> device, std::shared_ptr<const Channel_Plans> plans,
                   std::shared_ptr<const CFG_versions> cfgVersions, CustomDefaults customValues,
                   Page& host, QWidget* parent = nullptr);
  ~DeviceDspManager() override;

  // Rebuilds the whole frame from the model.
  void refreshSlotsList();
  const DeviceDspManagerState& state() const { return state_; }
  // The header pinned at the top of the list.
  QString pinnedHeader() const;
  QScrollArea* list() const { return scroller_; }
  FilterMapWidget* filterMap() const { return map_; }
  // The list's scroll position (the one still to be reached while the list is being laid out).
  int scrollPosition() const;
  // Scrolls the list to `position` once its content is tall enough (or as far as it goes).
  void restoreScroll(int position);
  // Brings the group of shortcut `number` (1 Info ... 5 Filters) to the top; false when the
  // frame has no such group.
  bool showGroup(int number);

  // Push the detail screens (what a tap does).
  void openInput(std::size_t position);
  void openOutput(std::size_t position);
  void openExtras();
  void openSlot(std::int64_t id);
  // Opens the detail screen named on the command line; false when the model has no such record.
  bool open(const EditorTarget& target);

  // Called after each detail screen that changed the model: its name and the model before it.
  using EditListener = std::function<void(const std::string& name, const OrvDeviceDsp& before)>;
  void setEditListener(EditListener listener) { editListener_ = std::move(listener); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A new language rebuilds the panels from the model (the unsaved mark is the model's).
  void changeEvent(QEvent* event) override;

 private:
  void build();
  void updatePinnedHeader();
  void applyPendingScroll();
  // Tells the edit listener of the change `name` when the model is no longer `before`.
  void reportEdit(const std::string& name, const OrvDeviceDsp& before) const;

  std::shared_ptr<OrvDeviceDsp> device_;
  std::shared_ptr<const Channel_Plans> plans_;
  std::shared_ptr<const CFG_versions> cfgVersions_;
  CustomDefaults customValues_;
  Page& host_;
  DeviceDspManagerState state_;
  EditListener editListener_;

  FilterMapWidget* map_ = nullptr;
  QScrollArea* scroller_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QLabel* pinned_ = nullptr;
  std::vector<QLabel*> headers_;
  std::vector<int> headerGroups_;  // shortcut number of each header
  int pendingScroll_ = -1;
  AppLocale shownLocale_;
};

}  // namespace ixa::ui
