/*
 * Builds the bytes that special commands carry; each function fills a fresh vector and returns it,
 * with no shared state. Multi-byte numbers go through one little-endian writer, texts through one
 * that ends them with a zero. Values are cut to size, not range-checked.
 */
#include "nfc_management/nfc_special_command_data.h"

namespace ixa {
namespace {

// The shift brings byte i down and the mask drops the rest: 0x1234 in 2 bytes gives 34 12, and a
// negative value gives the low bytes of its two's complement. `bytes` must not exceed 8, as
// shifting a 64-bit value by 64 is undefined.
void appendLittleEndian(std::vector<std::uint8_t>& out, std::int64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void appendText(std::vector<std::uint8_t>& out, std::string_view utf8) {
  out.insert(out.end(), utf8.begin(), utf8.end());
  out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> NfcSpecialCommandData::setSerial(std::int64_t serial,
                                                           std::int64_t globalPsw) {
  std::vector<std::uint8_t> out;
  appendLittleEndian(out, serial, 2);
  appendLittleEndian(out, globalPsw, 2);
  return out;
}

std::vector<std::uint8_t> NfcSpecialCommandData::setPreatten(std::int64_t value) {
  return {static_cast<std::uint8_t>(value & 0xFF)};
}

std::vector<std::uint8_t> NfcSpecialCommandData::setBarcode(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  appendText(out, utf8);
  return out;
}

std::vector<std::uint8_t> NfcSpecialCommandData::setPsw(std::int64_t password) {
  std::vector<std::uint8_t> out;
  appendLittleEndian(out, password, 2);
  return out;
}

std::vector<std::uint8_t> NfcSpecialCommandData::enableUPGRADE(std::uint32_t address) {
  std::vector<std::uint8_t> out;
  // The 9 is 4 address bytes, 4 count bytes and the single 1 ahead of the chunk.
  out.reserve(9 + kUpgradeChunk);
  appendLittleEndian(out, address, 4);
  appendLittleEndian(out, kUpgradeChunk, 4);
  out.push_back(1);
  for (std::uint32_t i = 0; i < kUpgradeChunk; ++i) out.push_back(static_cast<std::uint8_t>(i));
  return out;
}

std::vector<std::uint8_t> NfcSpecialCommandData::getTemp() { return {0}; }

std::vector<std::uint8_t> NfcSpecialCommandData::setPwm(PwmSelector selector, std::int64_t value) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(selector)};
  appendLittleEndian(out, value, 2);
  return out;
}

std::vector<std::uint8_t> NfcSpecialCommandData::setLegacy(LegacyInput input, std::int64_t value) {
  return {static_cast<std::uint8_t>(input), static_cast<std::uint8_t>(value & 0xFF)};
}

std::vector<std::uint8_t> NfcSpecialCommandData::enableCOLLAUDO() { return {0}; }

std::vector<std::uint8_t> NfcSpecialCommandData::setUbMaxAGC(std::int64_t value) {
  std::vector<std::uint8_t> out;
  appendLittleEndian(out, value, 4);
  return out;
}

std::vector<std::uint8_t> NfcSpecialCommandData::setSerialAndBarcode(std::int64_t serial,
                                                                     std::int64_t globalPsw,
                                                                     std::string_view barcodeUtf8) {
  // The text starts at offset 4, right behind the two 2-byte numbers.
  std::vector<std::uint8_t> out = setSerial(serial, globalPsw);
  appendText(out, barcodeUtf8);
  return out;
}

}  // namespace ixa
