#pragma once
// Frames as written to a tag: the 16 header bytes, the data, the CRC-16 of the data.
#include <cstdint>
#include <span>
#include <vector>

#include "nfc_management/nfc_general_header.h"

namespace ixa {

struct NfcFrameBuilder final {
  // Configuration frame: header + image + CRC of the image, 16 + payloadLenght bytes. The
  // header's payloadLenght must be image size + 2 (set by SetCFGsize), otherwise the frame
  // written would be cut or overrun: std::invalid_argument.
  static std::vector<std::uint8_t> configurationFrame(const NfcGeneralHeader& header,
                                                      std::span<const std::uint8_t> image);

  // Special-command frame: header + data + CRC of the data. The header's payloadLenght is
  // left as the command table has it, which is not always the data size + 2. Data of the
  // commands that carry a password (102, 105, 114) is logged by length only.
  static std::vector<std::uint8_t> specialCommandFrame(const NfcGeneralHeader& header,
                                                       std::span<const std::uint8_t> data);

  // Whether the data of that command holds a password field.
  static bool carriesPassword(int commandCode) noexcept;
};

}  // namespace ixa
