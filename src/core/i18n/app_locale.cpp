#include "i18n/app_locale.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace ixa {

std::string_view languageTag(AppLocale locale) noexcept {
  switch (locale) {
    case AppLocale::en:
      return "en";
    case AppLocale::fr:
      return "fr";
    case AppLocale::it:
      return "it";
  }
  return "en";
}

std::optional<AppLocale> appLocaleByTag(std::string_view tag) noexcept {
  for (const AppLocale locale : appLocales) {
    if (languageTag(locale) == tag) return locale;
  }
  return std::nullopt;
}

std::optional<AppLocale> AppLocaleUtils::localeFromTag(const std::string& tag) {
  // language, optional script, optional region (two letters or three digits); case-sensitive.
  static const std::regex pattern("^([a-z]{2,8})?([_-]([A-Za-z]{4}))?([_-]?([A-Z]{2}|[0-9]{3}))?$");
  std::smatch match;
  if (!std::regex_match(tag, match, pattern)) return std::nullopt;

  std::string normalized = tag;
  std::replace(normalized.begin(), normalized.end(), '_', '-');
  if (const auto exact = appLocaleByTag(normalized)) return exact;

  if (match[1].matched) {
    const std::string language = match[1].str();
    for (const AppLocale locale : appLocales) {
      if (languageTag(locale).starts_with(language)) return locale;
    }
  }
  if (match[5].matched) {
    const std::string country = match[5].str();
    for (const AppLocale locale : appLocales) {
      if (languageTag(locale).find(country) != std::string_view::npos) return locale;
    }
  }
  return std::nullopt;
}

std::string AppLocaleUtils::tagFromPosixLocale(std::string_view value) {
  const std::string_view name = value.substr(0, value.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return {};
  return std::string(name);
}

std::string AppLocaleUtils::deviceLocaleTag() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, as it does for the C library.
    if (value != nullptr && *value != '\0') return tagFromPosixLocale(value);
  }
  return {};
}

AppLocale AppLocaleUtils::findDeviceLocale() {
  return localeFromTag(deviceLocaleTag()).value_or(AppLocale::en);
}

}  // namespace ixa
