#pragma once
// The screen of one device (route "device_manager"): title bar with the device's name, its
// programmer's attach mark (USB devices) and the manual button; the body (the loaded device);
// the bottom bar of actions; in NFC flavours the floating NFC button.
//
// Seams for the rest of the program: the body comes from AppContext::makeDeviceBody, and every
// bottom-bar and NFC action goes through dispatch(), which hands READ, WRITE, PSW and the NFC
// actions to the DeviceFlows of AppContext::makeDeviceFlows.
//
// The screen keeps the undo history of the shown configuration (ConfigHistory, ending with the
// screen) and the window's unsaved mark with it, and what the device holds as far as it knows
// (DeviceContentTracker): WRITE first shows what it will change there, and Compare with file…
// lists the differences from a saved file while the map outlines the file's filters.
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device_manager/bloc_device_manager.h"
#include "diff/device_content_tracker.h"
#include "device_manager_view/bottom_bar.h"
#include "flows/unsaved_edits_guard.h"
#include "nfc/bloc_nfc.h"
#include "report/installation_report.h"
#include "planner/filter_planner.h"
#include "ui/navigation/page.h"
#include "ui/screens/device_manager/device_flows.h"
#include "ui/screens/usb_hotplug_follower.h"

class QAction;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace ixa::ui {

class ConfigHistory;
class ExpandableFab;
class FilterMapWidget;

class DeviceManagerScreen final : public Page {
  Q_OBJECT
 public:
  DeviceManagerScreen(const RouteArgs& args, Navigator& navigator);
  ~DeviceManagerScreen() override;

  bool settled() const override { return settled_; }
  QString failure() const override { return failure_; }
  // Going back or away with unsaved edits asks first.
  bool interceptBack() override;
  void leave(std::function<void()> proceed) override;

  // The one entry of every bottom-bar action.
  void dispatch(BottomBarAction action);
  void dispatchNfc(NfcAction action);

  const OrvDevice& catalogueDevice() const { return catalogueDevice_; }
  const CustomDefaults& flavor() const { return flavor_; }
  // The model the buttons work on; nothing before the first load.
  const std::shared_ptr<OrvDeviceDsp>& shownModel() const { return shownModel_; }
  // The layouts and plans the shown model was loaded with; nothing before the first load.
  const std::shared_ptr<const CFG_versions>& cfgVersions() const { return cfgVersions_; }
  const std::shared_ptr<const Channel_Plans>& channelPlans() const { return channelPlans_; }
  DeviceManagerBloc& deviceManagerBloc() const { return *bloc_; }
  // The screen's NFC machine, over the program's NFC tag access (AppContext::nfcTagAccess).
  NfcBloc& nfcBloc() const { return *nfcBloc_; }
  // Replaces the body; the screen owns the widget.
  void setBody(QWidget* body);
  QWidget* body() const { return body_; }
  bool nfcButtonShown() const { return nfcShown_; }
  // The bottom bar's action of a button, when the bar has it.
  QAction* action(BottomBarAction action) const;
  QAction* commandAction(MenuCommand command) const override;
  // "Export report…" (the PDF button where the flavour shows it) and "Print report…": both ask
  // the report's fields first, then where the PDF goes or which printer prints it.
  QAction* exportReportAction() const { return exportReport_; }
  QAction* printReportAction() const { return printReport_; }

  // Whether the window's title marks unsaved edits of the shown model.
  bool hasUnsavedEdits() const;
  // The shown model now stands on the device as `image` (an NFC write ended): the next write's
  // preview compares with it, and the editor clears its mark.
  void markModelStored(std::span<const std::uint8_t> image) {
    deviceContent_.remember(image);
    Q_EMIT modelStored();
  }
  // Runs `proceed` once the user allowed the unsaved edits to be replaced (see UnsavedEditsGuard).
  void guardUnsavedEdits(const std::string& what, std::function<void()> proceed);

  // LOAD of a named file (no chooser), through the unsaved-edits question like LOAD.
  void loadConfigurationFile(const std::string& path);
  // Before the first model arrives: LOAD `path` as soon as the description is read, without
  // drawing the description's values first (the file's model is the first one drawn; a file
  // refused shows the description's). False once a model has arrived: use
  // loadConfigurationFile then.
  bool loadConfigurationFileFirst(const std::string& path);
  // The file the shown model was last loaded from or saved to; empty when it came from the
  // device, the description or a RESET.
  const QString& shownFile() const { return shownFile_; }

  // The undo history of the shown configuration.
  ConfigHistory& history() const { return *history_; }
  // The shown model was changed in place by the step `name` (a detail screen, a plan); `before`
  // is the model as it stood before.
  void recordEdit(const std::string& name, const OrvDeviceDsp& before);
  // Puts `model` in place of the shown model's values and redraws the body (undo, redo).
  void showConfiguration(const OrvDeviceDsp& model);
  // The device now holds `image` (read from it, or written and acknowledged); the load of that
  // image which follows is the step `stepName` and leaves the model clean.
  void deviceHolds(std::vector<std::uint8_t> image, std::string stepName);
  const DeviceContentTracker& deviceContent() const { return deviceContent_; }
  // The configuration of the file being compared while its difference list is open.
  const std::shared_ptr<const OrvDeviceDsp>& comparedModel() const { return compared_; }

