#pragma once
// One language's column of the translation table.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "i18n/app_locale.h"
#include "i18n/string_keys.h"

namespace ixa {

// A translated text that takes one argument (hello's name, version's release).
using TextFunction = std::function<std::string(std::string_view)>;

// Qt defines `slots` as a macro unless QT_NO_KEYWORDS is set; the accessor of the key "slots"
// needs the plain word, so the macro is set aside here for Qt units that include this header.
#pragma push_macro("slots")
#undef slots

// Guarantees: an object holds an entry for every key of the table and nothing else, so every
// accessor answers; a table that misses a key, has an unknown one or a non-text entry is
// rejected when the object is built, with an error naming the language and the key.
class Translations final {
 public:
  // The shipped translations of `locale`, built on first use and kept for the whole run.
  // Throws JsonDecodeError if the embedded table is faulty.
  static const Translations& of(AppLocale locale);

  // Builds a table from its JSON text (an object: key -> text). Throws JsonDecodeError whose
  // path starts with the language tag, e.g. "fr.loading: required key is missing".
  Translations(AppLocale locale, std::string_view jsonTable);

  // Every key of the table in table order: hello, version, then the plain texts.
  static std::span<const std::string_view> keys() noexcept;

  AppLocale locale() const noexcept { return locale_; }

  // "Hello " + name in English ("Salut ", "Ciao "); the empty name keeps the trailing blank.
  std::string hello(std::string_view name) const;
  // "Version: " + release in English ("VERSION: ", "Versione: ").
  std::string version(std::string_view release) const;

  // One accessor per plain-text key: loading(), wrongdatasize(), or_unknown(), ...
#define IXA_I18N_ACCESSOR(key) \
  const std::string& key() const noexcept { return texts_[static_cast<std::size_t>(TextKey::key)]; }
  IXA_I18N_TEXT_KEYS(IXA_I18N_ACCESSOR)
#undef IXA_I18N_ACCESSOR

  // The text of a plain-text key. Nothing for a key not in the table, and nothing for hello and
  // version, whose entries are functions: lookupFunction gives those.
  std::optional<std::string> lookup(std::string_view key) const;
  // The function of hello or version; nothing for any other key.
  std::optional<TextFunction> lookupFunction(std::string_view key) const;

 private:
  enum class TextKey : std::size_t {
#define IXA_I18N_ENUM(key) key,
    IXA_I18N_TEXT_KEYS(IXA_I18N_ENUM)
#undef IXA_I18N_ENUM
        keyCount
  };

  AppLocale locale_;
  std::string helloPrefix_;
  std::string versionPrefix_;
  std::array<std::string, static_cast<std::size_t>(TextKey::keyCount)> texts_;
};

#pragma pop_macro("slots")

}  // namespace ixa
