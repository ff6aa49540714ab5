#include "platform/fonts/icon_font_copies.h"

#include <fontconfig/fontconfig.h>

#include "utils/debug_console.h"

namespace ixa {

namespace {

constexpr const char* kRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <glob>*/material-design-icons-iconfont/*.woff</glob>
      <glob>*/material-design-icons-iconfont/*.woff2</glob>
    </rejectfont>
  </selectfont>
</fontconfig>
)";

}  // namespace

bool rejectWebCopiesOfIconFont() {
  // The system's configuration, then the rule; the fonts are listed once all rules are in.
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) {
    logWarning("fontconfig: the configuration could not be loaded", "icon_font");
    return false;
  }
  const bool ok =
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules), FcFalse) &&
      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration keeps its own reference
  if (!ok) logWarning("fontconfig: the icon font's web copies stay in use", "icon_font");
  return ok;
}

}  // namespace ixa
