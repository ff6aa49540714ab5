// A virtual NFC card for the virtual PC/SC reader of vsmartcard (vpcd): it connects to the
// reader's socket (the card is then in the reader), answers the storage-card commands as an NFC
// Forum Type 2 tag (NTAG216 memory: 4-byte pages, user memory from page 4) and, given a device
// id, plays an amplifier with its own tag: it publishes its configuration frame, takes the frames
// written to it and leaves its answer. Closing the socket takes the card out of the reader.
//
//   virtual_nfc_card --port N --memory FILE [--device-id N --customer N --image FILE
//                    --user-password-offset N --state-dir DIR] [--vanish-after-writes N]
//                    [--fail-page N --fail-sw HHHH] [--corrupt-on-write N]
//
// --memory: the initial user memory (from page 4). --image: the device's configuration image;
// --state-dir receives image.bin whenever the device takes an image or a password in.
// --vanish-after-writes: the card leaves the reader after that many page writes.
// --fail-page/--fail-sw: commands touching that page answer that status word.
// --corrupt-on-write: the device keeps byte N of every image it takes in inverted.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "nfc_management/nfc_general_header.h"
#include "utils/crc16.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPage = 4;
constexpr std::size_t kPages = 231;  // NTAG216
constexpr std::size_t kUserPage = 4;
constexpr std::size_t kLastUserPage = 225;
constexpr std::uint8_t kCtrlAtr = 4;
// The ATR a PC/SC reader reports for an NTAG / MIFARE Ultralight class tag.
const Bytes kAtr = {0x3B, 0x8F, 0x80, 0x01, 0x80, 0x4F, 0x0C, 0xA0, 0x00, 0x00,
                    0x03, 0x06, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x68};
const Bytes kUid = {0x04, 0x5A, 0x11, 0x2B, 0x3C, 0x4D, 0x80};

