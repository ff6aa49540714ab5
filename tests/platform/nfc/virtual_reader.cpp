/*
 * Runs a private pcscd with the vpcd driver for the tests, and a child process for each card put
 * in its reader. The first instance() starts the daemon and keeps either an empty string or the
 * reason it cannot be used, which the fixtures turn into a skip. A card gets its data as files in
 * its own directory, connects to the port chosen for the daemon and leaves the image it takes in
 * as image.bin. Taking a card out ends its process, then waits for pcscd to report the reader
 * empty.
 */
#include "virtual_reader.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <winscard.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace ixa::pcsc_test {
namespace {

constexpr const char* kPcscd = "/usr/sbin/pcscd";
constexpr const char* kVpcdDriver = "/usr/lib/pcsc/drivers/serial/libifdvpcd.so";

// Tries a bind on all local addresses and lets the port go again, so the answer holds only for
// that moment. A socket that could not be made counts as not free.
bool portFree(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return free;
}

// Two free neighbouring ports: the driver listens on one per reader slot.
int freePortPair() {
  // The process id spreads the starting points: id 1234 gives 41000 + 234 * 2 = 41468, so 41468
  // and 41469 are tried first. The result is 0 when no pair is found.
  for (int port = 41000 + (::getpid() % 500) * 2; port < 60000; port += 2) {
    if (portFree(port) && portFree(port + 1)) return port;
  }
  return 0;
}

std::vector<std::string> listReaders() {
  SCARDCONTEXT context = 0;
  if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) {
    return {};
  }
  std::vector<std::string> readers;
  char names[1024];
  DWORD size = sizeof names;
  if (SCardListReaders(context, nullptr, names, &size) == SCARD_S_SUCCESS) {
    // The names stand one after another, each ended by a NUL, with an empty one closing the list.
    // Names A and BC are read at 0 and 2, and the loop stops at 5.
    for (std::size_t at = 0; at < size && names[at] != '\0';) {
      readers.emplace_back(&names[at]);
      at += readers.back().size() + 1;
    }
  }
  SCardReleaseContext(context);
  return readers;
}

bool serviceAnswers() {
  SCARDCONTEXT context = 0;
  if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) {
    return false;
  }
  SCardReleaseContext(context);
  return true;
}

std::string tail(const std::filesystem::path& log) {
  std::ifstream in(log);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& log) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  pid_ = ::fork();
  if (pid_ == 0) {
    // The child ends with the test program, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    // execv wants writable char pointers ended by a null one; they point into `all`, which lives
    // on in the child until the new program replaces it.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // waitpid gives 0 while the child lives. Once the child has ended this call reaps it, so the id
  // is forgotten, or stop() could signal an unrelated process that got the same number.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void ChildProcess::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::unique_ptr<VirtualReaderService>& VirtualReaderService::slot() {
  static std::unique_ptr<VirtualReaderService> service;
  return service;
}

VirtualReaderService& VirtualReaderService::instance() {
  // The first call has to come from one thread alone: the fixtures make it in SetUp(), before a
  // card thread comes in through arguments().
  if (!slot()) slot().reset(new VirtualReaderService());
  return *slot();
}

void VirtualReaderService::shutdown() {
  if (slot()) slot()->stop();
  slot().reset();
}

// A failed start is kept as well, so later tests skip with the same reason instead of trying
// again.
VirtualReaderService::VirtualReaderService() { unavailable_ = start(); }

