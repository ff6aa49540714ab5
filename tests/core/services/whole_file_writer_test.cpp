// The one writer of every output file: what it does to the file in place, to links, to long
// names, and what a failure or a signal midway leaves behind.
#include "services/whole_file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/services/scratch_folder.h"

namespace ixa {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};

std::string text(const std::string& path) {
  const auto bytes = bytesOnDisk(path);
  return {bytes.begin(), bytes.end()};
}

// Lowers the file size limit for this process while it lives; with `ignoreSignal` the write then
// fails with "File too large" instead of the process being ended.
class FileSizeLimit final {
 public:
  FileSizeLimit(rlim_t bytes, bool ignoreSignal) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    struct rlimit lowered = before_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    if (ignoreSignal) previous_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    if (previous_ != SIG_ERR) ::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit before_ {};
  sighandler_t previous_ = SIG_ERR;
};

// What the writer does with what it finds at the path it is given.
TEST(WholeFileWriter, TargetsAreWrittenThroughLinksAndReadOnlyOnesAreKept) {
  ScratchFolder folder;
  const std::string longName(255, 'n');  // the usual file system limit
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::string path;
    std::string error;                              // empty: the write succeeds
    std::map<std::string, std::string> afterwards;  // file -> content, links not followed
    std::set<std::string> links;                    // entries that must still be links
  } cases[] = {
      {"a new file", [] {}, folder.file("new.svg"), "", {{"new.svg", "new"}}, {}},
      {"a file replaced",
       [&] { putOnDisk(folder.file("old.svg"), "old"); },
       folder.file("old.svg"),
       "",
       {{"old.svg", "new"}},
       {}},
      {"a read-only file",
       [&] {
         putOnDisk(folder.file("kept.svg"), "old");
         ::chmod(folder.file("kept.svg").c_str(), 0444);
       },
       folder.file("kept.svg"),
       "Cannot write " + folder.file("kept.svg") + ": the file is read-only",
       {{"kept.svg", "old"}},
       {}},
      {"a link to a file",
       [&] {
         putOnDisk(folder.file("real.svg"), "old");
         fs::create_symlink("real.svg", folder.file("link.svg"));
       },
       folder.file("link.svg"),
       "",
       {{"real.svg", "new"}},
       {"link.svg"}},
      {"a chain of links to a file in another folder",
       [&] {
         fs::create_directory(folder.path() / "sub");
         putOnDisk(folder.file("sub/real.svg"), "old");
         fs::create_symlink(folder.file("sub/real.svg"), folder.file("first.svg"));
         fs::create_symlink("first.svg", folder.file("second.svg"));
       },
       folder.file("second.svg"),
       "",
       {{"sub/real.svg", "new"}},
       {"first.svg", "second.svg"}},
      {"a dangling link",
       [&] { fs::create_symlink("made.svg", folder.file("dangling.svg")); },
       folder.file("dangling.svg"),
       "",
       {{"made.svg", "new"}},
       {"dangling.svg"}},
      {"a link to a read-only file",
       [&] {
         putOnDisk(folder.file("locked.svg"), "old");
         ::chmod(folder.file("locked.svg").c_str(), 0444);
         fs::create_symlink("locked.svg", folder.file("to-locked.svg"));
       },
       folder.file("to-locked.svg"),
       "Cannot write " + folder.file("to-locked.svg") + ": the file is read-only",
       {{"locked.svg", "old"}},
       {"to-locked.svg"}},
      {"a loop of links",
       [&] {
         fs::create_symlink("loop-b", folder.file("loop-a"));
         fs::create_symlink("loop-a", folder.file("loop-b"));
       },
       folder.file("loop-a"),
       "Cannot write " + folder.file("loop-a") + ": Too many levels of symbolic links",
       {},
       {"loop-a", "loop-b"}},
      {"the longest name", [] {}, folder.file(longName), "", {{longName, "new"}}, {}},
      {"a name too long",
       [] {},
       folder.file(longName + "x"),
       "Cannot write " + folder.file(longName + "x") + ": File name too long",
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    std::set<std::string> expected = folder.entries();
    for (const auto& [name, content] : c.afterwards)
      expected.insert(fs::path(name).begin()->string());
    const FileWriteResult result = writeWholeFile(c.path, kNew);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(static_cast<bool>(result), c.error.empty());
    for (const auto& [name, content] : c.afterwards) EXPECT_EQ(text(folder.file(name)), content);
    for (const std::string& link : c.links) EXPECT_TRUE(fs::is_symlink(folder.file(link))) << link;
    // Nothing else appeared: no temporary file, no plain file in place of a link.
    EXPECT_EQ(folder.entries(), expected);
  }
}

// A disk that fills up (here: a file size limit) fails the write; the old file stays whole.
TEST(WholeFileWriter, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  ScratchFolder folder;
  const std::string path = folder.file("shot.png");
  putOnDisk(path, "old picture");
  const std::vector<std::uint8_t> large(64 * 1024, 0x42);
  FileWriteResult result;
  {
    const FileSizeLimit limit(4096, /*ignoreSignal=*/true);
    result = writeWholeFile(path, large);
  }
  EXPECT_EQ(result.error, "Cannot write " + path + ": File too large");
  EXPECT_EQ(text(path), "old picture");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"shot.png"});
}

// A size limit that ends the process midway (its default action) leaves no temporary file.
TEST(WholeFileWriterDeathTest, AProcessEndedMidwayLeavesTheOldFileAndNoTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchFolder folder;
  const std::string path = folder.file("map.png");
  putOnDisk(path, "old map");
  const std::vector<std::uint8_t> large(64 * 1024, 0x42);
  EXPECT_EXIT(
      {
        const FileSizeLimit limit(4096, /*ignoreSignal=*/false);
        writeWholeFile(path, large);
      },
      ::testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(text(path), "old map");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"map.png"});
}

TEST(WholeFileWriter, UnwritableTargetReasonSaysWhatTheWriteWouldSay) {
  ScratchFolder folder;
  const std::string fifo = folder.file("fifo.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  putOnDisk(folder.file("locked.png"), "x");
  ::chmod(folder.file("locked.png").c_str(), 0444);
  EXPECT_EQ(unwritableTargetReason(fifo), "Cannot write " + fifo + ": Not a regular file");
  EXPECT_EQ(unwritableTargetReason(folder.file("locked.png")),
            "Cannot write " + folder.file("locked.png") + ": the file is read-only");
  EXPECT_EQ(unwritableTargetReason(folder.file("new.png")), "");
  EXPECT_EQ(writeWholeFile(fifo, kNew).error, unwritableTargetReason(fifo));
}

}  // namespace
}  // namespace ixa
