// The user's manual is found beside the shipped data, installed or in a checkout, as a file.
#include "utils/installed_manual.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/device_manager/device_manager_test_support.h"
#include "utils/asset_root.h"

namespace ixa {
namespace {

using device_manager_test::TempFolder;

// Each case builds its own folder tree, points the asset root into it and names the one file that
// must be found.
TEST(InstalledManual, TheFirstPlaceHoldingTheManualAsAFileIsTaken) {
  struct Case {
    const char* what;
    std::string root;                // the data folder, below the prefix
    std::vector<std::string> files;  // below the prefix
    std::vector<std::string> folders;
    std::string found;  // below the prefix; empty: none
  };
  // The order of places shows in the first case, where both files exist and the one inside the
  // data folder wins. From build/bin the manual is two levels up, in the checkout's docs folder.
  const std::vector<Case> cases{
      {"installed with the data",
       "share/ixa-usb",
       {"share/ixa-usb/doc/manual.md", "share/doc/ixa-usb/manual.md"},
       {},
       "share/ixa-usb/doc/manual.md"},
      {"installed with the package's documents",
       "share/ixa-usb",
       {"share/doc/ixa-usb/manual.md"},
       {},
       "share/doc/ixa-usb/manual.md"},
      {"a folder of that name is no manual",
       "share/ixa-usb",
       {"share/doc/ixa-usb/manual.md"},
       {"share/ixa-usb/doc/manual.md"},
       "share/doc/ixa-usb/manual.md"},
      {"a checkout as the data folder", ".", {"docs/manual.md"}, {}, "docs/manual.md"},
      {"the build tree of a checkout", "build/bin", {"docs/manual.md"}, {}, "docs/manual.md"},
      {"not installed", "share/ixa-usb", {}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder prefix;
    const std::filesystem::path root = prefix.path() / c.root;
    std::filesystem::create_directories(root / "assets" / "configs");
    // A folder named manual.md must not count as the manual, so the search has to test for a file
    // and not just for existence.
    for (const std::string& folder : c.folders)
      std::filesystem::create_directories(prefix.path() / folder);
    for (const std::string& file : c.files) {
      std::filesystem::create_directories((prefix.path() / file).parent_path());
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the search.
      std::ofstream(prefix.path() / file) << "# Manual\n";
    }
    setAssetRoot(root);
    const auto found = findInstalledManual();
    if (c.found.empty()) {
      // The streamed part is evaluated only when the check fails, so an empty result is not
      // dereferenced here.
      EXPECT_FALSE(found) << found->string();
    } else {
      ASSERT_TRUE(found);
      // The expected path is normalised because a root such as "." would otherwise leave dots in
      // it, and paths are compared by their elements.
      EXPECT_EQ(*found, (prefix.path() / c.found).lexically_normal());
    }
  }
  // The root is shared by the whole test program and points into a temporary folder by now, so it
  // is set back for the tests that follow.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
}

}  // namespace
}  // namespace ixa
