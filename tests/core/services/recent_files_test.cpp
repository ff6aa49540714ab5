#include "services/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ixa {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentFilesTest, NewestFirstEachOnceAtMostEight) {
  RecentFiles recent;
  for (int i = 1; i <= 10; ++i) recent.add("/c/" + std::to_string(i) + ".ixa");
  EXPECT_EQ(recent.paths(), (Paths{"/c/10.ixa", "/c/9.ixa", "/c/8.ixa", "/c/7.ixa", "/c/6.ixa",
                                   "/c/5.ixa", "/c/4.ixa", "/c/3.ixa"}));
  recent.add("/c/5.ixa");  // used again: to the front, not twice
  EXPECT_EQ(recent.paths().front(), "/c/5.ixa");
  EXPECT_EQ(recent.paths().size(), RecentFiles::kCapacity);
  recent.remove("/c/9.ixa");
  recent.add("");
  EXPECT_EQ(recent.paths(), (Paths{"/c/5.ixa", "/c/10.ixa", "/c/8.ixa", "/c/7.ixa", "/c/6.ixa",
                                   "/c/4.ixa", "/c/3.ixa"}));
  recent.clear();
  EXPECT_TRUE(recent.paths().empty());

  // A stored list edited by hand: blanks, repeats and relative names (of an unknown folder) go,
  // the newest eight stay.
  const RecentFiles stored(
      Paths{"/a", "", "/b", "/a", "mem.bin", "/c", "/d", "/e", "/f", "/g", "/h", "/i"});
  EXPECT_EQ(stored.paths(), (Paths{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
}

// A file opened by a relative name is remembered by its whole path: started from another
// folder, the entry still opens that file, not another of the same name.
TEST(RecentFilesTest, RelativeNamesAreRememberedAsAbsolutePaths) {
  const std::filesystem::path here = std::filesystem::current_path();
  const struct {
    std::string given;
    std::string stored;
  } cases[] = {
      {"mem.bin", (here / "mem.bin").string()},
      {"./sub/../mem2.bin", (here / "mem2.bin").string()},
      {"/abs/./x/../cfg.ixa", "/abs/cfg.ixa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    RecentFiles recent;
    recent.add(c.given);
    EXPECT_EQ(recent.paths(), Paths{c.stored});
    recent.remove(c.given);  // by the name it was added with
    EXPECT_TRUE(recent.paths().empty());
  }
}

TEST(RecentFilesTest, LabelNumbersTheEntryAndShowsTheNameWithItsAmpersands) {
  EXPECT_EQ(recentFileLabel(0, "/home/u/AB_20261215.ixa"), "&1 AB_20261215.ixa");
  EXPECT_EQ(recentFileLabel(7, "R&D.txt"), "&8 R&&D.txt");
}

}  // namespace
}  // namespace ixa
