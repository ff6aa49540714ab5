/*
 * Checks the embedded language tables and the Translations class that reads them. The JSON files
 * are first compared with the key list in the code, then the translations with the English for
 * blanks and numbered places. Accessors, lookup and lookupFunction must agree with each other and
 * with the files, and a faulty table must be refused with a message that names the language and
 * the key.
 */
#include "i18n/translations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "i18n/embedded_tables.h"
#include "i18n_test_support.h"
#include "utils/json_helper.h"

namespace ixa {
namespace {

// Returns a sorted set, so two tables compare equal whatever order their entries have in the
// files.
std::set<std::string> keysOf(const Json& table) {
  std::set<std::string> keys;
  for (const auto& item : table.items()) keys.insert(item.key());
  return keys;
}

// For a text of blanks only, find_first_not_of gives npos and substr returns the whole text; for
// an empty text the result is empty.
std::string leadingBlanks(const std::string& s) { return s.substr(0, s.find_first_not_of(' ')); }
// In "Go to " the last other character is at 4, so substr(5) gives the one blank at the end. A
// text of blanks only comes back whole.
std::string trailingBlanks(const std::string& s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string::npos ? s : s.substr(last + 1);
}

TEST(Translations, EveryLanguageHasExactlyTheKeysOfTheTable) {
  const auto codeKeys = Translations::keys();
  const std::set<std::string> expected(codeKeys.begin(), codeKeys.end());
  ASSERT_FALSE(codeKeys.empty());
  // The set drops duplicates, so a smaller size than the list means a repeated key. Without this
  // check the comparison of sets below would not notice it.
  ASSERT_EQ(expected.size(), codeKeys.size()) << "a key is listed twice";

  const auto& tables = i18n_data::embeddedTables();
  ASSERT_EQ(tables.size(), 3u);
  for (const AppLocale locale : appLocales) {
    const auto it = tables.find(std::string(languageTag(locale)));
    ASSERT_NE(it, tables.end()) << languageTag(locale);
    const Json table = Json::parse(it->second);
    EXPECT_EQ(keysOf(table), expected) << languageTag(locale);
    for (const auto& item : table.items()) {
      // This must stop the test before the next check, because get<std::string>() throws on a
      // value that is not a string.
      ASSERT_TRUE(item.value().is_string()) << languageTag(locale) << '.' << item.key();
      EXPECT_FALSE(item.value().get<std::string>().empty())
          << languageTag(locale) << '.' << item.key();
    }
  }
}

TEST(Translations, TranslatedTextsKeepTheBlanksThatJoinThemToOtherText) {
  // Texts such as " (or unknown)" and "Go to " are glued to names; losing a blank runs words
  // together.
  const Translations& en = Translations::of(AppLocale::en);
  for (const AppLocale locale : {AppLocale::fr, AppLocale::it}) {
    const Translations& other = Translations::of(locale);
    for (const std::string_view key : Translations::keys()) {
      const auto english = en.lookup(key);
      if (!english) continue;  // hello and version: checked with their arguments
      // The dereference relies on the other language answering each key that the English answers;
      // an empty optional here would be undefined behaviour, not a failed expectation.
      const std::string translated = *other.lookup(key);
      EXPECT_EQ(leadingBlanks(translated), leadingBlanks(*english))
          << languageTag(locale) << '.' << key;
      EXPECT_EQ(trailingBlanks(translated), trailingBlanks(*english))
          << languageTag(locale) << '.' << key;
    }
  }
}

// A text with numbered places ("%1: %2 cannot be passed: %3") gets its arguments in every
// language; a translation that drops or adds a place loses a name or shows a bare "%2".
TEST(Translations, TranslatedTextsHaveTheNumberedPlacesOfTheEnglish) {
  // Collects the places of a text as a multiset: their order may differ between languages, but
  // their number may not, so "%1%1" is not equal to "%1". The loop ends one character early so
  // that text[i + 1] stays inside the text, and i + 1 < size also holds for an empty text, where
  // size - 1 would wrap round. Only one digit is read, so "%10" counts as "%1".
  const auto places = [](const std::string& text) {
    std::multiset<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
        found.insert(text.substr(i, 2));
    }
    return found;
  };
  const Translations& en = Translations::of(AppLocale::en);
  for (const AppLocale locale : {AppLocale::fr, AppLocale::it}) {
    const Translations& other = Translations::of(locale);
    for (const std::string_view key : Translations::keys()) {
      const auto english = en.lookup(key);
      if (!english) continue;
      EXPECT_EQ(places(*other.lookup(key)), places(*english)) << languageTag(locale) << '.' << key;
    }
  }
}

TEST(Translations, HelloAndVersionPutTheirArgumentAfterTheLanguagesPrefix) {
  struct Case {
    AppLocale locale;
    const char* hello;
    const char* version;
  };
  const Case cases[] = {
      {AppLocale::en, "Hello main IXA USB", "Version: 1.2.3"},
      {AppLocale::fr, "Salut main IXA USB", "VERSION: 1.2.3"},
      {AppLocale::it, "Ciao main IXA USB", "Versione: 1.2.3"},
  };
  for (const auto& c : cases) {
    const Translations& tr = Translations::of(c.locale);
    EXPECT_EQ(tr.hello("main IXA USB"), c.hello);
    EXPECT_EQ(tr.version("1.2.3"), c.version);
    // The same function reached by its key must give the same text as the accessor; the
    // dereference needs lookupFunction to know the key.
    EXPECT_EQ((*tr.lookupFunction("hello"))("main IXA USB"), c.hello);
    EXPECT_EQ((*tr.lookupFunction("version"))("1.2.3"), c.version);
  }
  // An empty argument leaves the prefix whole, with its blank at the end.
  EXPECT_EQ(Translations::of(AppLocale::en).hello(""), "Hello ");
}

TEST(Translations, EachAccessorAnswersTheEntryOfItsOwnKey) {
  // Catches an accessor wired to the wrong slot: every accessor must agree with lookup by name,
  // and lookup must return the text stored under that key in the shipped file.
  for (const AppLocale locale : appLocales) {
    const Translations& tr = Translations::of(locale);
    const Json table =
        Json::parse(i18n_data::embeddedTables().at(std::string(languageTag(locale))));
// IXA_I18N_TEXT_KEYS expands this once for each text key. For the key loading, tr.key() becomes
// tr.loading() and #key becomes "loading", so one name drives the accessor, the JSON entry and the
// lookup. A key added to that list is checked here without further work, provided that it has an
// accessor without arguments and a string in each table.
#define IXA_I18N_CHECK(key)                                                                  \
  EXPECT_EQ(tr.key(), table.at(#key).get<std::string>()) << languageTag(locale) << "." #key; \
  EXPECT_EQ(tr.lookup(#key), tr.key()) << languageTag(locale) << "." #key;
    IXA_I18N_TEXT_KEYS(IXA_I18N_CHECK)
#undef IXA_I18N_CHECK
  }
}

TEST(Translations, SampleEntriesPerLanguage) {
  const Translations& en = Translations::of(AppLocale::en);
  EXPECT_EQ(en.loading(), "Loading...");
  EXPECT_EQ(en.wrongdatasize(), "Data size is wrong");
  EXPECT_EQ(en.hwfwnotok(), "READ ERROR. \nREBOOT DEVICE AND TRY AGAIN.");
  EXPECT_EQ(en.or_unknown(), " (or unknown)");
  EXPECT_EQ(en.outputs(), "Output");
  EXPECT_EQ(en.lookup("comeback"), "CANCEL");

  const Translations& fr = Translations::of(AppLocale::fr);
  EXPECT_EQ(fr.locale(), AppLocale::fr);
  EXPECT_EQ(fr.slot(), "FILTRE");
  EXPECT_EQ(fr.lookup("passcode"), "MDP");

  const Translations& it = Translations::of(AppLocale::it);
  EXPECT_EQ(it.locale(), AppLocale::it);
  EXPECT_EQ(it.level(), "LIV");
  EXPECT_EQ(it.lookup("yes"), "SÌ");
}

TEST(Translations, FrenchAndItalianEntriesThatDifferFromTheEnglishAreKeptExactly) {
  struct Case {
    const char* key;
    const char* french;
    const char* italian;
  };
  // The keys cancel and comeback show why each entry is pinned by itself: the French has ANNULER
  // for both, while the Italian has CANCELLA for one and ANNULLA for the other, so swapping them
  // would go unnoticed in French.
  const Case cases[] = {
      {"no_nfc_device", "ACTIVER LA FONCTION NFC", "Device non ha NFC"},
      {"error_device_unknown", "APPAREIL NON RECONNU", "ERRORE - Device Manager: Sconosciuto!"},
      {"pleasereboot", "REDÉMARRER L'APPAREIL ET RÉESSAYER.",
       "Per favore, prova a: \n1. Riavviare il dispositivo, oppure \n2. Scrivere una "
       "configurazione"},
      {"passcode", "MDP", "PSW"},
      {"slot", "FILTRE", "Filtro"},
      {"mux", "CANAL", "Mux"},
      {"level", "NIVEAU", "LIV"},
      {"remotesupp", "TELEALIM", "TELEALIM"},
      {"stayclose", "RESTER PROCHE DU LOGO NFC", "APPOGGIA IL DISPOSITIVO"},
      {"yes", "OUI", "SÌ"},
      {"cancel", "ANNULER", "CANCELLA"},
      {"comeback", "ANNULER", "ANNULLA"},
      {"readop", "Lecture de la centrale", "LETTURA dispositivo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Translations::of(AppLocale::fr).lookup(c.key), c.french) << c.key;
    EXPECT_EQ(Translations::of(AppLocale::it).lookup(c.key), c.italian) << c.key;
  }
}

TEST(Translations, LookupGivesNothingForUnknownKeysAndLeavesFunctionKeysToLookupFunction) {
  const Translations& en = Translations::of(AppLocale::en);
  // Keys match exactly, so another case or an added blank finds nothing. The keys hello and
  // version do exist, but their texts need an argument, so lookup gives nothing for them and
  // lookupFunction answers instead.
  for (const char* key : {"", "nope", "Loading", "loading ", "LOADING", "hello", "version"}) {
    EXPECT_EQ(en.lookup(key), std::nullopt) << '"' << key << '"';
  }
  EXPECT_FALSE(en.lookupFunction("loading").has_value());
  EXPECT_FALSE(en.lookupFunction("nope").has_value());
  EXPECT_TRUE(en.lookupFunction("hello").has_value());
  EXPECT_TRUE(en.lookupFunction("version").has_value());
}

TEST(Translations, FaultyTableIsRejectedNamingTheLanguageAndTheKey) {
  const Json english = Json::parse(i18n_data::embeddedTables().at("en"));
  struct Case {
    const char* what;
    Json table;
    const char* message;
  };
  // Each faulty table is a copy of the valid English one with a single change, so that change
  // alone can be the reason for the refusal. The tables are loaded as French below, which is why
  // the messages begin with fr.
  Json missing = english;
  missing.erase("wrongdatasize");
  Json missingFunction = english;
  missingFunction.erase("hello");
  Json extra = english;
  extra["wrongdatasise"] = "Data size is wrong";
  Json notText = english;
  notText["loading"] = 3;
  const Case cases[] = {
      {"missing key", missing, "fr.wrongdatasize: required key is missing"},
      {"missing function key", missingFunction, "fr.hello: required key is missing"},
      {"unknown key", extra, "fr.wrongdatasise: not a key of the translation table"},
      {"non-text entry", notText, "fr.loading: expected a string, got integer 3"},
      {"not an object", Json::array({"Loading..."}), "fr: expected a JSON object, got array"},
  };
  for (const auto& c : cases) {
    // The message is compared as well as the type, so the exception is caught by hand. ADD_FAILURE
    // is reached only when the constructor did not throw.
    try {
      Translations(AppLocale::fr, c.table.dump());
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const JsonDecodeError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
  // Text that breaks off in the middle of the JSON must also arrive as JsonDecodeError, so callers
  // have one type to catch for bad syntax and bad content.
  EXPECT_THROW(Translations(AppLocale::fr, "{\"hello\": "), JsonDecodeError);
}

}  // namespace
}  // namespace ixa
