/*
 * Computes and logs checksums of NFC frames, using the table walk in the header. calcCrc16 and
 * calcCrc16Secret both return compute's result and differ only in what they log, while checkCrc16
 * logs the two checksums stored in a frame beside freshly computed ones.
 */
#include "utils/crc16.h"

#include <cstdio>
#include <string>

#include "nfc_management/nfc_command_headers.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "crc16";

std::string hex4(std::uint16_t v) {
  char out[8];
  std::snprintf(out, sizeof out, "0x%04X", static_cast<unsigned>(v));
  return out;
}

std::string hex2(std::uint8_t v) {
  char out[6];
  std::snprintf(out, sizeof out, "0x%02X", static_cast<unsigned>(v));
  return out;
}

// Low byte first: bytes 3D BB give 0xBB3D. It reads frame[at + 1] unchecked, so the caller must
// first make sure the frame holds at + 2 bytes.
std::uint16_t storedCrc(std::span<const std::uint8_t> frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | (frame[at + 1] << 8));
}

}  // namespace

std::uint16_t Crc16Helper::calcCrc16(std::span<const std::uint8_t> bytes) {
  const std::uint16_t crc = compute(bytes);
  // front() and back() are undefined on an empty span, so that case gets its own message.
  if (bytes.empty()) {
    logWarning("CRC16 no byte processed", kTag);
  } else {
    logWarning("CRC16 first byte " + hex2(bytes.front()) + " last byte " + hex2(bytes.back()),
               kTag);
  }
  logWarning("CRC16 of " + std::to_string(bytes.size()) + " elements = " + std::to_string(crc) +
                 " (" + hex4(crc) + ")",
             kTag);
  return crc;
}

std::uint16_t Crc16Helper::calcCrc16Secret(std::span<const std::uint8_t> bytes) {
  logWarning("CRC16 of " + std::to_string(bytes.size()) + " elements (protected data)", kTag);
  return compute(bytes);
}

bool Crc16Helper::checkCrc16(std::span<const std::uint8_t> frame) {
  return checkCrc16(frame, static_cast<std::size_t>(writecfgHeader().payloadLenght()));
}

bool Crc16Helper::checkCrc16(std::span<const std::uint8_t> frame, std::size_t payloadLenght) {
  constexpr std::size_t kHeaderCrcAt = 14;
  constexpr std::size_t kImageAt = 16;
  if (frame.size() < kImageAt) {
    logError("HEADER CRC ERROR", kTag);
  } else {
    const std::uint16_t computed = calcCrc16(frame.first(kHeaderCrcAt));
    logInfo("HEADER CRC: stored " + hex4(storedCrc(frame, kHeaderCrcAt)) + " computed " +
                hex4(computed),
            kTag);
  }
  // The image runs from byte 16 to the CRC at P + 14; a payload too short to hold a CRC has
  // none to check.
  const std::size_t cfgCrcAt = payloadLenght + 14;
  // With P = 10 the CRC sits at 24, the frame needs 26 bytes and the image is bytes 16 to 23. P =
  // 2 gives an empty image; a smaller P would make the unsigned cfgCrcAt - kImageAt wrap around.
  if (payloadLenght < 2 || frame.size() < cfgCrcAt + 2) {
    logError("CFG CRC ERROR", kTag);
  } else {
    const std::uint16_t computed = calcCrc16(frame.subspan(kImageAt, cfgCrcAt - kImageAt));
    logInfo("CFG CRC: stored " + hex4(storedCrc(frame, cfgCrcAt)) + " computed " + hex4(computed),
            kTag);
  }
  logError("CRC BYPASS!", kTag);
  return true;
}

}  // namespace ixa
