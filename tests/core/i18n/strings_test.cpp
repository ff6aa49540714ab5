/*
 * Checks the process-wide current locale and the translations that t() gives for it. The fixture
 * sets English again after each test, so a test may switch locale freely and the first one can
 * expect English in whatever order they run.
 */
#include "i18n/strings.h"

#include <gtest/gtest.h>

#include "i18n_test_support.h"

namespace ixa {
namespace {

// The current locale is process-wide: every test leaves it at English, where the program starts.
class LocaleSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { LocaleSettings::setLocale(AppLocale::en); }
};

TEST_F(LocaleSettingsTest, CurrentTranslationsAreEnglishUntilALocaleIsChosen) {
  EXPECT_EQ(LocaleSettings::currentLocale(), AppLocale::en);
  EXPECT_EQ(t().hello("main IXA USB"), "Hello main IXA USB");
}

TEST_F(LocaleSettingsTest, SupportedLocalesAreEnglishFrenchItalianInThisOrder) {
  EXPECT_EQ(LocaleSettings::supportedLocales,
            (std::array{AppLocale::en, AppLocale::fr, AppLocale::it}));
}

TEST_F(LocaleSettingsTest, SetLocaleSwitchesTheCurrentTranslations) {
  EXPECT_EQ(LocaleSettings::setLocale(AppLocale::it), AppLocale::it);
  EXPECT_EQ(LocaleSettings::currentLocale(), AppLocale::it);
  // Comparing addresses shows that t() hands out the shared table of the language itself, not a
  // copy.
  EXPECT_EQ(&t(), &Translations::of(AppLocale::it));
  EXPECT_EQ(t().cancel(), "CANCELLA");

  LocaleSettings::setLocale(AppLocale::fr);
  EXPECT_EQ(t().version("2.0"), "VERSION: 2.0");
  EXPECT_EQ(t().lookup("yes"), "OUI");
}

TEST_F(LocaleSettingsTest, UseDeviceLocaleAppliesTheOperatingSystemsLanguage) {
  {
    const i18n_test::LocaleEnvironment environment(nullptr, nullptr, "it_IT.UTF-8");
    EXPECT_EQ(LocaleSettings::useDeviceLocale(), AppLocale::it);
    EXPECT_EQ(t().yes(), "SÌ");
  }
  {
    // Italian is still current from the block above, so the English result shows that an
    // unsupported language really switches the locale instead of keeping the old one.
    const i18n_test::LocaleEnvironment environment(nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(LocaleSettings::useDeviceLocale(), AppLocale::en);
    EXPECT_EQ(t().yes(), "YES");
  }
}

}  // namespace
}  // namespace ixa
