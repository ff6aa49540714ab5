// dsptool versions: the configuration layout version names, one a line, in file order.
#include <iostream>

#include "command_registry.h"
#include "utils/cfg_versions.h"

namespace {

int runVersions(const dsptool::Args&) {
  for (const auto& v : ixa::CFG_versions::getFromJsonAsset().versions) std::cout << v.name << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("versions", {.usage = "", .valueOptions = {}, .run = runVersions});
