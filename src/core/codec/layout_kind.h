#pragma once
// The three configuration layouts the codec understands, told apart by the version's name.
#include <string_view>

#include "utils/cfg_versions.h"

namespace ixa {

enum class LayoutKind { V2, V3, V5, Unknown };

inline LayoutKind layoutKindOf(const cfg_version& version) {
  if (version.name == "versione2") return LayoutKind::V2;
  if (version.name == "versione3") return LayoutKind::V3;
  if (version.name == "versione5") return LayoutKind::V5;
  return LayoutKind::Unknown;
}

// The banner both codec directions log first; the unknown one is logged as an error.
inline std::string_view layoutBanner(LayoutKind kind) {
  switch (kind) {
    case LayoutKind::V2:
      return "<<< CFG Versione 2 >>>";
    case LayoutKind::V3:
      return "<<< CFG Versione 3 >>>";
    case LayoutKind::V5:
      return "<<< CFG Versione 5 >>>";
    case LayoutKind::Unknown:
      break;
  }
  return "<<< CFG Versione NON riconosciuta >>>";
}

}  // namespace ixa
