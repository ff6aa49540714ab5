#pragma once
// What the side menu (drawer) offers: its entries by flavour, the mail address and the version
// line. The view draws these; the logic lives here so that tests and tools reach it.
#include <string>
#include <vector>

#include "navigation/app_icon.h"
#include "utils/global_var.h"

namespace ixa {

struct DrawerEntry {
  std::string title;  // shown in the drawer ("Home")
  AppIcon icon;
  std::string route;       // route opened on top of the current screen
  std::string routeTitle;  // its "title" argument
  std::string logLine;     // logged (info, "drawer_menu_generator") when tapped

  bool operator==(const DrawerEntry&) const = default;
};

class DrawerMenuGenerator {
 public:
  static constexpr const char* kTag = "drawer_menu_generator";

  // "Home" always (it goes back to the catalogue, never stacking one); "NFC Test" when the flavour
  // has assetTestNfc; "ZEPD-02 WHOIS?" when it has assetZepdWhois; in this order.
  static std::vector<DrawerEntry> entries(const CustomDefaults& flavor);
  // "mailto:" + the flavour's support address.
  static std::string mailAddress(const CustomDefaults& flavor);
  // What the log gets when the mail program cannot be opened.
  static std::string mailFailureText(const std::string& address);
  // The translated version line; an empty release (not known yet) shows "...".
  static std::string versionLine(const std::string& release);
};

}  // namespace ixa
