#pragma once
// The window's menu bar as data: its menus, their entries in order, the translation key of each
// label and the key sequence each entry shows. The Qt menu bar draws this; the entries that are
// menu commands show the current page's own action (see MenuCommand).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/menu_command.h"

namespace ixa {

struct MenuEntry {
  enum class Kind {
    Command,    // the page's action for `command`, or the command disabled
    Recent,     // the submenu of recently used files (with Clear)
    Quit,       // closes the window (through its unsaved-edits question)
    Language,   // the submenu of languages
    About,      // the program's versions and licences
    Separator,  // a line between groups
  };
  Kind kind = Kind::Separator;
  std::optional<MenuCommand> command;  // with Kind::Command
  std::string_view labelKey;           // translation key of the label (with its & mnemonic)
  // The key sequence in portable text ("Ctrl+Shift+S"); empty: none.
  std::string_view keys;
  bool checkable = false;  // an on/off entry (the filter map)

  bool operator==(const MenuEntry&) const = default;
};

struct MenuModel {
  std::string_view titleKey;  // translation key of the menu's title
  std::vector<MenuEntry> entries;

  bool operator==(const MenuModel&) const = default;
};

// File, Edit, Device, View, Help, in this order.
const std::vector<MenuModel>& menuBarModel();

// The entry of `command` (each command has exactly one).
const MenuEntry& menuEntryOf(MenuCommand command);

// The translated label of an entry or menu, with its & mnemonic.
std::string menuLabel(std::string_view key);

}  // namespace ixa
