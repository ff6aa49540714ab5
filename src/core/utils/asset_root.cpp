/*
 * Finds the folder that holds the shipped data and keeps it for the whole process. locateAssetRoot
 * searches and returns either a folder or a reason; it stores nothing, so the caller passes the
 * result to setAssetRoot or setAssetRootProblem. Those two fill a pair of process-wide slots that
 * assetRoot and assetPath read, so one of them has to run before the first asset is read.
 */
#include "utils/asset_root.h"

#include <cstdlib>
#include <stdexcept>

namespace ixa {
namespace {
// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialisation.
std::optional<std::filesystem::path>& rootSlot() {
  static std::optional<std::filesystem::path> root;
  return root;
}
std::string& problemSlot() {
  static std::string problem;
  return problem;
}
bool holdsAssets(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error_code overload turns an unreadable or missing folder into false instead of an
  // exception.
  return std::filesystem::is_directory(folder / "assets" / "configs", ec);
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

AssetRootSearch locateAssetRoot(const std::filesystem::path& exeDir) {
  // Tested ahead of the search because findAssetRoot would move on to exeDir when the named folder
  // fails.
  if (const char* env = std::getenv("IXA_ASSET_ROOT"); env != nullptr && *env != '\0') {
    if (!holdsAssets(env)) {
      return {std::nullopt,
              std::string("IXA_ASSET_ROOT is ") + env + ", which holds no assets/configs folder"};
    }
  }
  if (auto root = findAssetRoot(exeDir)) return {std::move(root), {}};
  return {std::nullopt,
          "no asset folder (assets/configs) next to " + exeDir.string() +
              " or in ../share/ixa-usb; set IXA_ASSET_ROOT to the folder that holds it"};
}

void setAssetRoot(std::filesystem::path root) {
  rootSlot() = std::move(root);
  problemSlot().clear();
}

void setAssetRootProblem(std::string reason) {
  // Dropping the root makes assetRoot throw the new reason instead of returning an earlier folder.
  rootSlot().reset();
  problemSlot() = std::move(reason);
}

const std::filesystem::path& assetRoot() {
  if (!rootSlot())
    throw std::runtime_error(problemSlot().empty() ? "asset folder not set" : problemSlot());
  return *rootSlot();
}

std::filesystem::path assetPath(const std::string& relative) { return assetRoot() / relative; }

}  // namespace ixa
