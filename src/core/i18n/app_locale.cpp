#include "i18n/app_locale.h"

#include <algorithm>
#include <cstdlib>

namespace ixa {
namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '-' || c == '_'; }

// The parts of a tag that the lookup uses.
struct TagParts {
  std::string_view language;  // empty when absent
  std::string_view region;
};

// A tag: language (2 to 8 lower-case letters), then script (a separator and four letters), then
// region (an optional separator and two capitals or three digits), each optional;
// case-sensitive. A hand-written reader: compiling a std::regex took a noticeable part of the
// program's start.
std::optional<TagParts> readTag(std::string_view tag) {
  TagParts parts;
  std::size_t at = 0;
  while (at < tag.size() && isLower(tag[at])) ++at;
  if (at == 1 || at > 8) return std::nullopt;
  parts.language = tag.substr(0, at);
  // The count of characters from `from` on that are all `in`, up to `most`.
  const auto run = [&tag](std::size_t from, bool (*in)(char), std::size_t most) {
    std::size_t end = from;
    while (end < tag.size() && end - from < most && in(tag[end])) ++end;
    return end - from;
  };
  if (at < tag.size() && isSeparator(tag[at]) &&
      run(at + 1, [](char c) { return isLower(c) || isUpper(c); }, 4) == 4) {
    at += 5;
  }
  if (at == tag.size()) return parts;
  if (isSeparator(tag[at])) ++at;
  const std::string_view rest = tag.substr(at);
  if ((rest.size() == 2 && run(at, isUpper, 2) == 2) ||
      (rest.size() == 3 && run(at, isDigit, 3) == 3)) {
    parts.region = rest;
    return parts;
  }
  return std::nullopt;
}

}  // namespace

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
  const std::optional<TagParts> parts = readTag(tag);
  if (!parts) return std::nullopt;

  std::string normalized = tag;
  std::replace(normalized.begin(), normalized.end(), '_', '-');
  if (const auto exact = appLocaleByTag(normalized)) return exact;

  if (const std::string_view language = parts->language; !language.empty()) {
    for (const AppLocale locale : appLocales) {
      if (languageTag(locale).starts_with(language)) return locale;
    }
  }
  if (const std::string_view country = parts->region; !country.empty()) {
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
