#pragma once
// Reading the shipped JSON files, and strict decoding of their values.
//
// Decoding is strict: integers must be JSON integers (8.0 is rejected), reals accept any JSON
// number, texts must be strings, flags booleans. Every failure throws JsonDecodeError whose
// message names the key path (for example "inputs[2].att.min") and what was wrong.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ixa {

using Json = nlohmann::json;

class JsonDecodeError : public std::runtime_error {
 public:
  JsonDecodeError(std::string path, const std::string& problem);
  const std::string& path() const noexcept { return path_; }
  const std::string& problem() const noexcept { return problem_; }
  // The same error one level further out: "outer.path" or "outer[i].path".
  JsonDecodeError under(std::string_view outer) const;
  // The same error in the named file: "file: path: problem".
  JsonDecodeError inFile(std::string_view file) const;

 private:
  std::string path_;
  std::string problem_;
};

// Deepest nesting any JSON input may have. The shipped formats need fewer than ten levels; a
// deeper document is refused before anything walks it recursively (dumping it into the log, or
// destroying it, would otherwise exhaust the stack).
inline constexpr int kMaxJsonDepth = 100;

// Parses `text`, the contents of `source` (a file name, or what the text is), as JSON. Throws
// JsonDecodeError naming `source`: where parsing stopped (line and column) and why, or that the
// nesting goes deeper than kMaxJsonDepth.
Json parseJsonText(std::string_view text, const std::string& source);

class JsonHelper {
 public:
  // Reads and parses the asset file at `path` ("assets/configs/…"), which must hold a JSON object.
  // Logs "JsonHelper.getJsonFromAssets -> Parse json from <path>". Throws std::runtime_error
  // naming the file when it is missing or unreadable, JsonDecodeError when it is not a JSON object.
  static Json getJsonFromAssets(const std::string& path);
};

// An absent optional value or record is written as null, so a toJson keeps every key.
template <typename T>
Json jsonOrNull(const std::optional<T>& value) {
  if (!value) return nullptr;
  if constexpr (requires { value->toJson(); }) {
    return value->toJson();
  } else {
    return Json(*value);
  }
}

// Short name of a JSON value's type for messages ("integer", "real 8.0", "string", ...).
std::string describeJsonValue(const Json& value);

namespace json_read {

// The object at obj[key]; throws when obj is not an object.
const Json& requireObject(const Json& obj, std::string_view key);
// nullptr when the key is missing or null.
const Json* optionalObject(const Json& obj, std::string_view key);

std::int64_t requireInt(const Json& obj, std::string_view key);
std::optional<std::int64_t> optionalInt(const Json& obj, std::string_view key);
double requireReal(const Json& obj, std::string_view key);
bool requireBool(const Json& obj, std::string_view key);
std::optional<bool> optionalBool(const Json& obj, std::string_view key);
std::string requireString(const Json& obj, std::string_view key);
std::optional<std::string> optionalString(const Json& obj, std::string_view key);

std::vector<std::int64_t> requireIntList(const Json& obj, std::string_view key);
std::optional<std::vector<std::int64_t>> optionalIntList(const Json& obj, std::string_view key);
std::vector<double> requireRealList(const Json& obj, std::string_view key);
std::vector<std::string> requireStringList(const Json& obj, std::string_view key);

// Decodes obj[key] (a JSON object) with `decode`; errors inside get the key as prefix.
template <typename T>
T requireRecord(const Json& obj, std::string_view key, const std::function<T(const Json&)>& decode) {
  const Json& inner = requireObject(obj, key);
  try {
    return decode(inner);
  } catch (const JsonDecodeError& e) {
    throw e.under(key);
  }
}

// Absent (missing or null) gives std::nullopt.
template <typename T>
std::optional<T> optionalRecord(const Json& obj, std::string_view key,
                                const std::function<T(const Json&)>& decode) {
  const Json* inner = optionalObject(obj, key);
  if (inner == nullptr) return std::nullopt;
  try {
    return decode(*inner);
  } catch (const JsonDecodeError& e) {
    throw e.under(key);
  }
}

// obj[key] must be an array of objects; each is decoded with `decode`.
template <typename T>
std::vector<T> requireRecordList(const Json& obj, std::string_view key,
                                 const std::function<T(const Json&)>& decode);

// Decodes an enumeration text: it must be one of `names`; the result is its position.
std::size_t requireEnum(const Json& obj, std::string_view key, const std::vector<std::string>& names);

}  // namespace json_read

namespace json_read::detail {
const Json& requireArray(const Json& obj, std::string_view key);
std::string indexPath(std::string_view key, std::size_t index);
}  // namespace json_read::detail

template <typename T>
std::vector<T> json_read::requireRecordList(const Json& obj, std::string_view key,
                                            const std::function<T(const Json&)>& decode) {
  const Json& array = detail::requireArray(obj, key);
  std::vector<T> out;
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    const std::string where = detail::indexPath(key, i);
    if (!array[i].is_object()) {
      throw JsonDecodeError(where, "expected an object, got " + describeJsonValue(array[i]));
    }
    try {
      out.push_back(decode(array[i]));
    } catch (const JsonDecodeError& e) {
      throw e.under(where);
    }
  }
  return out;
}

}  // namespace ixa
