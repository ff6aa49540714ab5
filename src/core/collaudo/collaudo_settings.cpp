/*
 * Turns the bench's JSON settings into a checked CollaudoSettings, filling absent keys from
 * built-in values. load looks for the asset and passes its JSON to fromJson, which reads each key
 * through a helper that returns the default, returns a checked value or throws. Because the first
 * bad value throws, a caller does not receive half-read settings. collaudoSettings keeps the first
 * successful result for the rest of the process.
 */
#include "collaudo/collaudo_settings.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "collaudo/utf8_text.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr const char* kTag = "collaudo_settings";
// The built-in samples are exactly this long: 12 characters, a dash and 6 more.
constexpr std::size_t kMaxSampleBarcode = 19;

using namespace json_read;

// These values bypass the checks in the read helpers, so an edit here must itself keep the code
// widths, the unique codes and the 19-character limit.
CollaudoSettings builtInDefaults() {
  // Kept equal to the shipped asset (a test compares them), so that a missing asset changes
  // nothing, least of all the passwords.
  CollaudoSettings s;
  s.globalPsw = {.scaleFactor = 1000.0, .upperBound = 1000, .fallback = 999};
  s.benchSampleBarcode = "D21000010126-A1010I";
  s.cardSampleBarcode = "D21655350126-A1010I";
  s.operators = std::vector<CodeEntry>{
      {"A", "Andrea"},    {"B", "Barbara"}, {"C", "Carlo"}, {"D", "Daniela"}, {"E", "Elena"},
      {"F", "Francesco"}, {"G", "Giulia"},  {"L", "Luca"},  {"M", "Marco"},   {"S", "Sara"}};
  s.brands = std::vector<CodeEntry>{{"I", "IXA"},     {"O", "ORV"},     {"A", "Aerial"},
                                    {"N", "Neutral"}, {"T", "Telesat"}, {"X", "Export"}};
  s.products = std::vector<CodeEntry>{{"D2", "DSP 42 USB"},     {"D4", "DSP 44 USB DAB"},
                                      {"DA", "DSP 24 USB AUX"}, {"N4", "DSP 44"},
                                      {"N5", "DSP 44 V2"},      {"K1", "KMX"}};
  return s;
}

// Written out with plain ranges because std::isalnum depends on the locale and is undefined for
// negative char values, which UTF-8 bytes can be.
bool isAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<CodeEntry> readList(const Json& json, std::string_view key, std::size_t codeWidth,
                                const std::vector<CodeEntry>& fallback) {
  // An absent key and an empty list differ: the first takes the fallback, the second throws
  // further down.
  if (!json.contains(key)) return fallback;
  const std::vector<CodeEntry> list =
      requireRecordList<CodeEntry>(json, key, [codeWidth](const Json& entry) {
        CodeEntry e{requireString(entry, "code"), requireString(entry, "name")};
        // size() counts bytes, so the character test is needed too. With a width of 2, a single
        // accented letter in UTF-8 has the right size but fails isAsciiAlnum.
        bool plain = e.code.size() == codeWidth;
        for (const char c : e.code) plain = plain && isAsciiAlnum(c);
        if (!plain) {
          throw JsonDecodeError("code", "expected " + std::to_string(codeWidth) +
                                            " ASCII letter(s) or digit(s), got \"" + e.code + "\"");
        }
        return e;
      });
  if (list.empty()) throw JsonDecodeError(std::string(key), "the list is empty");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // insert reports false in second when the code is already in the set. The comparison is
    // case-sensitive, so "a" and "A" count as two codes.
    if (!seen.insert(list[i].code).second) {
      throw JsonDecodeError(std::string(key) + "[" + std::to_string(i) + "].code",
                            "code \"" + list[i].code + "\" appears twice");
    }
  }
  return list;
}

