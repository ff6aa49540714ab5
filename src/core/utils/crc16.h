#pragma once
// CRC-16/ARC of NFC frames: polynomial 0x8005 bit-reflected (0xA001), initial value 0,
// no final XOR; check value 0xBB3D for the ASCII digits "123456789". Frames store it low
// byte first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ixa {

// The CRC of each 4-bit value: the table is walked twice per byte, low nibble first.
inline constexpr std::array<std::uint16_t, 16> crc16Table = {
    0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
    0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400,
};

// Guarantees: never reads outside the bytes it is given, never throws, and logs (unit tag
// "crc16") without ever showing a password: data that holds one goes through
// calcCrc16Secret, which logs its length only.
class Crc16Helper final {
 public:
  // The CRC alone, without logging.
  static constexpr std::uint16_t compute(std::span<const std::uint8_t> bytes) noexcept {
    std::uint16_t crc = 0;
    for (const std::uint8_t b : bytes) {
      crc = step(crc, b & 0x0F);
      crc = step(crc, b >> 4);
    }
    return crc;
  }

  // The CRC; logs warnings with the first and last byte processed, the element count and
  // the result in decimal and hexadecimal.
  static std::uint16_t calcCrc16(std::span<const std::uint8_t> bytes);

  // As calcCrc16 for data holding password fields: the log shows the element count only,
  // since the bytes (and, for two bytes, the CRC itself) would give the password away.
  static std::uint16_t calcCrc16Secret(std::span<const std::uint8_t> bytes);

  // Logs the header CRC and the configuration CRC of a received frame next to the computed
  // ones, P being the `payloadLenght` of writecfgHeader, then "CRC BYPASS!". Always true:
  // a received frame is never refused for its CRC.
  static bool checkCrc16(std::span<const std::uint8_t> frame);
  // The same with P given, so it can be checked without the process-wide headers.
  static bool checkCrc16(std::span<const std::uint8_t> frame, std::size_t payloadLenght);

 private:
  static constexpr std::uint16_t step(std::uint16_t crc, unsigned nibble) noexcept {
    return static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ crc16Table[crc & 0x0F] ^
                                      crc16Table[nibble & 0x0F]);
  }
};

}  // namespace ixa
