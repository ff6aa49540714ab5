#include "i18n/app_locale.h"

#include <gtest/gtest.h>

#include "i18n_test_support.h"

namespace ixa {
namespace {

TEST(AppLocaleUtils, LocaleFromTagMatchesExactTagThenLanguageThenCountry) {
  struct Case {
    const char* tag;
    std::optional<AppLocale> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"fr-FR",       AppLocale::fr},
      {"fr_FR",       AppLocale::fr},
      {"fr",          AppLocale::fr},
      {"fr-CA",       AppLocale::fr},
      {"fr-419",      AppLocale::fr},  // numeric region
      {"it-IT",       AppLocale::it},
      {"it",          AppLocale::it},
      {"en",          AppLocale::en},
      {"en_US",       AppLocale::en},
      {"en-Latn-GB",  AppLocale::en},  // script and region: found by the language step
      {"fr-Latn",     AppLocale::fr},  // script alone
      {"fr-Latn-419", AppLocale::fr},
      {"frFR",        AppLocale::fr},  // the region's separator is optional
      {"fr-LatnFR",   AppLocale::fr},
      {"de-DE",       std::nullopt},
      {"es",          std::nullopt},
      {"pt-BR",       std::nullopt},
      {"zh-Hant-TW",  std::nullopt},
      {"IT",          std::nullopt},   // a country alone never matches the lower-case tags
      {"FR",          std::nullopt},
      {"",            std::nullopt},
      {"english",     std::nullopt},   // well-formed, but no such language
      {"Fr-FR",       std::nullopt},   // case-sensitive: not a tag at all
      {"fr-fr",       std::nullopt},
      {"fr--FR",      std::nullopt},
      {"fr-FR.UTF-8", std::nullopt},   // a POSIX value, not a tag: the codeset must go first
      {"f",           std::nullopt},   // a language has two letters at least
      {"abcdefghi",   std::nullopt},   // and eight at most
      {"fr-Lat",      std::nullopt},   // a script has four letters
      {"fr-4190",     std::nullopt},
      {"fr-F",        std::nullopt},
      {"fr-",         std::nullopt},
  };
  // clang-format on

  for (const auto& c : cases) {
    EXPECT_EQ(AppLocaleUtils::localeFromTag(c.tag), c.expected) << "tag \"" << c.tag << '"';
  }
}

TEST(AppLocaleUtils, TagFromPosixLocaleDropsCodesetAndModifierAndTreatsCAsNoLanguage) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", "fr_FR"},
      {"it_IT@euro", "it_IT"},
      {"de_DE.ISO-8859-15@euro", "de_DE"},
      {"en_GB", "en_GB"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppLocaleUtils::tagFromPosixLocale(c.value), c.expected)
        << "value \"" << c.value << '"';
  }
}

TEST(AppLocaleUtils, FindDeviceLocaleReadsLcAllThenLcMessagesThenLang) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    AppLocale expected;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", AppLocale::fr},
      {nullptr, "it_IT.UTF-8", "fr_FR.UTF-8", AppLocale::it},
      {nullptr, nullptr, "it_IT@euro", AppLocale::it},
      {"", "", "fr_CA.UTF-8", AppLocale::fr},        // empty variables count as unset
      {"C", nullptr, "it_IT.UTF-8", AppLocale::en},  // LC_ALL wins even when it is "C"
      {nullptr, nullptr, "POSIX", AppLocale::en},
      {nullptr, nullptr, "C.UTF-8", AppLocale::en},
      {nullptr, nullptr, "de_DE.UTF-8", AppLocale::en},
      {nullptr, nullptr, nullptr, AppLocale::en},
  };
  for (const auto& c : cases) {
    const i18n_test::LocaleEnvironment environment(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(AppLocaleUtils::findDeviceLocale(), c.expected)
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
        << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

TEST(AppLocale, LanguageTagsAreTheLocaleNamesAndParseBackExactly) {
  EXPECT_EQ(languageTag(AppLocale::en), "en");
  EXPECT_EQ(languageTag(AppLocale::fr), "fr");
  EXPECT_EQ(languageTag(AppLocale::it), "it");
  for (const AppLocale locale : appLocales) EXPECT_EQ(appLocaleByTag(languageTag(locale)), locale);
  EXPECT_EQ(appLocaleByTag("fr-FR"), std::nullopt);
  EXPECT_EQ(appLocaleByTag("de"), std::nullopt);
  EXPECT_EQ(appLocaleByTag(""), std::nullopt);
}

}  // namespace
}  // namespace ixa
