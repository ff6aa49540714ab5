#pragma once
// The program's languages and the choice of one from the operating system's locale.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ixa {

// The supported languages. English is the fallback whenever nothing else fits.
enum class AppLocale { en, fr, it };

// Every AppLocale in preference order: matching picks the first that fits.
inline constexpr std::array<AppLocale, 3> appLocales{AppLocale::en, AppLocale::fr, AppLocale::it};

// The language tag of a locale: "en", "fr" or "it" (also its language code, no country).
std::string_view languageTag(AppLocale locale) noexcept;

// The locale whose language tag is exactly `tag`; nothing otherwise ("fr-FR" is not a tag here).
std::optional<AppLocale> appLocaleByTag(std::string_view tag) noexcept;

class AppLocaleUtils {
 public:
  // The locale for a language tag such as "fr-FR", "fr_FR" or "en-Latn-GB": first an exact tag
  // match, then a locale whose tag begins with the language, then one whose tag contains the
  // country. Nothing for a malformed tag or one that fits no locale.
  static std::optional<AppLocale> localeFromTag(const std::string& tag);

  // A POSIX locale value ("fr_FR.UTF-8", "it_IT@euro") as a tag: the ".codeset" and
  // "@modifier" parts dropped; "C" and "POSIX" (no language at all) give "".
  static std::string tagFromPosixLocale(std::string_view value);

  // The operating system's locale as a tag: the first non-empty of LC_ALL, LC_MESSAGES and
  // LANG (the order the C library applies them for messages), or "" when none is set.
  static std::string deviceLocaleTag();

  // The locale for the operating system's locale; English when none matches.
  static AppLocale findDeviceLocale();
};

}  // namespace ixa
