/*
 * Converts a language choice between its menu label, its stored key and the AppLocale a run uses.
 * The steps chain: languageChoiceFromKey turns a stored key into a choice, and startupLocale
 * weighs that choice against the command line and the system's locale through
 * resolveLanguageChoice. Each switch has a case for every enumerator; the return after it answers
 * only for a value outside the enum.
 */
#include "i18n/language_choice.h"

#include "i18n/strings.h"

namespace ixa {

LanguageChoice languageChoiceOf(AppLocale locale) noexcept {
  switch (locale) {
    case AppLocale::en:
      return LanguageChoice::English;
    case AppLocale::fr:
      return LanguageChoice::French;
    case AppLocale::it:
      return LanguageChoice::Italian;
  }
  return LanguageChoice::English;
}

std::string_view languageChoiceKey(LanguageChoice choice) noexcept {
  switch (choice) {
    case LanguageChoice::System:
      return "system";
    case LanguageChoice::English:
      return languageTag(AppLocale::en);
    case LanguageChoice::French:
      return languageTag(AppLocale::fr);
    case LanguageChoice::Italian:
      return languageTag(AppLocale::it);
  }
  return "system";
}

// Reverses languageChoiceKey by trying it on each entry of languageChoices, so a choice left out
// of that array could be written but not read back. The match is exact: "EN" gives nothing.
std::optional<LanguageChoice> languageChoiceFromKey(std::string_view key) noexcept {
  for (const LanguageChoice choice : languageChoices) {
    if (languageChoiceKey(choice) == key) return choice;
  }
  return std::nullopt;
}

std::string languageChoiceLabel(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::System:
      return t().language_system();
    case LanguageChoice::English:
      return "English";
    case LanguageChoice::French:
      return "Français";
    case LanguageChoice::Italian:
      return "Italiano";
  }
  return {};
}

AppLocale resolveLanguageChoice(LanguageChoice choice, AppLocale systemLocale) noexcept {
  switch (choice) {
    case LanguageChoice::System:
      return systemLocale;
    case LanguageChoice::English:
      return AppLocale::en;
    case LanguageChoice::French:
      return AppLocale::fr;
    case LanguageChoice::Italian:
      return AppLocale::it;
  }
  return systemLocale;
}

AppLocale startupLocale(std::optional<AppLocale> commandLine,
                        std::optional<LanguageChoice> remembered, AppLocale systemLocale) noexcept {
  if (commandLine) return *commandLine;
  // With no choice remembered, System stands in: a system locale of it then gives it, while a
  // remembered French gives fr.
  return resolveLanguageChoice(remembered.value_or(LanguageChoice::System), systemLocale);
}

std::optional<std::string> translateShownText(std::string_view text, AppLocale from,
                                              AppLocale to) {
  const Translations& source = Translations::of(from);
  for (const std::string_view key : Translations::keys()) {
    // For hello and version lookup gives nothing, which equals no text, so a key that matches here
    // has a text in `to` as well.
    if (source.lookup(key) == text) return Translations::of(to).lookup(key);
  }
  return std::nullopt;
}

}  // namespace ixa
