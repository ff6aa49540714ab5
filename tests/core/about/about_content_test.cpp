/*
 * Builds the about content from fixed version strings under the French locale, then looks up its
 * version and licence rows by name.
 */
#include "about/about_content.h"

#include <gtest/gtest.h>

#include "i18n/strings.h"

namespace ixa {
namespace {

// An absent row gives a marker text, so a version check fails readably and the licence loop can
// test for it.
std::string valueOf(const std::vector<AboutRow>& rows, const std::string& name) {
  for (const AboutRow& row : rows) {
    if (row.name == name) return row.value;
  }
  return "(missing)";
}

TEST(AboutContentTest, ShowsEachVersionAndSaysWhichAreUnknown) {
  LocaleSettings::setLocale(AppLocale::fr);
  const AboutContent content = aboutContent("IXA USB", {"1.0.0", "6.4.2", "1.0.26.11724", ""});
  // Switched back before the checks: the French texts expected below must already be fixed in the
  // content.
  LocaleSettings::setLocale(AppLocale::en);
  EXPECT_EQ(valueOf(content.versions, "IXA USB"), "1.0.0");
  EXPECT_EQ(valueOf(content.versions, "Qt"), "6.4.2");
  EXPECT_EQ(valueOf(content.versions, "libusb"), "1.0.26.11724");
  EXPECT_EQ(valueOf(content.versions, "pcsc-lite"), Translations::of(AppLocale::fr).about_unknown());
  EXPECT_EQ(content.title, "À propos IXA USB");
  // Every library the program links has its licence named.
  for (const char* library : {"Qt 6", "libusb", "pcsc-lite (libpcsclite)", "nlohmann-json"})
    EXPECT_NE(valueOf(content.licences, library), "(missing)") << library;
}

}  // namespace
}  // namespace ixa
