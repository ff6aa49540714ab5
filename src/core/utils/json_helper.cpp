/*
 * Parses text into a Json value under a depth limit and reads typed values out of it by key. In
 * json_read, field() and optionalField() decide what counts as absent, the converters check the
 * type, and the public readers combine the two. A decoding error starts with the innermost key;
 * under() then puts each enclosing key in front on the way out, and inFile() adds the file name.
 */
#include "utils/json_helper.h"

#include <fstream>
#include <sstream>

#include "utils/asset_root.h"
#include "utils/debug_console.h"

namespace ixa {

// The base class is initialised before the members, so the message is built while `path` is still
// intact; only then is it moved into path_.
JsonDecodeError::JsonDecodeError(std::string path, const std::string& problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem),
      path_(std::move(path)),
      problem_(problem) {}

// Path and problem are kept apart so that the message is rebuilt, not nested. An index joins
// without a dot: under("inputs") turns "[2].att" into "inputs[2].att", but "att" into
// "inputs.att". An empty path becomes just the outer name.
JsonDecodeError JsonDecodeError::under(std::string_view outer) const {
  std::string joined(outer);
  if (!path_.empty()) {
    if (path_.front() != '[') joined += '.';
    joined += path_;
  }
  return {joined, problem_};
}

// The file name becomes part of the path, so this belongs after the last under(), which would
// otherwise put a key in front of the file name.
JsonDecodeError JsonDecodeError::inFile(std::string_view file) const {
  return {path_.empty() ? std::string(file) : std::string(file) + ": " + path_, problem_};
}

Json JsonHelper::getJsonFromAssets(const std::string& path) {
  logInfo("JsonHelper.getJsonFromAssets -> Parse json from <" + path + ">", "json_helper");
  const auto file = assetPath(path);
  // Binary mode keeps the bytes untranslated, so the positions in parse errors count the file's
  // own bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open asset " + path + " (" + file.string() + ")");
  std::stringstream buffer;
  // An empty file inserts nothing and sets the failbit of `buffer`; str() then gives an empty
  // text, which the parser rejects with a position.
  buffer << in.rdbuf();
  const Json parsed = parseJsonText(buffer.str(), path);
  if (!parsed.is_object()) throw JsonDecodeError(path, "expected a JSON object at the top");
  return parsed;
}

namespace {

// The library's reason without its own prefix ("[json.exception.parse_error.101] parse error at
// line 1, column 2: "), which the caller replaces by its own position.
std::string parseReason(const Json::parse_error& e) {
  const std::string what = e.what();
  const auto column = what.find("column ");
  // The search starts at "column " so that the colon found is the one that ends the position.
  // Without that word it starts at the beginning, and without a colon the whole text is kept.
  const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Line and column (both from 1) of the byte at `offset`.
std::string positionOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's reason without its own prefix ("[json.exception.out_of_range.406] ").
std::string libraryReason(const Json::exception& e) {
  const std::string what = e.what();
  const auto end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

// Unrelated to the library's exception types, so parseJsonText() can tell its own refusal from a
// syntax error.
struct TooDeep {};

}  // namespace

Json parseJsonText(std::string_view text, const std::string& source) {
  // The outermost container is reported with depth 0, so 100 nested containers pass and the 101st,
  // at depth 100, is refused. Returning false would only drop that value and go on parsing, hence
  // the throw.
  const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    return Json::parse(text, limitDepth);
  } catch (const TooDeep&) {
    throw JsonDecodeError(source, "nested deeper than " + std::to_string(kMaxJsonDepth) +
                                      " levels, which no data file of this program needs");
  } catch (const Json::parse_error& e) {
    // e.byte counts from 1 and points just past the character that stopped the parser.
    const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    throw JsonDecodeError(source,
                          "not valid JSON at " + positionOf(text, at) + ": " + parseReason(e));
  } catch (const Json::out_of_range& e) {
    // A number beyond a double's range ("1e400"); the library names the number, not its place.
    throw JsonDecodeError(source, "not valid JSON: " + libraryReason(e));
  }
}

// Scalars show their value, and dump() keeps the quotes of a string, so "8" and 8 stay distinct in
// a message. Arrays and objects give only their kind, which keeps the message short however large
// they are.
std::string describeJsonValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean " + value.dump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer " + value.dump();
    case Json::value_t::number_float: return "real " + value.dump();
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    default: return "value";
  }
}

