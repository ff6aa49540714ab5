/*
 * Runs the shared file store contract against the store that writes to disk, then checks the
 * permission bits its writes leave on a new and on a replaced file.
 */
#include "services/std_file_store.h"

#include <sys/stat.h>

#include "core/services/file_store_contract.h"

namespace ixa {
namespace {

std::unique_ptr<FileStore> makeStdFileStore() { return std::make_unique<StdFileStore>(); }

INSTANTIATE_TEST_SUITE_P(StdFileStore, FileStoreContract,
                         ::testing::Values(FileStoreFactory{"StdFileStore", &makeStdFileStore}));

mode_t permissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(StdFileStore, NewFileGetsUsualPermissionsAndReplacedFileKeepsItsOwn) {
  ScratchFolder folder;
  StdFileStore store;
  // Pinned so that the expected mode does not depend on the caller's environment: 0666 without the
  // write bits in 022 gives 0644.
  const mode_t mask = ::umask(022);
  const std::string fresh = folder.file("new.txt");
  ASSERT_TRUE(store.writeAll(fresh, std::vector<std::uint8_t>{1}));
  EXPECT_EQ(permissionsOf(fresh), 0644u);

  const std::string kept = folder.file("kept.txt");
  putOnDisk(kept, "old");
  ::chmod(kept.c_str(), 0600);
  ASSERT_TRUE(store.writeAll(kept, std::vector<std::uint8_t>{2}));
  EXPECT_EQ(permissionsOf(kept), 0600u);
  ::umask(mask);
}

}  // namespace
}  // namespace ixa
