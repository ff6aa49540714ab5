#pragma once
// Where the shipped data lives: the folder that holds "assets/".
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ixa {

// Candidate folders for an executable in exeDir: the IXA_ASSET_ROOT environment variable,
// exeDir itself (build tree), and exeDir/../share/ixa-usb (installed).
std::vector<std::filesystem::path> assetRootCandidates(const std::filesystem::path& exeDir);

// The first candidate that holds an "assets/configs" folder.
std::optional<std::filesystem::path> findAssetRoot(const std::filesystem::path& exeDir);

// The asset root for an executable in exeDir, or why there is none. An IXA_ASSET_ROOT that is set
// must hold the assets: a folder the user named is never silently passed over for another.
struct AssetRootSearch {
  std::optional<std::filesystem::path> root;
  std::string problem;  // set when root is absent
};
AssetRootSearch locateAssetRoot(const std::filesystem::path& exeDir);

// The root used by JsonHelper and every asset read. Throws std::runtime_error when unset, with
// the reason given to setAssetRootProblem when there is one.
void setAssetRoot(std::filesystem::path root);
void setAssetRootProblem(std::string reason);
const std::filesystem::path& assetRoot();

// Resolves an asset path such as "assets/configs/cfg_versions.json" against the root.
std::filesystem::path assetPath(const std::string& relative);

}  // namespace ixa
