#pragma once
// The frames the NFC machine writes, built on the command headers it is given (which keep the
// device id and values set here, as every user of a command header does). Shared by the machine
// and the command-line tool.
#include <cstdint>
#include <span>
#include <vector>

#include "nfc_management/nfc_general_header.h"

namespace ixa {

struct NfcFrames final {
  // Device id 252 of every special command.
  static constexpr int kSpecialCommandDeviceId = 252;
  // Value and address of a relay who-is request.
  static constexpr int kWhoIsValue = 48;
  static constexpr std::uint32_t kWhoIsAddress = 0x0007E000;

  // Direct configuration write: writecfgHeader addressed to `deviceId`, the image, its CRC. The
  // header's payloadLenght must be image size + 2, otherwise std::invalid_argument.
  static std::vector<std::uint8_t> configWrite(NfcGeneralHeader& writecfgHeader,
                                               std::int64_t deviceId,
                                               std::span<const std::uint8_t> image);
  // Relay write request: WritecfgZEPDHeader addressed to `deviceId`, value = cfgLength (kept
  // modulo 256), DSQ start address = dsqAddress, then the image and its CRC. Same size rule.
  static std::vector<std::uint8_t> relayWrite(NfcGeneralHeader& writecfgZepdHeader,
                                              std::int64_t deviceId, std::int64_t cfgLength,
                                              std::uint32_t dsqAddress,
                                              std::span<const std::uint8_t> image);
  // Relay who-is request: askIDHeader with value 48 and address 0x0007E000, 16 bytes alone.
  static std::vector<std::uint8_t> whoIs(NfcGeneralHeader& askIDHeader);
  // User password: setPswHeader addressed to 252, password low and high byte, their CRC.
  static std::vector<std::uint8_t> userPassword(NfcGeneralHeader& setPswHeader,
                                                std::uint16_t password);
};

}  // namespace ixa
