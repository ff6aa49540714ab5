#pragma once
// The generation of a layout version, as the codec branches on it, and the banner both codec
// directions log first.
#include <string_view>

#include "utils/cfg_versions.h"
#include "utils/layout_kind.h"

namespace ixa {

inline LayoutKind layoutKindOf(const cfg_version& version) { return layoutKindNamed(version.name); }

// The unknown generation's banner is logged as an error.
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
