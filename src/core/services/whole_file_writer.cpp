#include "services/whole_file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace ixa {
namespace {

std::string systemError(int code) { return std::generic_category().message(code); }

// ---------------------------------------------------------------------------------------------
// Temporary files a signal must not leave behind. A signal that ends the process (its action
// was the default one) first removes them; an ignored or handled signal is passed on untouched,
// since the process lives on and the write cleans up after itself.

constexpr std::array kEndingSignals{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ};
constexpr std::size_t kPendingSlots = 16;

struct PendingNames {
  std::array<std::array<char, PATH_MAX>, kPendingSlots> names{};
  std::array<std::atomic<bool>, kPendingSlots> used{};
  std::array<struct sigaction, NSIG> previous{};
  std::mutex claiming;
  std::once_flag installed;
};

PendingNames& pendingNames() {
  static PendingNames* const pending = new PendingNames;  // never destroyed: handlers outlive main
  return *pending;
}

extern "C" void removePendingThenPassOn(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  PendingNames& pending = pendingNames();
  const struct sigaction& before = pending.previous[static_cast<std::size_t>(signal)];
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    if (before.sa_sigaction != nullptr) before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler == SIG_DFL) {
    for (std::size_t i = 0; i < kPendingSlots; ++i) {
      if (pending.used[i].load(std::memory_order_acquire)) ::unlink(pending.names[i].data());
    }
    // The default action, once this handler returns: the process ends as it would have.
    ::sigaction(signal, &before, nullptr);
    ::raise(signal);
  } else if (before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
  }
  errno = savedErrno;
}

void installSignalCleanup() {
  PendingNames& pending = pendingNames();
  std::call_once(pending.installed, [&pending] {
    struct sigaction action {};
    action.sa_sigaction = removePendingThenPassOn;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kEndingSignals) {
      ::sigaction(signal, &action, &pending.previous[static_cast<std::size_t>(signal)]);
    }
  });
}

// A temporary file from its creation until it replaced the target or was removed.
class TemporaryFile final {
 public:
  TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
    PendingNames& pending = pendingNames();
    if (path_.size() >= PATH_MAX) return;  // too long to note: only the write's own cleanup
    const std::lock_guard<std::mutex> lock(pending.claiming);
    for (std::size_t i = 0; i < kPendingSlots; ++i) {
      if (pending.used[i].load(std::memory_order_relaxed)) continue;
      std::memcpy(pending.names[i].data(), path_.c_str(), path_.size() + 1);
      pending.used[i].store(true, std::memory_order_release);
      slot_ = i;
      break;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
    if (slot_) pendingNames().used[*slot_].store(false, std::memory_order_release);
  }

  int fd() const { return fd_; }
  // Closes the descriptor; false (errno set) when the close reports a late write error.
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }
  // Puts the file in place of `target`; false (errno set) when the rename fails.
  bool renameOver(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    renamed_ = true;
    return true;
  }

 private:
  int fd_;
  std::string path_;
  bool renamed_ = false;
  std::optional<std::size_t> slot_;
};

// ---------------------------------------------------------------------------------------------

struct Target {
  std::string path;                   // the file the bytes land in (links followed)
  std::optional<struct stat> before;  // what is there now, if anything
};

std::string folderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The end of the chain of links starting at `path`, or the errno that stops the walk.
std::variant<Target, int> resolveTarget(const std::string& path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own walk
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return Target{current, std::nullopt};
      return errno;
    }
    if (!S_ISLNK(info.st_mode)) return Target{current, info};
    if (hops == kMaxLinks) return ELOOP;
    std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= link.size()) return ENAMETOOLONG;  // it changed
    const std::string next(link.data(), static_cast<std::size_t>(length));
    current = next.front() == '/' ? next : folderOf(current) + "/" + next;
  }
}

// Why the file found at the target may not be replaced, or nothing.
std::optional<std::string> refusalOf(const Target& target) {
  if (!target.before) return std::nullopt;
  const struct stat& info = *target.before;
  if (S_ISDIR(info.st_mode)) return systemError(EISDIR);
  // Replacing a device node or a pipe by a plain file would break it: only regular files.
  if (!S_ISREG(info.st_mode)) return std::string("Not a regular file");
  // Root may write anything: a file without any write permission is still the user's "keep".
  if ((info.st_mode & 0222) == 0) return std::string("the file is read-only");
  if (::access(target.path.c_str(), W_OK) != 0) return systemError(errno);
  return std::nullopt;
}

std::string temporaryNameIn(const std::string& folder) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char name[32];
  std::snprintf(name, sizeof name, ".ixa-%012llx",
                static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return folder + "/" + name;
}

bool writeAllBytes(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is on disk too; a failure here changes
// nothing the caller could act on.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string unwritableTargetReason(const std::string& path) {
  const auto resolved = resolveTarget(path);
  if (const int* error = std::get_if<int>(&resolved)) {
    return "Cannot write " + path + ": " + systemError(*error);
  }
  if (const auto why = refusalOf(std::get<Target>(resolved))) {
    return "Cannot write " + path + ": " + *why;
  }
  return {};
}

FileWriteResult writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const auto failure = [&path](const std::string& why) {
    return FileWriteResult::failure("Cannot write " + path + ": " + why);
  };
  if (path.empty()) return failure(systemError(ENOENT));
  const auto resolved = resolveTarget(path);
  if (const int* error = std::get_if<int>(&resolved)) return failure(systemError(*error));
  const Target& target = std::get<Target>(resolved);
  if (const auto why = refusalOf(target)) return failure(*why);

  installSignalCleanup();
  const std::string folder = folderOf(target.path);
  std::optional<TemporaryFile> temporary;
  for (int attempt = 0; attempt < 16 && !temporary; ++attempt) {
    std::string name = temporaryNameIn(folder);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      temporary.emplace(fd, std::move(name));
    } else if (errno != EEXIST) {
      return failure(systemError(errno));
    }
  }
  if (!temporary) return failure(systemError(EEXIST));

  if (target.before) {
    // The owner first: changing it clears the set-id bits the mode then puts back. Only root
    // may give a file away; anyone else keeps the file as their own.
    if (::fchown(temporary->fd(), target.before->st_uid, target.before->st_gid) != 0) {
      // not allowed: the new file is ours
    }
    if (::fchmod(temporary->fd(), target.before->st_mode & 07777) != 0) {
      return failure(systemError(errno));
    }
  }
  if (!writeAllBytes(temporary->fd(), bytes)) return failure(systemError(errno));
  if (::fsync(temporary->fd()) != 0) return failure(systemError(errno));
  if (!temporary->close()) return failure(systemError(errno));
  if (!temporary->renameOver(target.path)) return failure(systemError(errno));
  syncFolder(folder);
  return FileWriteResult::success();
}

}  // namespace ixa
