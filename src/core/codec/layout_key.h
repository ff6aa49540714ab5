#pragma once
// Optional layout keys that a layout version, or the model decoded with it, needs after all.
#include <optional>
#include <string>

#include "codec/codec_error.h"
#include "utils/cfg_versions.h"

namespace ixa {

// The key's value, or a CodecError naming the key and the version that lacks it.
template <typename T>
const T& neededKey(const std::optional<T>& value, const std::string& field,
                   const cfg_version& version) {
  if (!value) {
    throw CodecError(field, std::nullopt, std::nullopt,
                     "the layout " + version.name + " has no such key");
  }
  return *value;
}

}  // namespace ixa
