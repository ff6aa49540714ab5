#pragma once
// Helpers of the translation tests.
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "i18n/app_locale.h"

namespace ixa {

// Lets GoogleTest print locales by their tag in failure messages.
inline void PrintTo(AppLocale locale, std::ostream* out) { *out << languageTag(locale); }

}  // namespace ixa

namespace ixa::i18n_test {

// Sets the locale variables LC_ALL, LC_MESSAGES and LANG for one test and puts the previous
// values back afterwards, so tests never depend on the machine's own locale.
class LocaleEnvironment {
 public:
  // nullptr leaves a variable unset.
  LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    set("LC_ALL", lcAll);
    set("LC_MESSAGES", lcMessages);
    set("LANG", lang);
  }
  ~LocaleEnvironment() {
    restore("LC_ALL", savedLcAll_);
    restore("LC_MESSAGES", savedLcMessages_);
    restore("LANG", savedLang_);
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  static std::optional<std::string> read(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
  }
  static void set(const char* name, const char* value) {
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    set(name, value ? value->c_str() : nullptr);
  }

  std::optional<std::string> savedLcAll_ = read("LC_ALL");
  std::optional<std::string> savedLcMessages_ = read("LC_MESSAGES");
  std::optional<std::string> savedLang_ = read("LANG");
};

}  // namespace ixa::i18n_test
