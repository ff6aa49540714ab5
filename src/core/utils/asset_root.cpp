#include "utils/asset_root.h"

#include <cstdlib>
#include <stdexcept>

namespace ixa {
namespace {
std::optional<std::filesystem::path>& rootSlot() {
  static std::optional<std::filesystem::path> root;
  return root;
}
}  // namespace

std::vector<std::filesystem::path> assetRootCandidates(const std::filesystem::path& exeDir) {
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv("IXA_ASSET_ROOT"); env != nullptr && *env != '\0') {
    out.emplace_back(env);
  }
  out.push_back(exeDir);
  out.push_back(exeDir / ".." / "share" / "ixa-usb");
  return out;
}

std::optional<std::filesystem::path> findAssetRoot(const std::filesystem::path& exeDir) {
  for (const auto& candidate : assetRootCandidates(exeDir)) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate / "assets" / "configs", ec)) {
      return std::filesystem::weakly_canonical(candidate, ec);
    }
  }
  return std::nullopt;
}

void setAssetRoot(std::filesystem::path root) { rootSlot() = std::move(root); }

const std::filesystem::path& assetRoot() {
  if (!rootSlot()) throw std::runtime_error("asset folder not set");
  return *rootSlot();
}

std::filesystem::path assetPath(const std::string& relative) { return assetRoot() / relative; }

}  // namespace ixa
