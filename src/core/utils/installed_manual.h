#pragma once
// Where the user's manual (docs/manual.md of the source tree) is found, the way the shipped data
// is: beside the data. The package installs it with the data, under share/ixa-usb/doc/ (or with
// the package's documents, share/doc/ixa-usb/); a checkout used as the data folder holds it under
// docs/. The manual is read from disk only: no network is asked for it.
#include <filesystem>
#include <optional>
#include <vector>

namespace ixa {

// The places looked at for the manual, in order, for the data folder `assetRoot`.
std::vector<std::filesystem::path> manualCandidates(const std::filesystem::path& assetRoot);

// The first candidate that is a regular file; nothing when none is (or the data folder is not
// known).
std::optional<std::filesystem::path> findInstalledManual();

}  // namespace ixa
