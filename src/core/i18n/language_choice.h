#pragma once
// The user's choice of language: follow the operating system, or one of the program's
// languages. The choice is remembered between runs as a short text; a language given on the
// command line wins over it for that run only.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/app_locale.h"

namespace ixa {

enum class LanguageChoice { System, English, French, Italian };

// Every choice in the order a language menu offers them.
inline constexpr std::array<LanguageChoice, 4> languageChoices{
    LanguageChoice::System, LanguageChoice::English, LanguageChoice::French,
    LanguageChoice::Italian};

// The choice of one language.
LanguageChoice languageChoiceOf(AppLocale locale) noexcept;

// How a choice is remembered: "system", "en", "fr" or "it".
std::string_view languageChoiceKey(LanguageChoice choice) noexcept;
// The choice remembered as `key`; nothing for a key that names none (an older or damaged
// setting, which then counts as no choice at all).
std::optional<LanguageChoice> languageChoiceFromKey(std::string_view key) noexcept;

// What the menu shows: each language in its own tongue ("English", "Français", "Italiano"),
// so a user lost in a foreign language still finds theirs; System in the current language.
std::string languageChoiceLabel(LanguageChoice choice);

// The language a choice stands for, given the operating system's.
AppLocale resolveLanguageChoice(LanguageChoice choice, AppLocale systemLocale) noexcept;

// The language of a run: the command line's when given, else the remembered choice, else the
// operating system's.
AppLocale startupLocale(std::optional<AppLocale> commandLine,
                        std::optional<LanguageChoice> remembered, AppLocale systemLocale) noexcept;

// A text shown earlier in `from` (a page title handed down when the page was opened), in `to`:
// the text of the first key whose `from` text it is; nothing when it is no table text.
std::optional<std::string> translateShownText(std::string_view text, AppLocale from,
                                              AppLocale to);

}  // namespace ixa
