/*
 * Keeps the 16-byte command header in its wire form next to the decoded fields. The constructor
 * and the setters follow one path: check or mask the value, write its bytes, then let CRCcalc()
 * refresh bytes 14-15, so the array is ready to send after each call. generateFromBuffer() goes
 * the other way, from received bytes to a header.
 */
#include "nfc_management/nfc_general_header.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "utils/crc16.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "nfc_map_memory_v1";

// The value if it fits `bits` bits unsigned; otherwise an error naming the field.
int checkedField(std::int64_t value, int bits, const char* field, const char* where) {
  // For 8 bits max is 255, for 16 bits 65535. The range is tested on the 64-bit value, before the
  // narrowing cast could hide an excess.
  const std::int64_t max = (std::int64_t{1} << bits) - 1;
  if (value < 0 || value > max) {
    throw std::out_of_range(std::string("NfcGeneralHeader.") + field + ": " +
                            std::to_string(value) + " does not fit " + where + " (0.." +
                            std::to_string(max) + ")");
  }
  return static_cast<int>(value);
}

}  // namespace

NfcGeneralHeader::NfcGeneralHeader(std::int64_t frameType, std::int64_t deviceId,
                                   std::int64_t customerId, std::int64_t commandCode,
                                   std::int64_t frameFlag, std::int64_t direction,
                                   std::int64_t payloadLenght)
    : frameType_(checkedField(frameType, 8, "frameType", "byte 0")),
      deviceId_(checkedField(deviceId, 8, "deviceId", "byte 1")),
      customerId_(checkedField(customerId, 8, "customerId", "byte 2")),
      commandCode_(checkedField(commandCode, 8, "commandCode", "byte 3")),
      frameFlag_(checkedField(frameFlag, 8, "frameFlag", "byte 4")),
      direction_(checkedField(direction, 8, "direction", "byte 5")),
      payloadLenght_(checkedField(payloadLenght, 16, "payloadLenght", "bytes 6-7")) {
  // Wider numbers are stored low byte first: payloadLenght 0x0102 becomes 0x02, 0x01. The last two
  // zeros hold the place of the CRC, which needs the other 14 bytes first.
  headerBytes_ = {
      static_cast<std::uint8_t>(frameType_),
      static_cast<std::uint8_t>(deviceId_),
      static_cast<std::uint8_t>(customerId_),
      static_cast<std::uint8_t>(commandCode_),
      static_cast<std::uint8_t>(frameFlag_),
      static_cast<std::uint8_t>(direction_),
      static_cast<std::uint8_t>(payloadLenght_ & 0xFF),
      static_cast<std::uint8_t>(payloadLenght_ >> 8),
      kFreshValue,
      static_cast<std::uint8_t>(kFreshDsqStartAddress & 0xFF),
      static_cast<std::uint8_t>((kFreshDsqStartAddress >> 8) & 0xFF),
      static_cast<std::uint8_t>((kFreshDsqStartAddress >> 16) & 0xFF),
      static_cast<std::uint8_t>(kFreshDsqStartAddress >> 24),
      0,
      0,
      0,
  };
  CRCcalc();
}

std::uint32_t NfcGeneralHeader::dsqStartAddress() const noexcept {
  // Each byte is widened before the shift so that the top one does not land in the sign bit of an
  // int.
  return static_cast<std::uint32_t>(headerBytes_[9]) |
         (static_cast<std::uint32_t>(headerBytes_[10]) << 8) |
         (static_cast<std::uint32_t>(headerBytes_[11]) << 16) |
         (static_cast<std::uint32_t>(headerBytes_[12]) << 24);
}

void NfcGeneralHeader::setDeviceID(std::int64_t id) {
  // Throws before anything is assigned, so a refused id leaves field, bytes and CRC unchanged.
  deviceId_ = checkedField(id, 8, "deviceId", "byte 1");
  headerBytes_[1] = static_cast<std::uint8_t>(deviceId_);
  CRCcalc();
}

void NfcGeneralHeader::setCustomerID(std::int64_t id) {
  customerId_ = checkedField(id, 8, "customerId", "byte 2");
  headerBytes_[2] = static_cast<std::uint8_t>(customerId_);
  CRCcalc();
}

void NfcGeneralHeader::SetCFGsize(std::int64_t end) {
  if (end < 0 || end > 0xFFFF - 3) {
    throw std::out_of_range("NfcGeneralHeader.SetCFGsize: end " + std::to_string(end) +
                            " gives a payloadLenght that does not fit bytes 6-7");
  }
  // end is the index of the last image byte: end + 1 image bytes plus 2 for their CRC. For end 99
  // this gives 102, stored as 0x66, 0x00.
  payloadLenght_ = static_cast<int>(end + 3);
  headerBytes_[6] = static_cast<std::uint8_t>(payloadLenght_ & 0xFF);
  headerBytes_[7] = static_cast<std::uint8_t>(payloadLenght_ >> 8);
  logInfo("new payload lenght is " + std::to_string(end) + "+2+1", kTag);
  CRCcalc();
}

void NfcGeneralHeader::SetValue(std::int64_t value) {
  // Only the low eight bits are kept: 300 is stored as 44, while the log shows 300.
  headerBytes_[8] = static_cast<std::uint8_t>(value & 0xFF);
  logInfo("buff[8] =  " + std::to_string(value), kTag);
  CRCcalc();
}

void NfcGeneralHeader::SetDSQstartAddress(std::uint32_t address) {
  for (std::size_t i = 0; i < 4; ++i) {
    headerBytes_[9 + i] = static_cast<std::uint8_t>((address >> (8 * i)) & 0xFF);
  }
  logInfo("dsq start address will be " + std::to_string(address), kTag);
  CRCcalc();
}

void NfcGeneralHeader::CRCcalc() {
  // Covers bytes 0-13 and not the CRC itself, so it must run after the last change to them.
  const std::uint16_t crc = Crc16Helper::calcCrc16(std::span(headerBytes_).first(14));
  headerBytes_[14] = static_cast<std::uint8_t>(crc & 0xFF);
  headerBytes_[15] = static_cast<std::uint8_t>(crc >> 8);
}

std::uint16_t NfcGeneralHeader::getPSW(std::span<const std::uint8_t> frame) {
  constexpr std::size_t kPswAt = 38;
  if (frame.size() < kPswAt + 2) {
    throw std::out_of_range(
        "NfcGeneralHeader.getPSW: user password (bytes 38-39) is beyond the "
        "end of a frame of " +
        std::to_string(frame.size()) + " bytes");
  }
  // Low byte first: 0x34, 0x12 gives 4660. The offset counts from the start of the frame, header
  // included.
  return static_cast<std::uint16_t>(frame[kPswAt] + 256 * frame[kPswAt + 1]);
}

std::optional<NfcGeneralHeader> NfcGeneralHeader::generateFromBuffer(
    std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) {
    logError("Buffer Lenght is not ok", kTag);
    return std::nullopt;
  }
  const std::uint16_t computed = Crc16Helper::calcCrc16(bytes.first(14));
  const unsigned stored = bytes[14] | (bytes[15] << 8);
  char line[48];
  std::snprintf(line, sizeof line, "header CRC computed 0x%04X stored 0x%04X",
                static_cast<unsigned>(computed), stored);
  logInfo(line, kTag);
  // Bytes 8-13 are not taken over: the result has the fresh values there and a newly computed CRC.
  // The stored CRC is only logged and does not affect the result.
  return NfcGeneralHeader(bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5],
                          bytes[6] | (bytes[7] << 8));
}

}  // namespace ixa