Bytes slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void save(const std::filesystem::path& path, const Bytes& bytes) {
  const auto temporary = path.string() + ".tmp";
  std::ofstream(temporary, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::filesystem::rename(temporary, path);
}

struct Options {
  int port = 0;
  Bytes memory;
  std::optional<int> deviceId;
  int customer = 0;
  Bytes image;
  std::size_t userPasswordOffset = 0;
  std::string stateDir;
  std::optional<int> vanishAfterWrites;
  std::optional<std::size_t> failPage;
  std::uint16_t failSw = 0;
  std::optional<std::size_t> corruptOnWrite;
};

class Card {
 public:
  explicit Card(Options options) : o_(std::move(options)), mem_(kPages * kPage, 0) {
    std::copy(kUid.begin(), kUid.begin() + 3, mem_.begin());
    std::copy(kUid.begin() + 3, kUid.end(), mem_.begin() + kPage);
    const Bytes cc = {0xE1, 0x10, 0x6D, 0x00};
    std::copy(cc.begin(), cc.end(), mem_.begin() + 3 * kPage);
    const std::size_t room = (kLastUserPage + 1 - kUserPage) * kPage;
    if (o_.memory.size() > room) throw std::runtime_error("memory larger than the tag");
    std::copy(o_.memory.begin(), o_.memory.end(), mem_.begin() + kUserPage * kPage);
  }

  // false: the card leaves the reader.
  bool answer(const Bytes& apdu, Bytes& reply) {
    reply.clear();
    if (apdu.size() < 5 || apdu[0] != 0xFF) return sw(reply, 0x6E00);
    const std::size_t page = static_cast<std::size_t>((apdu[2] << 8) | apdu[3]);
    if (apdu[1] == 0xCA) {
      reply = kUid;
      return sw(reply, 0x9000);
    }
    if (apdu[1] == 0xB0) {
      const std::size_t length = apdu[4] == 0 ? 16 : apdu[4];
      if (page >= kPages) return sw(reply, 0x6A82);
      if (failing(page, (length + kPage - 1) / kPage)) return sw(reply, o_.failSw);
      if (page == kUserPage) onUserRead();
      for (std::size_t i = 0; i < length; ++i) reply.push_back(mem_[(page * kPage + i) % mem_.size()]);
      return sw(reply, 0x9000);
    }
    if (apdu[1] == 0xD6) {
      if (apdu[4] != kPage || apdu.size() != 5 + kPage) return sw(reply, 0x6700);
      if (page < kUserPage || page > kLastUserPage) return sw(reply, 0x6A82);
      if (failing(page, 1)) return sw(reply, o_.failSw);
      if (o_.vanishAfterWrites && writes_ == *o_.vanishAfterWrites) return false;
      ++writes_;
      std::copy(apdu.begin() + 5, apdu.end(), mem_.begin() + page * kPage);
      if (o_.deviceId) onUserWrite(page);
      return sw(reply, 0x9000);
    }
    return sw(reply, 0x6D00);
  }

 private:
  static bool sw(Bytes& reply, std::uint16_t word) {
    reply.push_back(static_cast<std::uint8_t>(word >> 8));
    reply.push_back(static_cast<std::uint8_t>(word & 0xFF));
    return true;
  }
  bool failing(std::size_t page, std::size_t count) const {
    return o_.failPage && *o_.failPage >= page && *o_.failPage < page + count;
  }
  std::uint8_t* user() { return mem_.data() + kUserPage * kPage; }

  // A new session reads the frame again once the answer left before has been read.
  void onUserRead() {
    if (!o_.deviceId) return;
    if (answerRead_) publish();
    if (answerLeft_) {
      answerLeft_ = false;
      answerRead_ = true;
    }
  }

  void publish() {
    answerRead_ = false;
    ixa::NfcGeneralHeader header(1, *o_.deviceId, o_.customer, 100, 1, 0xAA,
                                 static_cast<std::int64_t>(o_.image.size() + 2));
    Bytes frame(16 + o_.image.size() + 2);
    std::copy(header.headerBytes().begin(), header.headerBytes().end(), frame.begin());
    std::copy(o_.image.begin(), o_.image.end(), frame.begin() + 16);
    const std::uint16_t crc = ixa::Crc16Helper::compute(o_.image);
    frame[frame.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[frame.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    std::copy(frame.begin(), frame.end(), user());
  }

  // The device takes a request in once its last page is written.
  void onUserWrite(std::size_t page) {
    const std::uint8_t* frame = user();
    if (frame[0] != 1 || frame[5] != 2) return;
    const std::size_t total = 16 + static_cast<std::size_t>(frame[6] | (frame[7] << 8));
    if (page != kUserPage + (total - 1) / kPage) return;
    const Bytes request(frame, frame + total);
    std::uint8_t direction = 0xAA;
    Bytes answer(request.begin(), request.begin() + 16);
    if (request[3] == 101 && request[1] == *o_.deviceId && total == 16 + o_.image.size() + 2) {
      o_.image.assign(request.begin() + 16, request.begin() + 16 + o_.image.size());
      if (o_.corruptOnWrite) o_.image.at(*o_.corruptOnWrite) ^= 0xFF;
      saveState();
    } else if (request[3] == 105 && request[1] == 252 && total >= 20) {
      o_.image.at(o_.userPasswordOffset) = request[16];
      o_.image.at(o_.userPasswordOffset + 1) = request[17];
      answer[0] = request[16];
      answer[1] = request[17];
      saveState();
    } else {
      direction = 0xBB;
    }
    answer[5] = direction;
    const std::uint16_t crc = ixa::Crc16Helper::compute(std::span(answer).first(14));
    answer[14] = static_cast<std::uint8_t>(crc & 0xFF);
    answer[15] = static_cast<std::uint8_t>(crc >> 8);
    std::copy(answer.begin(), answer.end(), user());
    answerLeft_ = true;
    answerRead_ = false;
  }

  void saveState() {
    if (!o_.stateDir.empty()) save(std::filesystem::path(o_.stateDir) / "image.bin", o_.image);
  }

  Options o_;
  Bytes mem_;
  int writes_ = 0;
  bool answerLeft_ = false;
  bool answerRead_ = false;
};

bool readAll(int fd, std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // Answers go out at once: the reader waits for each before the next command.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    const ssize_t n = ::recv(fd, data, size, 0);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool sendMessage(int fd, const Bytes& bytes) {
  Bytes out{static_cast<std::uint8_t>(bytes.size() >> 8), static_cast<std::uint8_t>(bytes.size())};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return ::send(fd, out.data(), out.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(out.size());
}

int connectToReader(int port) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      return fd;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

Options parse(int argc, char** argv) {
  std::map<std::string, std::string> values;
  for (int i = 1; i + 1 < argc; i += 2) values[argv[i]] = argv[i + 1];
  const auto number = [&](const std::string& key) { return std::stoul(values.at(key), nullptr, 0); };
  Options o;
  o.port = static_cast<int>(number("--port"));
  o.memory = slurp(values.at("--memory"));
  if (values.count("--device-id")) {
    o.deviceId = static_cast<int>(number("--device-id"));
    o.customer = static_cast<int>(number("--customer"));
    o.image = slurp(values.at("--image"));
    o.userPasswordOffset = number("--user-password-offset");
    o.stateDir = values.count("--state-dir") ? values.at("--state-dir") : "";
  }
  if (values.count("--vanish-after-writes")) {
    o.vanishAfterWrites = static_cast<int>(number("--vanish-after-writes"));
  }
  if (values.count("--corrupt-on-write")) o.corruptOnWrite = number("--corrupt-on-write");
  if (values.count("--fail-page")) {
    o.failPage = number("--fail-page");
    o.failSw = static_cast<std::uint16_t>(std::stoul(values.at("--fail-sw"), nullptr, 16));
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = parse(argc, argv);
    Card card(options);
    const int fd = connectToReader(options.port);
    if (fd < 0) {
      std::fprintf(stderr, "virtual_nfc_card: the virtual reader does not answer\n");
      return 2;
    }
    for (;;) {
      std::array<std::uint8_t, 2> head{};
      if (!readAll(fd, head.data(), head.size())) break;
      Bytes message(static_cast<std::size_t>((head[0] << 8) | head[1]));
      if (!readAll(fd, message.data(), message.size())) break;
      if (message.size() == 1) {
        // Power off, power on and reset need no answer; the reader asks for the ATR to see that
        // the card is still there.
        if (message[0] == kCtrlAtr && !sendMessage(fd, kAtr)) break;
        continue;
      }
      Bytes reply;
      if (!card.answer(message, reply)) break;
      if (!sendMessage(fd, reply)) break;
    }
    ::close(fd);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "virtual_nfc_card: %s\n", e.what());
    return 2;
  }
  return 0;
}
