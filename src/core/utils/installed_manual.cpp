/*
 * Builds a fixed list of paths from the data folder and returns the first that names a regular
 * file. An unknown data folder and a fruitless search both give an empty result.
 */
#include "utils/installed_manual.h"

#include <stdexcept>

#include "utils/asset_root.h"

namespace ixa {

std::vector<std::filesystem::path> manualCandidates(const std::filesystem::path& assetRoot) {
  return {
      assetRoot / "doc" / "manual.md",                     // share/ixa-usb/doc/
      assetRoot / ".." / "doc" / "ixa-usb" / "manual.md",  // share/doc/ixa-usb/
      assetRoot / "docs" / "manual.md",                    // a checkout
      assetRoot / ".." / ".." / "docs" / "manual.md",      // build/bin of a checkout
  };
}

std::optional<std::filesystem::path> findInstalledManual() {
  std::filesystem::path root;
  try {
    root = assetRoot();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  for (const std::filesystem::path& candidate : manualCandidates(root)) {
    // With an error_code the check answers false instead of throwing, so a candidate that cannot
    // be examined is passed over.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

}  // namespace ixa