GlobalPswRule readRule(const Json& json, const GlobalPswRule& fallback) {
  const Json* rule = optionalObject(json, "globalPsw");
  if (rule == nullptr) return fallback;
  try {
    // Starting from the fallback lets a partial object work: with just "upperBound" present, the
    // scale factor and fallback password keep their defaults.
    GlobalPswRule r = fallback;
    if (rule->contains("scaleFactor")) r.scaleFactor = requireReal(*rule, "scaleFactor");
    if (rule->contains("upperBound")) r.upperBound = requireInt(*rule, "upperBound");
    if (rule->contains("fallback")) r.fallback = requireInt(*rule, "fallback");
    // The isfinite test also catches NaN, for which "<= 0" is false and which would otherwise
    // pass.
    if (!std::isfinite(r.scaleFactor) || r.scaleFactor <= 0) {
      throw JsonDecodeError("scaleFactor", "expected a number above 0");
    }
    // Passwords lie below the bound, so a bound up to 65536 keeps them in 16 bits.
    if (r.upperBound < 1 || r.upperBound > 65536) {
      throw JsonDecodeError("upperBound",
                            "expected 1 to 65536, got " + std::to_string(r.upperBound));
    }
    if (r.fallback < 0 || r.fallback > 65535) {
      throw JsonDecodeError("fallback", "expected 0 to 65535 (a 16-bit password)");
    }
    return r;
  } catch (const JsonDecodeError& e) {
    // The throws above name the inner field alone; this adds the enclosing key, so the error tells
    // where in the settings the field sits.
    throw e.under("globalPsw");
  }
}

// An absent key gives the fallback. A text that is too long is an error and is not cut, so a
// mistake in the settings file shows up at once.
std::string readSample(const Json& json, std::string_view key, const std::string& fallback) {
  const std::optional<std::string> text = optionalString(json, key);
  if (!text) return fallback;
  if (utf8Length(*text) > kMaxSampleBarcode) {
    throw JsonDecodeError(std::string(key), "expected at most 19 characters");
  }
  return *text;
}

// Writes the "code" and "name" keys that readList requires, in list order, so the output can be
// read back.
Json listToJson(const std::vector<CodeEntry>& list) {
  Json out = Json::array();
  for (const CodeEntry& e : list) out.push_back({{"code", e.code}, {"name", e.name}});
  return out;
}

}  // namespace

// Built on the first call and then shared. Initialisation of a local static is thread-safe, and
// the reference stays valid until the program ends.
const CollaudoSettings& CollaudoSettings::defaults() {
  static const CollaudoSettings d = builtInDefaults();
  return d;
}

CollaudoSettings CollaudoSettings::fromJson(const Json& json) {
  if (!json.is_object()) throw JsonDecodeError("", "expected an object");
  const CollaudoSettings& d = defaults();
  CollaudoSettings s;
  s.globalPsw = readRule(json, d.globalPsw);
  s.benchSampleBarcode = readSample(json, "benchSampleBarcode", d.benchSampleBarcode);
  s.cardSampleBarcode = readSample(json, "cardSampleBarcode", d.cardSampleBarcode);
  // The numbers are the code widths. Changing one changes the length of the composed barcodes,
  // which must stay at 19 characters.
  s.operators = readList(json, "operators", 1, d.operators);
  s.brands = readList(json, "brands", 1, d.brands);
  s.products = readList(json, "products", 2, d.products);
  return s;
}

// Writes all the keys that fromJson reads, including values equal to the defaults. A new setting
// has to be added in both functions.
Json CollaudoSettings::toJson() const {
  return Json{{"globalPsw",
               {{"scaleFactor", globalPsw.scaleFactor},
                {"upperBound", globalPsw.upperBound},
                {"fallback", globalPsw.fallback}}},
              {"benchSampleBarcode", benchSampleBarcode},
              {"cardSampleBarcode", cardSampleBarcode},
              {"operators", listToJson(operators)},
              {"brands", listToJson(brands)},
              {"products", listToJson(products)}};
}

CollaudoSettings CollaudoSettings::load() {
  std::error_code ec;
  // With an error_code argument, exists returns false on failure instead of throwing.
  if (!std::filesystem::exists(assetPath(kAsset), ec)) {
    logWarning(std::string(kAsset) + " not found: using the built-in bench settings", kTag);
    return defaults();
  }
  try {
    return fromJson(JsonHelper::getJsonFromAssets(kAsset));
  } catch (const JsonDecodeError& e) {
    // Rethrown with the same path and the asset's name added to the problem text. Exceptions of
    // other types pass through unchanged.
    throw JsonDecodeError(e.path(), e.problem() + " (in " + kAsset + ")");
  }
}

const CollaudoSettings& collaudoSettings() {
  // If load throws, the static stays uninitialised, which is what makes the next call try again.
  // After a success, later edits to the asset have no effect until the program restarts.
  static const CollaudoSettings settings = CollaudoSettings::load();
  return settings;
}

}  // namespace ixa
