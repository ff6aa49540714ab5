/*
 * Builds the byte strings of three storage-card commands and takes apart the answers to them. The
 * builders send nothing: their vector goes to the card through a separate transmit, and the raw
 * answer comes back to parse(). An answer with a status word other than 90 00 still parses;
 * StatusWordError is there for callers that want to raise it.
 */
#include "platform/nfc/pcsc_apdu.h"

#include <algorithm>
#include <cstdio>

namespace ixa {
namespace {

constexpr std::uint8_t kClass = 0xFF;
constexpr std::uint8_t kGetData = 0xCA;
constexpr std::uint8_t kReadBinary = 0xB0;
constexpr std::uint8_t kUpdateBinary = 0xD6;

// High byte first: 0x6A82 becomes "6A 82", five characters and the NUL in a buffer of eight.
std::string swText(std::uint16_t sw) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X %02X", static_cast<unsigned>(sw >> 8),
                static_cast<unsigned>(sw & 0xFF));
  return text;
}

}  // namespace

std::string ApduResponse::statusText() const { return swText(statusWord); }

ApduResponse ApduResponse::parse(std::span<const std::uint8_t> raw) {
  if (raw.size() < 2) {
    throw std::invalid_argument("answer of " + std::to_string(raw.size()) +
                                " bytes has no status word");
  }
  ApduResponse response;
  // The last two bytes are the status word, so a two-byte answer leaves data empty.
  response.data.assign(raw.begin(), raw.end() - 2);
  response.statusWord = static_cast<std::uint16_t>((raw[raw.size() - 2] << 8) | raw.back());
  return response;
}

StatusWordError::StatusWordError(const std::string& command, std::uint16_t sw)
    : std::runtime_error(command + " answered status word " + swText(sw) + " instead of 90 00"),
      statusWord(sw) {}

std::vector<std::uint8_t> StorageCardCommands::getUid() { return {kClass, kGetData, 0, 0, 0}; }

std::vector<std::uint8_t> StorageCardCommands::readBinary(std::uint16_t page, std::uint8_t length) {
  return {kClass, kReadBinary, static_cast<std::uint8_t>(page >> 8),
          static_cast<std::uint8_t>(page & 0xFF), length};
}

std::vector<std::uint8_t> StorageCardCommands::updateBinary(std::uint16_t page,
                                                            std::span<const std::uint8_t> data) {
  // The length travels in the single byte apdu[4], which cannot express more than 255.
  if (data.empty() || data.size() > 0xFF) {
    throw std::invalid_argument("UPDATE BINARY takes 1 to 255 bytes, not " +
                                std::to_string(data.size()));
  }
  // Five header bytes precede the data: four bytes for page 4 become FF D6 00 04 04 and then the
  // data, nine bytes in all.
  std::vector<std::uint8_t> apdu(5 + data.size());
  apdu[0] = kClass;
  apdu[1] = kUpdateBinary;
  apdu[2] = static_cast<std::uint8_t>(page >> 8);
  apdu[3] = static_cast<std::uint8_t>(page & 0xFF);
  apdu[4] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), apdu.begin() + 5);
  return apdu;
}

}  // namespace ixa
