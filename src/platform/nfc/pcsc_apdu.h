#pragma once
// The PC/SC storage-card commands the NFC reader uses (PC/SC part 3: the reader turns them into
// the tag's own commands) and their answers with the status word.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace ixa {

struct ApduResponse {
  std::vector<std::uint8_t> data;
  std::uint16_t statusWord = 0;

  static constexpr std::uint16_t kSuccess = 0x9000;
  bool ok() const noexcept { return statusWord == kSuccess; }
  // "90 00", "6A 82", ...
  std::string statusText() const;
  // Splits a raw answer into data and status word; std::invalid_argument under 2 bytes.
  static ApduResponse parse(std::span<const std::uint8_t> raw);
};

// An answer whose status word is not 90 00.
struct StatusWordError : std::runtime_error {
  StatusWordError(const std::string& command, std::uint16_t statusWord);
  std::uint16_t statusWord;
};

struct StorageCardCommands final {
  // GET DATA, serial number of the card: FF CA 00 00 00.
  static std::vector<std::uint8_t> getUid();
  // READ BINARY FF B0 P1 P2 Le: `length` bytes from page `page` (P1 P2 = page, high byte first).
  static std::vector<std::uint8_t> readBinary(std::uint16_t page, std::uint8_t length);
  // UPDATE BINARY FF D6 P1 P2 Lc data: `data` written from page `page`.
  static std::vector<std::uint8_t> updateBinary(std::uint16_t page,
                                                std::span<const std::uint8_t> data);
};

}  // namespace ixa