namespace json_read {
namespace {

// When `obj` itself is wrong the path stays empty, because only the caller knows its name and can
// add it with under(). The reference returned points into `obj` and lives no longer than it.
const Json& field(const Json& obj, std::string_view key) {
  if (!obj.is_object()) throw JsonDecodeError("", "expected an object, got " + describeJsonValue(obj));
  const auto it = obj.find(key);
  if (it == obj.end()) throw JsonDecodeError(std::string(key), "required key is missing");
  if (it->is_null()) throw JsonDecodeError(std::string(key), "required key is null");
  return *it;
}

// Missing and null both give nullptr, but an `obj` that is no object still throws. The pointer
// refers into `obj`.
const Json* optionalField(const Json& obj, std::string_view key) {
  if (!obj.is_object()) throw JsonDecodeError("", "expected an object, got " + describeJsonValue(obj));
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

// Being noreturn, it lets the converters below end with this call and no return value.
[[noreturn]] void wrongType(std::string_view key, const char* expected, const Json& got) {
  throw JsonDecodeError(std::string(key), std::string("expected ") + expected + ", got " + describeJsonValue(got));
}

std::int64_t asInt(std::string_view where, const Json& v) {
  if (v.is_number_integer()) {
    // Integers above INT64_MAX are held as unsigned; without this check 9223372036854775808 would
    // turn negative in the conversion below.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      throw JsonDecodeError(std::string(where), "integer out of range: " + v.dump());
    }
    return v.get<std::int64_t>();
  }
  wrongType(where, "an integer", v);
}

double asReal(std::string_view where, const Json& v) {
  // Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
  if (v.is_number()) return v.get<double>();
  wrongType(where, "a number", v);
}

std::string asString(std::string_view where, const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  wrongType(where, "a string", v);
}

bool asBool(std::string_view where, const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  wrongType(where, "a boolean", v);
}

// `conv` receives the path of the element as well as its value, so a bad third entry of "pins" is
// reported as "pins[2]". The first bad element ends the decoding; an empty array gives an empty
// vector.
template <typename T, typename Conv>
std::vector<T> listOf(const Json& obj, std::string_view key, Conv conv) {
  const Json& array = detail::requireArray(obj, key);
  std::vector<T> out;
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) out.push_back(conv(detail::indexPath(key, i), array[i]));
  return out;
}

}  // namespace

const Json& requireObject(const Json& obj, std::string_view key) {
  const Json& v = field(obj, key);
  if (!v.is_object()) wrongType(key, "an object", v);
  return v;
}

// Optional excuses absence, not a wrong type: a present value that is neither null nor an object
// throws.
const Json* optionalObject(const Json& obj, std::string_view key) {
  const Json* v = optionalField(obj, key);
  if (v != nullptr && !v->is_object()) wrongType(key, "an object", *v);
  return v;
}

std::int64_t requireInt(const Json& obj, std::string_view key) { return asInt(key, field(obj, key)); }

std::optional<std::int64_t> optionalInt(const Json& obj, std::string_view key) {
  const Json* v = optionalField(obj, key);
  if (v == nullptr) return std::nullopt;
  return asInt(key, *v);
}

double requireReal(const Json& obj, std::string_view key) { return asReal(key, field(obj, key)); }

bool requireBool(const Json& obj, std::string_view key) { return asBool(key, field(obj, key)); }

std::optional<bool> optionalBool(const Json& obj, std::string_view key) {
  const Json* v = optionalField(obj, key);
  if (v == nullptr) return std::nullopt;
  return asBool(key, *v);
}

std::string requireString(const Json& obj, std::string_view key) { return asString(key, field(obj, key)); }

std::optional<std::string> optionalString(const Json& obj, std::string_view key) {
  const Json* v = optionalField(obj, key);
  if (v == nullptr) return std::nullopt;
  return asString(key, *v);
}

std::vector<std::int64_t> requireIntList(const Json& obj, std::string_view key) {
  return listOf<std::int64_t>(obj, key, asInt);
}

std::optional<std::vector<std::int64_t>> optionalIntList(const Json& obj, std::string_view key) {
  // This lookup only settles absence; requireIntList() fetches the value again and checks the
  // array and its elements.
  if (optionalField(obj, key) == nullptr) return std::nullopt;
  return requireIntList(obj, key);
}

std::vector<double> requireRealList(const Json& obj, std::string_view key) {
  return listOf<double>(obj, key, asReal);
}

std::vector<std::string> requireStringList(const Json& obj, std::string_view key) {
  return listOf<std::string>(obj, key, asString);
}

// The result is an index into `names`, so the order of that list matters to the caller: with
// {"off", "on"}, "on" gives 1. The comparison is exact, including case, and the first of two equal
// names wins.
std::size_t requireEnum(const Json& obj, std::string_view key, const std::vector<std::string>& names) {
  // The optional lookup is used so that a missing or null value can be reported together with the
  // supported names.
  const Json* v = optionalField(obj, key);
  std::string supported;
  for (const auto& n : names) supported += (supported.empty() ? "" : ", ") + n;
  if (v == nullptr) throw JsonDecodeError(std::string(key), "required value is missing (supported: " + supported + ")");
  if (v->is_string()) {
    const auto text = v->get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == text) return i;
    }
  }
  throw JsonDecodeError(std::string(key), describeJsonValue(*v) + " is not one of the supported values: " + supported);
}

namespace detail {

// Shared by listOf() and the header's requireRecordList() template, so it cannot sit in the
// unnamed namespace.
const Json& requireArray(const Json& obj, std::string_view key) {
  const Json& v = field(obj, key);
  if (!v.is_array()) wrongType(key, "an array", v);
  return v;
}

std::string indexPath(std::string_view key, std::size_t index) {
  return std::string(key) + "[" + std::to_string(index) + "]";
}

}  // namespace detail
}  // namespace json_read
}  // namespace ixa