std::string VirtualReaderService::start() {
  if (!std::filesystem::exists(kPcscd)) return std::string(kPcscd) + " is not installed (pcscd)";
  if (!std::filesystem::exists(kVpcdDriver)) {
    return std::string(kVpcdDriver) + " is not installed (vsmartcard-vpcd)";
  }
  // pcscd keeps its socket and lock in /run/pcscd: only one runs on a computer.
  if (serviceAnswers()) return "a pcscd is already running; the tests need their own";
  port_ = freePortPair();
  if (port_ == 0) return "no free ports for the virtual reader";
  dir_ = std::filesystem::temp_directory_path() / ("ixa_pcsc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir_ / "reader.conf.d");
  std::ofstream(dir_ / "reader.conf.d" / "vpcd")
      << "FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME /dev/null:" << port_ << "\nLIBPATH "
      << kVpcdDriver << "\nCHANNELID " << port_ << "\n";
  const auto log = dir_ / "pcscd.log";
  // pcscd refuses to start beside a stale lock of a pcscd that is gone.
  std::error_code ignored;
  // Allowed only because serviceAnswers() found no running daemon above.
  std::filesystem::remove("/run/pcscd/pcscd.pid", ignored);
  std::filesystem::remove("/run/pcscd/pcscd.comm", ignored);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    const std::string conf = (dir_ / "reader.conf.d").string();
    ::execl(kPcscd, "pcscd", "--foreground", "--config", conf.c_str(), nullptr);
    ::_exit(127);
  }
  if (pid < 0) return "cannot start pcscd";
  // --foreground keeps pcscd in the forked process, so this id serves both for stop() and for
  // noticing an early end below.
  daemon_ = pid;
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (const std::string& reader : listReaders()) {
      if (reader == kReaderName) return {};
    }
    int status = 0;
    if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
      daemon_ = -1;
      return "pcscd ended at once: " + tail(log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  stop();
  return "pcscd did not offer the virtual reader: " + tail(log);
}

void VirtualReaderService::stop() {
  if (daemon_ > 0) {
    ::kill(daemon_, SIGTERM);
    int status = 0;
    ::waitpid(daemon_, &status, 0);
    daemon_ = -1;
  }
  // Comes after the daemon's end, as its log is in there. dir_ is still empty when start() gave up
  // before choosing it.
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

// arguments() runs before the process starts and creates the directory that card.log goes into.
VirtualCard::VirtualCard(const VirtualCardOptions& options, const std::filesystem::path& dir)
    : dir_(dir), process_(IXA_VIRTUAL_NFC_CARD_PATH, arguments(options, dir), dir / "card.log") {}

std::vector<std::string> VirtualCard::arguments(const VirtualCardOptions& options,
                                                const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (dir / name).string();
  };
  std::vector<std::string> args{"--port", std::to_string(VirtualReaderService::instance().cardPort()),
                                "--memory", write("memory.bin", options.memory)};
  // The card reads its options in pairs and requires customer, image and password offset once a
  // device id is given. The name initial_image.bin keeps the starting image apart from image.bin,
  // which takenImage() reads.
  if (options.deviceId >= 0) {
    args.insert(args.end(), {"--device-id", std::to_string(options.deviceId), "--customer",
                             std::to_string(options.customer), "--image",
                             write("initial_image.bin", options.image), "--user-password-offset",
                             std::to_string(options.userPasswordOffset), "--state-dir",
                             dir.string()});
  }
  // 0 is a real value here: the card then leaves at its first page write. A negative number leaves
  // the option out.
  if (options.vanishAfterWrites >= 0) {
    args.insert(args.end(), {"--vanish-after-writes", std::to_string(options.vanishAfterWrites)});
  }
  if (options.corruptOnWrite >= 0) {
    args.insert(args.end(), {"--corrupt-on-write", std::to_string(options.corruptOnWrite)});
  }
  if (options.failPage >= 0) {
    args.insert(args.end(), {"--fail-page", std::to_string(options.failPage), "--fail-sw",
                             options.failStatusWord});
  }
  return args;
}

void VirtualCard::remove() {
  process_.stop();
  SCARDCONTEXT context = 0;
  if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) {
    return;
  }
  SCARD_READERSTATE state{};
  state.szReader = VirtualReaderService::kReaderName;
  // Unaware makes the first call return at once with the present state.
  state.dwCurrentState = SCARD_STATE_UNAWARE;
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (SCardGetStatusChange(context, 100, &state, 1) == SCARD_S_SUCCESS &&
        (state.dwEventState & SCARD_STATE_EMPTY) != 0) {
      break;
    }
    // Handing back the state just seen, without the changed bit, makes the next call wait for a
    // real change, up to 100 ms.
    state.dwCurrentState = state.dwEventState & ~SCARD_STATE_CHANGED;
  }
  SCardReleaseContext(context);
}

// Empty as long as the device has taken nothing in. The card renames a finished temporary file
// into place, so no half-written image is read.
std::vector<std::uint8_t> VirtualCard::takenImage() const {
  std::ifstream in(dir_ / "image.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ixa::pcsc_test
