/*
 * Parses each language's embedded JSON once into a Translations object and answers lookups from
 * it. Translations::of fetches the table's text through embeddedTable and hands it to the
 * constructor, which checks the keys and fills texts_ in the order of textKeys. Plain texts are
 * then found by position, either through the generated accessors or through textKeyIndex, while
 * hello and version are kept apart as prefixes.
 */
#include "i18n/translations.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "i18n/embedded_tables.h"
#include "utils/json_helper.h"

namespace ixa {
namespace {

#define IXA_I18N_NAME(key) std::string_view(#key),
constexpr std::array allKeys{IXA_I18N_FUNCTION_KEYS(IXA_I18N_NAME)
                                 IXA_I18N_TEXT_KEYS(IXA_I18N_NAME)};
// Expanded from the same macro as the TextKey enum, so position i here, the enumerator of that
// value and texts_[i] belong to one key. Both must keep using that one list.
constexpr std::array textKeys{IXA_I18N_TEXT_KEYS(IXA_I18N_NAME)};
#undef IXA_I18N_NAME

// Key text -> position in textKeys (and in Translations::texts_).
const std::map<std::string_view, std::size_t, std::less<>>& textKeyIndex() {
  // Built on the first call. The map's keys are views of string literals, which last for the whole
  // run.
  static const auto index = [] {
    std::map<std::string_view, std::size_t, std::less<>> built;
    for (std::size_t i = 0; i < textKeys.size(); ++i) built.emplace(textKeys[i], i);
    return built;
  }();
  return index;
}

bool isKey(std::string_view key) {
  return std::find(allKeys.begin(), allKeys.end(), key) != allKeys.end();
}

// The returned function owns its copy of the prefix, so it does not depend on the Translations
// object it came from.
TextFunction prefixFunction(std::string prefix) {
  return [prefix = std::move(prefix)](std::string_view argument) {
    return prefix + std::string(argument);
  };
}

const std::string& embeddedTable(AppLocale locale) {
  const auto& tables = i18n_data::embeddedTables();
  const auto it = tables.find(std::string(languageTag(locale)));
  if (it == tables.end()) {
    // Names the language itself, because this runs before the constructor is entered and so
    // outside the catch that adds the tag.
    throw JsonDecodeError(std::string(languageTag(locale)),
                          "no translation table was built into the program");
  }
  return it->second;
}

}  // namespace

const Translations& Translations::of(AppLocale locale) {
  // One static per language, so a language is parsed only when it is first asked for.
  switch (locale) {
    // If the constructor throws, the static stays unbuilt and the next call tries again.
    case AppLocale::en: {
      static const Translations en(AppLocale::en, embeddedTable(AppLocale::en));
      return en;
    }
    case AppLocale::fr: {
      static const Translations fr(AppLocale::fr, embeddedTable(AppLocale::fr));
      return fr;
    }
    case AppLocale::it: {
      static const Translations it(AppLocale::it, embeddedTable(AppLocale::it));
      return it;
    }
  }
  throw std::invalid_argument("unknown AppLocale");
}

Translations::Translations(AppLocale locale, std::string_view jsonTable) : locale_(locale) {
  const std::string tag(languageTag(locale));
  try {
    const Json table = parseJsonText(jsonTable, "");
    if (!table.is_object())
      throw JsonDecodeError("", "expected a JSON object, got " + describeJsonValue(table));
    for (const auto& item : table.items()) {
      // Unknown keys are looked for before the required ones are read, so a misspelt key is
      // reported under its wrong spelling and not as a missing key.
      if (!isKey(item.key()))
        throw JsonDecodeError(item.key(), "not a key of the translation table");
    }
    helloPrefix_ = json_read::requireString(table, "hello");
    versionPrefix_ = json_read::requireString(table, "version");
    for (std::size_t i = 0; i < textKeys.size(); ++i)
      texts_[i] = json_read::requireString(table, textKeys[i]);
  } catch (const JsonDecodeError& e) {
    // The errors thrown above know at most the key; the language is added here, in one place.
    throw e.under(tag);
  }
}

std::span<const std::string_view> Translations::keys() noexcept { return allKeys; }

std::string Translations::hello(std::string_view name) const {
  return helloPrefix_ + std::string(name);
}

std::string Translations::version(std::string_view release) const {
  return versionPrefix_ + std::string(release);
}

std::optional<std::string> Translations::lookup(std::string_view key) const {
  const auto& index = textKeyIndex();
  const auto it = index.find(key);
  if (it == index.end()) return std::nullopt;
  return texts_[it->second];
}

std::optional<TextFunction> Translations::lookupFunction(std::string_view key) const {
  if (key == "hello") return prefixFunction(helloPrefix_);
  if (key == "version") return prefixFunction(versionPrefix_);
  return std::nullopt;
}

}  // namespace ixa
