// The menu bar's data: every command once, labels in every language, no ambiguous keys.
#include "navigation/menu_bar_model.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "device_manager_view/bottom_bar.h"
#include "i18n/strings.h"
#include "navigation/window_title.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

// Checks the menu data, its translated labels and the window title without opening a window. One
// test walks menuBarModel() to count the commands, then walks it again under each supported locale
// to look up the label keys. Another compares the entries' keys with the bottom bar's shortcuts in
// two flavours. The label test changes the locale through LocaleSettings, so the fixture sets it
// back to English after each test, even when a fatal assertion leaves the loop early.
class MenuBarModelTest : public ::testing::Test {
 protected:
  void TearDown() override { LocaleSettings::setLocale(AppLocale::en); }
};

TEST_F(MenuBarModelTest, EveryCommandHasOneEntryAndEveryLabelATranslationWithAMnemonic) {
  std::map<MenuCommand, int> seen;
  for (const MenuModel& menu : menuBarModel()) {
    for (const MenuEntry& entry : menu.entries) {
      EXPECT_EQ(entry.command.has_value(), entry.kind == MenuEntry::Kind::Command);
      if (entry.command) ++seen[*entry.command];
    }
  }
  // Relies on Manual being the last command and on values running from 0 without gaps; a command
  // placed after Manual would escape this check. A missing command fails too, because seen[]
  // creates it with a count of 0.
  for (int i = 0; i <= static_cast<int>(MenuCommand::Manual); ++i) {
    EXPECT_EQ(seen[static_cast<MenuCommand>(i)], 1) << "command " << i;
    EXPECT_EQ(menuEntryOf(static_cast<MenuCommand>(i)).command, static_cast<MenuCommand>(i));
  }
  for (const AppLocale locale : LocaleSettings::supportedLocales) {
    LocaleSettings::setLocale(locale);
    std::set<char32_t> titles;
    for (const MenuModel& menu : menuBarModel()) {
      const auto title = t().lookup(menu.titleKey);
      ASSERT_TRUE(title && title->find('&') != std::string::npos) << menu.titleKey;
      // The mnemonic is the character after the first '&', lower-cased so that 'F' and 'f'
      // collide. insert() reports false for the second menu that takes the same letter.
      EXPECT_TRUE(
          titles.insert(static_cast<unsigned char>(std::tolower((*title)[title->find('&') + 1])))
              .second)
          << *title;
      std::set<char32_t> mnemonics;
      for (const MenuEntry& entry : menu.entries) {
        if (entry.kind == MenuEntry::Kind::Separator) continue;
        const auto text = t().lookup(entry.labelKey);
        ASSERT_TRUE(text) << entry.labelKey;
        const std::size_t amp = text->find('&');
        ASSERT_NE(amp, std::string::npos) << *text;
        // Within one menu each mnemonic leads to one entry (a byte suffices: ASCII letters).
        EXPECT_TRUE(mnemonics.insert(static_cast<unsigned char>(std::tolower((*text)[amp + 1])))
                        .second)
            << *text;
      }
    }
  }
}

TEST_F(MenuBarModelTest, KeysAreUniqueAndTheBottomBarButtonsShowTheirEntrysKeys) {
  std::map<std::string_view, std::string_view> owner;
  for (const MenuModel& menu : menuBarModel()) {
    for (const MenuEntry& entry : menu.entries) {
      if (entry.keys.empty()) continue;
      // emplace() keeps the first owner of a key, so the message can name both entries. Entries
      // without a key are skipped above, since they would all collide on the empty one.
      EXPECT_TRUE(owner.emplace(entry.keys, entry.labelKey).second)
          << entry.keys << " twice: " << owner[entry.keys] << " and " << entry.labelKey;
    }
  }
  // A button runs its entry's action, so both show one key; no entry may take another
  // button's key (two shortcuts for one key would be ambiguous, and neither would run).
  const std::map<BottomBarAction, MenuCommand> commandOf{
      {BottomBarAction::Load, MenuCommand::OpenConfiguration},
      {BottomBarAction::Save, MenuCommand::Save},
      {BottomBarAction::Pdf, MenuCommand::ExportReport},
      {BottomBarAction::Password, MenuCommand::ChangePassword},
      {BottomBarAction::Reset, MenuCommand::Reset},
      {BottomBarAction::Read, MenuCommand::Read},
      {BottomBarAction::Write, MenuCommand::Write},
  };
  // commandOf.at() throws for an action missing from the map, so a new button in these flavours
  // has to be mapped here. Another entry taking a button's key is caught by the uniqueness loop
  // above.
  for (const CustomDefaults* flavor : {&IxaUsbDefaults(), &DummyDefaults()}) {
    for (const BottomBarButton& button : bottomBarButtons(*flavor, OrvDeviceType::DSPUSB)) {
      const MenuEntry& entry = menuEntryOf(commandOf.at(button.action));
      EXPECT_EQ(entry.keys, button.shortcut) << button.name;
    }
  }
}

TEST(WindowTitleTest, NamesDeviceFileAndProgramWithTheMarkAfterTheFile) {
  const struct {
    const char* device;
    const char* file;
    const char* title;
  } cases[] = {
      {"", "", "IXA USB"},
      {"DSP 44 USB DAB", "", "DSP 44 USB DAB[*] \u2014 IXA USB"},
      {"DSP 44 USB DAB", "/home/u/AB_20261215.ixa",
       "DSP 44 USB DAB \u2014 AB_20261215.ixa[*] \u2014 IXA USB"},
      {"DSP 44", "relative.txt", "DSP 44 \u2014 relative.txt[*] \u2014 IXA USB"},
  };
  // Only the last part of a path is shown. "[*]" follows the file, or the device when there is no
  // file, and is absent when both are empty.
  for (const auto& c : cases) EXPECT_EQ(windowTitle("IXA USB", c.device, c.file), c.title);
}

}  // namespace
}  // namespace ixa
