#pragma once
// What every FileStore must do, run against each implementation: include this in exactly one
// test source per test program and instantiate FileStoreContract with a factory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/services/scratch_folder.h"
#include "services/checked_file_reader.h"
#include "services/file_store.h"

namespace ixa {

// One implementation under test: a readable name (for test listings) and how to make one.
struct FileStoreFactory {
  std::string name;
  std::function<std::unique_ptr<FileStore>()> make;

  friend void PrintTo(const FileStoreFactory& factory, std::ostream* out) { *out << factory.name; }
};

class FileStoreContract : public ::testing::TestWithParam<FileStoreFactory> {
 protected:
  std::unique_ptr<FileStore> store = GetParam().make();
  ScratchFolder folder;
};

TEST_P(FileStoreContract, WriteThenReadGivesTheSameBytes) {
  std::vector<std::uint8_t> everyByte(256);
  for (std::size_t i = 0; i < everyByte.size(); ++i) everyByte[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> large(300 * 1024);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::vector<std::vector<std::uint8_t>> contents = {{}, {0x00}, everyByte, large};
  for (const auto& content : contents) {
    SCOPED_TRACE(content.size());
    const std::string path = folder.file("image.txt");
    const FileWriteResult written = store->writeAll(path, content);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(bytesOnDisk(path), content);
    const FileReadResult read = store->readAll(path);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.bytes, content);
    EXPECT_TRUE(read.error.empty());
  }
}

TEST_P(FileStoreContract, WriteReplacesALongerFileWithExactlyTheNewBytes) {
  const std::string path = folder.file("config.txt");
  putOnDisk(path, std::string(1000, 'x'));
  const std::vector<std::uint8_t> image = {1, 2, 3};
  ASSERT_TRUE(store->writeAll(path, image));
  EXPECT_EQ(bytesOnDisk(path), image);
}

TEST_P(FileStoreContract, SuccessfulWriteLeavesOnlyTheTargetInTheFolder) {
  const std::vector<std::uint8_t> image = {9, 8, 7};
  ASSERT_TRUE(store->writeAll(folder.file("a.txt"), image));
  ASSERT_TRUE(store->writeAll(folder.file("a.txt"), image));
  EXPECT_EQ(folder.entries(), std::set<std::string>{"a.txt"});
}

TEST_P(FileStoreContract, FailedWriteReportsThePathAndCreatesNothing) {
  putOnDisk(folder.file("plain-file"), "keep");
  std::filesystem::create_directory(folder.path() / "existing-folder");
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"folder does not exist", folder.file("missing/out.txt")},
      {"parent is a plain file", folder.file("plain-file/out.txt")},
      {"target is a folder", folder.file("existing-folder")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FileWriteResult result = store->writeAll(c.path, std::vector<std::uint8_t>{1, 2});
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"plain-file", "existing-folder"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "existing-folder"));
    EXPECT_EQ(bytesOnDisk(folder.file("plain-file")),
              (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  }
}

// Saving replaces the target by a new file; a pipe or a device node in its place must stay.
TEST_P(FileStoreContract, WriteRefusesATargetThatIsNotARegularFile) {
  const std::string pipe = folder.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const FileWriteResult result = store->writeAll(pipe, std::vector<std::uint8_t>{1, 2});
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find(pipe), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("Not a regular file"), std::string::npos) << result.error;
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(folder.entries(), std::set<std::string>{"pipe"});
}

// Every store writes as the one writer does: a read-only file is kept, a link is written
// through (the link stays a link).
TEST_P(FileStoreContract, WriteKeepsAReadOnlyFileAndWritesThroughALink) {
  const std::string locked = folder.file("locked.txt");
  putOnDisk(locked, "old");
  ::chmod(locked.c_str(), 0444);
  const FileWriteResult refused = store->writeAll(locked, std::vector<std::uint8_t>{1});
  EXPECT_EQ(refused.error, "Cannot write " + locked + ": the file is read-only");
  EXPECT_EQ(bytesOnDisk(locked), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

  putOnDisk(folder.file("real.txt"), "old");
  std::filesystem::create_symlink("real.txt", folder.file("link.txt"));
  ASSERT_TRUE(store->writeAll(folder.file("link.txt"), std::vector<std::uint8_t>{7}));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.txt")));
  EXPECT_EQ(bytesOnDisk(folder.file("real.txt")), std::vector<std::uint8_t>{7});
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"locked.txt", "real.txt", "link.txt"}));
}

TEST_P(FileStoreContract, ReadOfMissingFileOrFolderFailsNamingThePath) {
  std::filesystem::create_directory(folder.path() / "sub");
  for (const std::string& path : {folder.file("nothing.txt"), folder.file("sub")}) {
    SCOPED_TRACE(path);
    const FileReadResult read = store->readAll(path);
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
  }
}

// Reads `path` through `read` on another thread. A read still blocked after a few seconds is
// released (a writer opens and closes the pipe) and reported as a failure.
inline FileReadResult readWithoutHanging(const std::string& path,
                                         const std::function<FileReadResult()>& read) {
  auto pending = std::async(std::launch::async, read);
  if (pending.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "reading " << path << " blocked";
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  return pending.get();
}

// Nothing but a regular file is opened: a named pipe without a writer, a pipe's /proc/self/fd
// entry (what a shell's process substitution passes) or a device node would block the open or
// the read, or read forever.
TEST_P(FileStoreContract, ReadsRefuseAnythingButARegularFileWithoutBlocking) {
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string substitution = "/proc/self/fd/" + std::to_string(ends[0]);
  for (const std::string& path : {fifo, substitution, std::string("/dev/zero")}) {
    for (const bool configuration : {false, true}) {
      SCOPED_TRACE(path + (configuration ? " as a configuration" : ""));
      const FileReadResult read = readWithoutHanging(path, [&] {
        return configuration ? store->readConfiguration(path) : store->readAll(path);
      });
      EXPECT_FALSE(read);
      EXPECT_EQ(read.error, "Cannot read " + path + ": not a regular file");
    }
  }
  ::close(ends[0]);
  ::close(ends[1]);
}

// A configuration image never exceeds the programmer's buffer; a longer file is refused by its
// size, before it is read. Other files have no such limit.
TEST_P(FileStoreContract, ConfigurationReadsStopAtTheProgrammersBuffer) {
  const std::string path = folder.file("config.txt");
  const struct {
    std::size_t size;
    bool taken;
  } cases[] = {{0, true},
               {577, true},
               {kConfigurationFileLimit, true},
               {kConfigurationFileLimit + 1, false},
               {5 * 1024 * 1024, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    putOnDisk(path, std::string(c.size, 'y'));
    const FileReadResult read = store->readConfiguration(path);
    EXPECT_EQ(static_cast<bool>(read), c.taken) << read.error;
    if (c.taken) {
      EXPECT_EQ(read.bytes->size(), c.size);
    } else {
      EXPECT_EQ(read.error, "Cannot read " + path +
                                ": not a configuration file: " + std::to_string(c.size) + " bytes");
    }
    const FileReadResult whole = store->readAll(path);
    ASSERT_TRUE(whole) << whole.error;
    EXPECT_EQ(whole.bytes->size(), c.size);
  }
}

// A link to a regular file is read as that file.
TEST_P(FileStoreContract, ReadFollowsALinkToARegularFile) {
  putOnDisk(folder.file("real.txt"), "abc");
  std::filesystem::create_symlink(folder.file("real.txt"), folder.file("link.txt"));
  const FileReadResult read = store->readConfiguration(folder.file("link.txt"));
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

}  // namespace ixa
