/*
 * Builds special-command frames and prints bytes as hex. build records the secret positions once
 * and toHex masks by them, so whoever logs a frame need not know where its password lies.
 */
#include "collaudo/special_frame.h"

#include <cstdio>

#include "nfc_management/nfc_frame_builder.h"
#include "nfc_management/nfc_general_header.h"

namespace ixa {
namespace {

std::string hexByte(std::uint8_t b) {
  char out[3];
  std::snprintf(out, sizeof out, "%02X", static_cast<unsigned>(b));
  return out;
}

}  // namespace

SpecialFrame SpecialFrame::build(const NfcGeneralHeader& header, std::span<const std::uint8_t> data,
                                 const std::set<std::size_t>& secretData) {
  SpecialFrame frame{NfcFrameBuilder::specialCommandFrame(header, data), {}};
  if (!secretData.empty()) {
    for (const std::size_t offset : secretData) {
      // Callers count offsets within the data; adding the header size makes them frame offsets, so
      // data byte 2 becomes kSize + 2.
      frame.secretOffsets.insert(NfcGeneralHeader::kSize + offset);
    }
    // The CRC takes the last two bytes, and is masked only when the data holds a secret.
    frame.secretOffsets.insert(frame.bytes.size() - 2);
    frame.secretOffsets.insert(frame.bytes.size() - 1);
  }
  return frame;
}

std::string SpecialFrame::toHex(bool reveal) const {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ' ';
    out += (!reveal && secretOffsets.count(i) != 0) ? "**" : hexByte(bytes[i]);
  }
  return out;
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ' ';
    out += hexByte(bytes[i]);
  }
  return out;
}

}  // namespace ixa
