#include "services/std_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "services/checked_file_reader.h"

namespace ixa {
namespace {

std::string systemError(int code) { return std::generic_category().message(code); }

// Closes the descriptor and removes the temporary file unless the write went through.
class PendingFile final {
 public:
  PendingFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Closes the descriptor; false (errno set) when the close reports a late write error.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void keep() { kept_ = true; }

 private:
  int fd_;
  std::string path_;
  bool kept_ = false;
};

std::string temporaryNameFor(const std::string& path) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%012llx",
                static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return path + suffix;
}

}  // namespace

FileReadResult StdFileStore::readAll(const std::string& path) { return readCheckedFile(path); }

FileReadResult StdFileStore::readConfiguration(const std::string& path) {
  return readConfigurationFile(path);
}

FileWriteResult StdFileStore::writeAll(const std::string& path,
                                       std::span<const std::uint8_t> bytes) {
  const auto failure = [&path](int code) {
    return FileWriteResult::failure("Cannot write " + path + ": " + systemError(code));
  };
  struct stat existing {};
  const bool replacing = ::stat(path.c_str(), &existing) == 0;
  if (replacing && S_ISDIR(existing.st_mode)) return failure(EISDIR);
  // The file is replaced by a new one: a device node or a pipe in its place would be replaced
  // too, so only a regular file (or a link to one) is ever overwritten.
  if (replacing && !S_ISREG(existing.st_mode)) {
    return FileWriteResult::failure("Cannot write " + path + ": Not a regular file");
  }

  int fd = -1;
  std::string temporary;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = temporaryNameFor(path);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failure(errno);
  }
  if (fd < 0) return failure(EEXIST);
  PendingFile pending(fd, temporary);
  if (replacing && ::fchmod(fd, existing.st_mode & 07777) != 0) return failure(errno);

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return failure(errno);
  if (!pending.close()) return failure(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return failure(errno);
  pending.keep();
  return FileWriteResult::success();
}

}  // namespace ixa
