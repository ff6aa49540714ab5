/*
 * Builds a private fontconfig configuration from the system's files plus a built-in reject list
 * and makes it the current one of this process. The steps run in a fixed order and the swap comes
 * last, so a failure before it leaves the current configuration alone.
 */
#include "platform/fonts/font_copies.h"

#include <fontconfig/fontconfig.h>

#include "utils/debug_console.h"

namespace ixa {

namespace {

// The patterns match file paths, not family names, so a copy stored under another path stays. The
// X11 fonts are listed name by name, which keeps the other fonts of that directory.
constexpr const char* kRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <glob>*/material-design-icons-iconfont/*.woff</glob>
      <glob>*/material-design-icons-iconfont/*.woff2</glob>
      <glob>*/type1/urw-base35/*.t1</glob>
      <glob>*/X11/Type1/C059-*.pfb</glob>
      <glob>*/X11/Type1/D050000L.pfb</glob>
      <glob>*/X11/Type1/NimbusMonoPS-*.pfb</glob>
      <glob>*/X11/Type1/NimbusRoman-*.pfb</glob>
      <glob>*/X11/Type1/NimbusSans-*.pfb</glob>
      <glob>*/X11/Type1/NimbusSansNarrow-*.pfb</glob>
      <glob>*/X11/Type1/P052-*.pfb</glob>
      <glob>*/X11/Type1/StandardSymbolsPS.pfb</glob>
      <glob>*/X11/Type1/URWBookman-*.pfb</glob>
      <glob>*/X11/Type1/URWGothic-*.pfb</glob>
      <glob>*/X11/Type1/Z003-*.pfb</glob>
    </rejectfont>
  </selectfont>
</fontconfig>
)";

}  // namespace

bool leaveOutDuplicateFontCopies() {
  // The system's configuration, then the rule; the fonts are listed once all rules are in.
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) {
    logWarning("fontconfig: the configuration could not be loaded", "fonts");
    return false;
  }
  const bool ok =
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules), FcFalse) &&
      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration keeps its own reference
  if (!ok) logWarning("fontconfig: the duplicate font copies stay in use", "fonts");
  return ok;
}

}  // namespace ixa
