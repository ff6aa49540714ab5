#pragma once
// The generations of configuration layout the program understands. A layout version is known by
// its name in the layout file ("versione5") and a description names its layout the same way
// (`cfgversion`); this is the one place that turns such a name into a generation, so a new
// generation is added here and in the codec that reads and writes it.
#include <string_view>

namespace ixa {

enum class LayoutKind { V2, V3, V5, Unknown };

constexpr LayoutKind layoutKindNamed(std::string_view name) noexcept {
  if (name == "versione2") return LayoutKind::V2;
  if (name == "versione3") return LayoutKind::V3;
  if (name == "versione5") return LayoutKind::V5;
  return LayoutKind::Unknown;
}

}  // namespace ixa
