/*
 * Checks the one-line sentence that describes a panel in words: title, any tags, then the rows
 * with their values.
 */
#include "editor/panel_accessible_name.h"

#include <gtest/gtest.h>

#include "i18n/strings.h"

namespace ixa {
namespace {

// The label's colon and the value's leading blanks are dropped, blank rows are skipped, and marks
// and toggles are spoken as on or off. A row without a label says just its value, and a panel
// without rows is only its title, with no colon.
TEST(PanelAccessibleNameTest, SaysTheTitleThenEachRowWithItsValueInWords) {
  PanelRow dc{"DC:", PanelRow::Kind::Mark};
  PanelRow amp{"AMP:", PanelRow::Kind::Text, "  +40 dB"};
  PanelRow level{"LEVEL", PanelRow::Kind::Bar, "12 dB", false, 0.5};
  PanelRow fast{"FAST AGC", PanelRow::Kind::Toggle};
  fast.on = true;
  const PanelRow blank{"", PanelRow::Kind::Blank};
  const struct {
    PanelContent panel;
    std::string said;
  } cases[] = {
      {{"VHF/UHF input", {}, {dc, amp}}, "VHF/UHF input: DC off, AMP +40 dB"},
      {{"Output", {"PLAN E"}, {level, blank, fast}}, "Output, PLAN E: LEVEL 12 dB, FAST AGC on"},
      {{"Info", {}, {{"", PanelRow::Kind::Text, "Do a Read to get Infos"}}},
       "Info: Do a Read to get Infos"},
      {{"Extras", {}, {}}, "Extras"},
  };
  for (const auto& c : cases) EXPECT_EQ(panelAccessibleName(c.panel), c.said);

  // The word for off follows the current locale, which is set back by hand afterwards.
  LocaleSettings::setLocale(AppLocale::fr);
  EXPECT_EQ(panelAccessibleName({"VHF", {}, {dc}}),
            "VHF: DC " + Translations::of(AppLocale::fr).a11y_off());
  LocaleSettings::setLocale(AppLocale::en);
}

}  // namespace
}  // namespace ixa
