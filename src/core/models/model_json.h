#pragma once
// Small shared pieces of the model's JSON conversions.
#include <optional>

#include "utils/json_helper.h"

namespace ixa::model_json {

// An absent optional value or record is written as null, so toJson keeps every key.
template <typename T>
Json orNull(const std::optional<T>& value) {
  if (!value) return nullptr;
  if constexpr (requires { value->toJson(); }) {
    return value->toJson();
  } else {
    return Json(*value);
  }
}

}  // namespace ixa::model_json
