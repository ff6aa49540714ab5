/*
 * Assembles the side menu's entries and texts from the flavour and the current translations,
 * leaving drawing and navigation to the caller.
 */
#include "navigation/drawer_menu_generator.h"

#include "i18n/strings.h"
#include "navigation/route_generator.h"

namespace ixa {

std::vector<DrawerEntry> DrawerMenuGenerator::entries(const CustomDefaults& flavor) {
  std::vector<DrawerEntry> list;
  const Translations& text = t();
  list.push_back({text.home(), AppIcon::Home, std::string(kRouteDevicesBrowser), text.home(),
                  "DrawerMenuGenerator.BUILD -> HOME button"});
  // An empty asset setting hides the entry, so a flavour chooses its test screens by configuration
  // alone. The push order is the display order.
  if (!flavor.assetTestNfc.empty()) {
    list.push_back({text.nfc_test(), AppIcon::Nfc, std::string(kRouteTestNfc), text.nfc_test(),
                    "DrawerMenuGenerator.BUILD -> NFC TEST button"});
  }
  if (!flavor.assetZepdWhois.empty()) {
    list.push_back({"ZEPD-02 WHOIS?", AppIcon::GasMeter, std::string(kRouteTestZepd),
                    "ZEPD-02 WHOIS?", "DrawerMenuGenerator.BUILD -> ZEPD-02 TEST button"});
  }
  return list;
}

std::string DrawerMenuGenerator::mailAddress(const CustomDefaults& flavor) {
  return "mailto:" + flavor.supportEmail;
}

std::string DrawerMenuGenerator::mailFailureText(const std::string& address) {
  return "Could not mail to " + address;
}

std::string DrawerMenuGenerator::versionLine(const std::string& release) {
  // The placeholder keeps the line readable until the release is known: "" is passed on as "...".
  return t().version(release.empty() ? "..." : release);
}

}  // namespace ixa
