/*
 * Checks how a language choice is stored, resolved at startup and shown. A choice must survive the
 * trip through its remembered key, startupLocale must rank its three sources, and labels and shown
 * texts must follow the language tables. The label test switches the process-wide locale through
 * LocaleSettings, so each expectation belongs to the setLocale call above it, and the last call
 * leaves English behind.
 */
#include "i18n/language_choice.h"

#include <gtest/gtest.h>

#include "i18n/strings.h"

namespace ixa {
namespace {

TEST(LanguageChoiceTest, EveryChoiceComesBackFromItsRememberedKey) {
  for (const LanguageChoice choice : languageChoices) {
    EXPECT_EQ(languageChoiceFromKey(languageChoiceKey(choice)), choice)
        << languageChoiceKey(choice);
  }
  // A damaged or foreign setting is no choice, never a wrong language.
  for (const std::string_view key : {"", "de", "FR", "fr-FR", "System"})
    EXPECT_EQ(languageChoiceFromKey(key), std::nullopt) << key;
}

TEST(LanguageChoiceTest, TheCommandLineWinsThenTheRememberedChoiceThenTheSystem) {
  struct Case {
    std::optional<AppLocale> commandLine;
    std::optional<LanguageChoice> remembered;
    AppLocale system;
    AppLocale expected;
  };
  // Row two shows that a remembered System names no language itself: the system's fr passes
  // through. In row five the command line's it beats both the remembered French and the system's
  // en.
  const Case cases[] = {
      {std::nullopt, std::nullopt, AppLocale::it, AppLocale::it},
      {std::nullopt, LanguageChoice::System, AppLocale::fr, AppLocale::fr},
      {std::nullopt, LanguageChoice::French, AppLocale::it, AppLocale::fr},
      {std::nullopt, LanguageChoice::English, AppLocale::it, AppLocale::en},
      {AppLocale::it, LanguageChoice::French, AppLocale::en, AppLocale::it},
      {AppLocale::en, std::nullopt, AppLocale::fr, AppLocale::en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(startupLocale(c.commandLine, c.remembered, c.system), c.expected)
        << languageTag(c.expected);
  }
}

TEST(LanguageChoiceTest, LanguagesAreNamedInTheirOwnTongueAndSystemInTheCurrentOne) {
  LocaleSettings::setLocale(AppLocale::it);
  EXPECT_EQ(languageChoiceLabel(LanguageChoice::System), "Sistema");
  EXPECT_EQ(languageChoiceLabel(LanguageChoice::French), "Français");
  LocaleSettings::setLocale(AppLocale::en);
  EXPECT_EQ(languageChoiceLabel(LanguageChoice::System), "System");
  EXPECT_EQ(languageChoiceLabel(LanguageChoice::Italian), "Italiano");
}

TEST(LanguageChoiceTest, AShownTableTextIsFoundInTheOtherLanguage) {
  EXPECT_EQ(translateShownText("Home", AppLocale::en, AppLocale::it),
            Translations::of(AppLocale::it).home());
  // The search runs from the text back to its entry: the French nfc_test text is found in the
  // French table and answered with the English text of the same entry.
  EXPECT_EQ(translateShownText(Translations::of(AppLocale::fr).nfc_test(), AppLocale::fr,
                               AppLocale::en),
            "NFC Test");
  // A device's name is no table text: it stays as it is.
  EXPECT_EQ(translateShownText("DSP 44 USB DAB", AppLocale::en, AppLocale::fr), std::nullopt);
}

}  // namespace
}  // namespace ixa
