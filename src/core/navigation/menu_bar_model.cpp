#include "navigation/menu_bar_model.h"

#include <stdexcept>

#include "i18n/strings.h"

namespace ixa {
namespace {

MenuEntry command(MenuCommand which, std::string_view key, std::string_view keys = {},
                  bool checkable = false) {
  return MenuEntry{MenuEntry::Kind::Command, which, key, keys, checkable};
}

MenuEntry entry(MenuEntry::Kind kind, std::string_view key, std::string_view keys = {}) {
  return MenuEntry{kind, std::nullopt, key, keys, false};
}

MenuEntry separator() { return MenuEntry{}; }

std::vector<MenuModel> buildModel() {
  using Kind = MenuEntry::Kind;
  // The keys are the desktop's standard ones where one exists (Open, Save, Save As, Print,
  // Quit, Undo, Redo, Help) and the bottom bar's own for the device's commands, so a menu entry
  // and its button show the same shortcut.
  return {
      {"menu_file",
       {command(MenuCommand::OpenConfiguration, "menu_open", "Ctrl+O"),
        entry(Kind::Recent, "menu_recent"), separator(),
        command(MenuCommand::Save, "menu_save", "Ctrl+S"),
        command(MenuCommand::SaveAs, "menu_save_as", "Ctrl+Shift+S"), separator(),
        command(MenuCommand::CompareWithFile, "menu_compare"),
        command(MenuCommand::ExportReport, "menu_export_report", "Ctrl+E"),
        command(MenuCommand::PrintReport, "menu_print_report", "Ctrl+P"), separator(),
        entry(Kind::Quit, "menu_quit", "Ctrl+Q")}},
      {"menu_edit",
       {command(MenuCommand::Undo, "menu_undo", "Ctrl+Z"),
        command(MenuCommand::Redo, "menu_redo", "Ctrl+Shift+Z"), separator(),
        command(MenuCommand::PlanFilters, "menu_plan_filters")}},
      {"menu_device",
       {command(MenuCommand::Read, "menu_read", "Ctrl+R"),
        command(MenuCommand::Write, "menu_write", "Ctrl+Shift+W"),
        command(MenuCommand::ChangePassword, "menu_change_password", "Ctrl+Shift+P"),
        command(MenuCommand::Reset, "menu_reset", "Ctrl+Shift+R"), separator(),
        command(MenuCommand::BackToDevices, "menu_back_devices")}},
      {"menu_view",
       {command(MenuCommand::ToggleFilterMap, "menu_filter_map", {}, true),
        entry(Kind::Language, "menu_language")}},
      {"menu_help",
       {command(MenuCommand::Manual, "menu_manual", "F1"), entry(Kind::About, "menu_about")}},
  };
}

}  // namespace

const std::vector<MenuModel>& menuBarModel() {
  static const std::vector<MenuModel> model = buildModel();
  return model;
}

const MenuEntry& menuEntryOf(MenuCommand which) {
  for (const MenuModel& menu : menuBarModel()) {
    for (const MenuEntry& e : menu.entries) {
      if (e.command == which) return e;
    }
  }
  throw std::logic_error("a menu command without a menu entry");
}

std::string menuLabel(std::string_view key) {
  return t().lookup(key).value_or(std::string(key));
}

}  // namespace ixa
