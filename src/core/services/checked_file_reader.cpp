#include "services/checked_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

namespace ixa {
namespace {

FileReadResult failure(const std::string& path, const std::string& why) {
  return FileReadResult::failure("Cannot read " + path + ": " + why);
}

std::string systemError(int code) { return std::generic_category().message(code); }

// Why a file of this kind and size is refused, or nothing.
std::optional<std::string> refusal(const struct stat& info, std::optional<std::size_t> maxBytes) {
  if (S_ISDIR(info.st_mode)) return systemError(EISDIR);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (maxBytes && info.st_size >= 0 && static_cast<std::uint64_t>(info.st_size) > *maxBytes) {
    return "not a configuration file: " + std::to_string(info.st_size) + " bytes";
  }
  return std::nullopt;
}

class Descriptor final {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileReadResult readCheckedFile(const std::string& path, std::optional<std::size_t> maxBytes) {
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return failure(path, systemError(errno));
  if (const auto why = refusal(before, maxBytes)) return failure(path, *why);

  // The path may be swapped for a pipe between the look and the open: O_NONBLOCK keeps even that
  // open from blocking, and the descriptor is checked again.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return failure(path, systemError(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return failure(path, systemError(errno));
  if (const auto why = refusal(info, maxBytes)) return failure(path, *why);

  // Read one byte past the limit, so a file that grew since the look is still refused.
  const std::size_t cap = maxBytes ? *maxBytes + 1 : SIZE_MAX;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(
      static_cast<std::size_t>(info.st_size) < cap ? static_cast<std::size_t>(info.st_size) : cap);
  std::uint8_t chunk[65536];
  while (bytes.size() < cap) {
    const std::size_t want = std::min(sizeof chunk, cap - bytes.size());
    const ssize_t n = ::read(fd.get(), chunk, want);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(path, systemError(errno));
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (maxBytes && bytes.size() > *maxBytes) {
    return failure(path,
                   "not a configuration file: more than " + std::to_string(*maxBytes) + " bytes");
  }
  return FileReadResult::success(std::move(bytes));
}

}  // namespace ixa