 Q_SIGNALS:
  void modelStored();
  // The shown model's values were replaced in place: the body redraws from it.
  void modelReplaced();
  // The compared file's configuration (nothing: the comparison ended).
  void comparedModelChanged(std::shared_ptr<const ixa::OrvDeviceDsp> model);
  // shownFile() changed.
  void shownFileChanged();
  // A configuration file was loaded or saved (for the recent files).
  void configurationFileUsed(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The bar's actions (shared with the menus) keep their objects and take the new texts; the
  // editor frame redraws itself from the shown model.
  void retranslate() override;

 private:
  void buildTitleBar();
  void buildReportActions();
  void buildBottomBar(QVBoxLayout* layout);
  // The report's fields, asked in a window-modal dialog; `then` runs with them on OK.
  void askReportFields(std::function<void(const ReportFields&)> then);
  InstallationReport reportOf(const ReportFields& fields) const;
  void exportReport();
  void printReport();
  void buildFab();
  void onState(const DeviceManagerState& state);
  void drawState(const DeviceManagerState& state);
  void reactToState(const DeviceManagerState& state);
  void onNotice(const DeviceManagerNotice& notice);
  void refreshAttachMark();
  void openManual();
  void askReset();
  void buildMenuActions();
  // The filter map of the shown editor, when it has one.
  FilterMapWidget* filterMap() const;
  // Draws the model held by loadConfigurationFileFirst, if any (its file was refused).
  void drawUndrawnModel();
  void followFilterMap();
  void updateUnsavedMark();
  // What is shown now stands saved or on the device: the history and the title's mark say so.
  void markClean();
  // Whether the shown model may change now (no transfer or dialog uses it).
  bool editable() const;
  // WRITE's preview; `proceed` runs when the user goes on with the write.
  void previewWrite(std::function<void()> proceed);
  void compareWithFile();
  // "Plan filters…": the planner page over the shown model; its plan is applied as one step.
  void openPlanner();
  void applyPlan(const FilterPlan& plan);
  void onCompareState(const DeviceManagerState& state);
  void showComparison(const OrvDeviceDsp& loaded);
  QWidget* centredText(const QString& text, const char* name);
  // SAVE for the unsaved-edits question: `done` learns whether the file was written.
  void saveThen(std::function<void(bool)> done);

  OrvDevice catalogueDevice_;
  CustomDefaults flavor_;
  std::unique_ptr<DeviceManagerBloc> bloc_;
  std::unique_ptr<NfcBloc> nfcBloc_;
  std::unique_ptr<DeviceFlows> flows_;
  std::shared_ptr<OrvDeviceDsp> shownModel_;
  // loadConfigurationFileFirst: the file, until the description's model arrives; then that
  // model, held undrawn while its file loads.
  std::optional<std::string> firstFile_;
  std::optional<DeviceManagerStateLoaded> undrawnModel_;
  std::shared_ptr<const Channel_Plans> channelPlans_;
  std::shared_ptr<const CFG_versions> cfgVersions_;
  std::string manualLink_;
  bool nfcShown_ = false;
  bool settled_ = false;
  QString failure_;  // the reason of the last load's error, while it is shown

  QWidget* bodyHost_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QWidget* body_ = nullptr;
  QLabel* attachMark_ = nullptr;
  ExpandableFab* fab_ = nullptr;
  std::map<BottomBarAction, QAction*> actions_;
  QAction* exportReport_ = nullptr;
  QAction* printReport_ = nullptr;
  // The screen's menu commands that no bottom-bar button carries.
  std::map<MenuCommand, QAction*> menuActions_;
  QString shownFile_;
  // The file of a LOAD under way, which becomes shownFile_ once its model is shown.
  QString loadingFile_;
  std::optional<UsbHotplugFollower> hotplug_;
  std::unique_ptr<UnsavedEditsGuard> unsavedGuard_;
  std::function<void(bool)> afterSave_;
  QPointer<QWidget> watchedWindow_;
  bool closeAllowed_ = false;

  // What the next load of a model is: its step name and whether it leaves the model clean.
  struct PendingLoad {
    std::string stepName;
    bool clean = true;
  };
  std::optional<PendingLoad> pendingLoad_;
  ConfigHistory* history_ = nullptr;
  DeviceContentTracker deviceContent_;
  QAction* compareAction_ = nullptr;
  QAction* planAction_ = nullptr;
  std::unique_ptr<DeviceManagerBloc> compareBloc_;  // loads the file to compare, as LOAD does
  std::string comparedPath_;
  std::shared_ptr<const OrvDeviceDsp> compared_;
};

}  // namespace ixa::ui
