#pragma once
// The data of each special command (sent with deviceId 252 after its command header and
// before the CRC-16 of the data). Pure functions: numbers are cut to the bytes the device
// takes, multi-byte numbers low byte first.
#include <cstdint>
#include <string_view>
#include <vector>

namespace ixa {

// Selector byte of command 109.
enum class PwmSelector : std::uint8_t { interstage = 2, bi = 4 };
// Selector byte of command 110: the device numbers its legacy inputs in this order.
enum class LegacyInput : std::uint8_t { IN1 = 0, IN2 = 3, IN3 = 2, IN4 = 1 };

struct NfcSpecialCommandData final {
  // The data bytes an upgrade test step carries after its address and count.
  static constexpr std::uint32_t kUpgradeChunk = 240;

  // 102: serial (2 bytes), global password (2 bytes).
  static std::vector<std::uint8_t> setSerial(std::int64_t serial, std::int64_t globalPsw);
  // 103: value AND 0xFF.
  static std::vector<std::uint8_t> setPreatten(std::int64_t value);
  // 104: the text's UTF-8 bytes and a terminating 0.
  static std::vector<std::uint8_t> setBarcode(std::string_view utf8);
  // 105: password (2 bytes).
  static std::vector<std::uint8_t> setPsw(std::int64_t password);
  // 106: address (4 bytes), the count 240 (4 bytes), 1, then the bytes 0 to 239.
  static std::vector<std::uint8_t> enableUPGRADE(std::uint32_t address);
  // 107: one 0 byte.
  static std::vector<std::uint8_t> getTemp();
  // 109: selector, value (2 bytes).
  static std::vector<std::uint8_t> setPwm(PwmSelector selector, std::int64_t value);
  // 110: selector, value AND 0xFF.
  static std::vector<std::uint8_t> setLegacy(LegacyInput input, std::int64_t value);
  // 111: one 0 byte.
  static std::vector<std::uint8_t> enableCOLLAUDO();
  // 113: value (4 bytes).
  static std::vector<std::uint8_t> setUbMaxAGC(std::int64_t value);
  // 114: serial (2 bytes), global password (2 bytes), the barcode's UTF-8 bytes and a 0.
  static std::vector<std::uint8_t> setSerialAndBarcode(std::int64_t serial, std::int64_t globalPsw,
                                                       std::string_view barcodeUtf8);
};

}  // namespace ixa
