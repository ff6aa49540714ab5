#pragma once
// The commands of the window's menu bar. A page answers the ones that apply to it with its own
// QAction (Page::commandAction), so the menu, the page's buttons and the shortcuts run one action;
// the menu shows the others disabled.
namespace ixa {

enum class MenuCommand {
  // File
  OpenConfiguration,
  Save,
  SaveAs,
  CompareWithFile,
  ExportReport,
  PrintReport,
  // Edit
  Undo,
  Redo,
  PlanFilters,
  // Device
  Read,
  Write,
  ChangePassword,
  Reset,
  BackToDevices,
  // View
  ToggleFilterMap,
  // Help
  Manual,
};

}  // namespace ixa
