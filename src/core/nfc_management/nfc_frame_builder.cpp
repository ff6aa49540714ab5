/*
 * Joins a header, its data and the data's CRC-16 into one frame through assemble(). The header
 * bytes are copied as they stand, so callers must have set its fields beforehand; only
 * configuration frames have their length checked.
 */
#include "nfc_management/nfc_frame_builder.h"

#include <stdexcept>
#include <string>

#include "utils/crc16.h"

namespace ixa {
namespace {

std::vector<std::uint8_t> assemble(const NfcGeneralHeader& header,
                                   std::span<const std::uint8_t> data, std::uint16_t crc) {
  std::vector<std::uint8_t> frame;
  frame.reserve(NfcGeneralHeader::kSize + data.size() + 2);
  frame.insert(frame.end(), header.headerBytes().begin(), header.headerBytes().end());
  frame.insert(frame.end(), data.begin(), data.end());
  // The CRC goes low byte first: 0x1234 is stored as 0x34, 0x12.
  frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

}  // namespace

std::vector<std::uint8_t> NfcFrameBuilder::configurationFrame(const NfcGeneralHeader& header,
                                                              std::span<const std::uint8_t> image) {
  // A 100-byte image needs payloadLenght 102, which SetCFGsize(99) gives, and the frame comes to
  // 118 bytes.
  if (image.size() + 2 != static_cast<std::size_t>(header.payloadLenght())) {
    throw std::invalid_argument("NfcFrameBuilder.configurationFrame: an image of " +
                                std::to_string(image.size()) +
                                " bytes does not match payloadLenght " +
                                std::to_string(header.payloadLenght()) + " (image + 2)");
  }
  return assemble(header, image, Crc16Helper::calcCrc16(image));
}

std::vector<std::uint8_t> NfcFrameBuilder::specialCommandFrame(const NfcGeneralHeader& header,
                                                               std::span<const std::uint8_t> data) {
  const std::uint16_t crc = carriesPassword(header.commandCode())
                                ? Crc16Helper::calcCrc16Secret(data)
                                : Crc16Helper::calcCrc16(data);
  return assemble(header, data, crc);
}

bool NfcFrameBuilder::carriesPassword(int commandCode) noexcept {
  // A further command whose data holds a password must be listed here, as this choice decides
  // which CRC routine specialCommandFrame() uses.
  return commandCode == 102 || commandCode == 105 || commandCode == 114;
}

}  // namespace ixa
