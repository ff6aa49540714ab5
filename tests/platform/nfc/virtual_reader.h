#pragma once
// The real pcsc-lite against vsmartcard's virtual reader (vpcd): a pcscd of the tests' own, with a
// reader configuration that puts the virtual reader on free ports, and virtual cards
// (virtual_nfc_card) that enter the reader when started and leave it when stopped.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ixa::pcsc_test {

class VirtualReaderService {
 public:
  // Started on first use, once for the test program.
  static VirtualReaderService& instance();
  // Stops it when it was started.
  static void shutdown();

  // Empty when pcscd and the virtual reader run; otherwise why they could not be started.
  const std::string& unavailable() const { return unavailable_; }
  int cardPort() const { return port_; }
  // The first reader the virtual reader driver adds.
  static constexpr const char* kReaderName = "Virtual PCD 00 00";
  void stop();

 private:
  VirtualReaderService();
  std::string start();
  static std::unique_ptr<VirtualReaderService>& slot();

  std::filesystem::path dir_;
  pid_t daemon_ = -1;
  int port_ = 0;
  std::string unavailable_;
};

// A started program, stopped (SIGTERM) and reaped when this goes away.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& log);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Whether it still runs.
  bool running();
  void stop();

 private:
  pid_t pid_ = -1;
};

// A card in the virtual reader, holding an amplifier's tag or a plain tag.
struct VirtualCardOptions {
  std::vector<std::uint8_t> memory;  // user memory from page 4
  // An amplifier: its id, customer number, image and where its user password sits in the image.
  int deviceId = -1;
  int customer = 0;
  std::vector<std::uint8_t> image;
  std::size_t userPasswordOffset = 0;
  int vanishAfterWrites = -1;
  int failPage = -1;
  std::string failStatusWord;
  int corruptOnWrite = -1;  // the device keeps this byte of a written image inverted
};

class VirtualCard {
 public:
  // Puts the card in the reader; `dir` receives its files (image.bin once the device took an
  // image or a password in).
  VirtualCard(const VirtualCardOptions& options, const std::filesystem::path& dir);
  VirtualCard(const VirtualCard&) = delete;
  VirtualCard& operator=(const VirtualCard&) = delete;
  // Takes it out, and waits until the reader has seen it go (the virtual reader notices a card
  // that went only when it next looks).
  ~VirtualCard() { remove(); }
  void remove();
  bool inReader() { return process_.running(); }
  // The device's image after it took a write in; empty when it took none.
  std::vector<std::uint8_t> takenImage() const;

 private:
  static std::vector<std::string> arguments(const VirtualCardOptions& options,
                                            const std::filesystem::path& dir);
  std::filesystem::path dir_;
  ChildProcess process_;
};

}  // namespace ixa::pcsc_test
