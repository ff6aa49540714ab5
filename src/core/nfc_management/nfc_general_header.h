#pragma once
// NfcGeneralHeader: the 16-byte header in front of every NFC frame (memory map version 1).
//
//   0 frameType   1 deviceId   2 customerId   3 commandCode   4 frameFlag   5 direction
//   6-7 payloadLenght (bytes after the header)   8 value   9-12 DSQ start address
//   13 zero   14-15 CRC-16 of bytes 0 to 13
// Multi-byte numbers are little-endian.
//
// Guarantees: headerBytes always matches the fields, and bytes 14-15 always hold the CRC of
// bytes 0 to 13: every setter rewrites its bytes and the CRC together. A field value that
// does not fit its bytes is refused with std::out_of_range naming the field (a truncated
// device id would address another device); only SetValue keeps the low 8 bits, as devices
// expect. Log lines carry the unit tag "nfc_map_memory_v1".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace ixa {

class NfcGeneralHeader {
 public:
  static constexpr std::size_t kSize = 16;
  // What a fresh header carries in bytes 8 to 12.
  static constexpr std::uint8_t kFreshValue = 0xD2;
  static constexpr std::uint32_t kFreshDsqStartAddress = 0x0007E000;
  // `direction` of the frames the program writes, and of a device's answers.
  static constexpr int kDirectionRequest = 2;
  static constexpr int kDirectionAccepted = 0xAA;
  static constexpr int kDirectionNotForMe = 0xBB;

  NfcGeneralHeader(std::int64_t frameType, std::int64_t deviceId, std::int64_t customerId,
                   std::int64_t commandCode, std::int64_t frameFlag, std::int64_t direction,
                   std::int64_t payloadLenght);

  int frameType() const noexcept { return frameType_; }
  int deviceId() const noexcept { return deviceId_; }
  int customerId() const noexcept { return customerId_; }
  int commandCode() const noexcept { return commandCode_; }
  int frameFlag() const noexcept { return frameFlag_; }
  int direction() const noexcept { return direction_; }
  int payloadLenght() const noexcept { return payloadLenght_; }
  // Byte 8 and bytes 9-12 as they stand.
  std::uint8_t value() const noexcept { return headerBytes_[8]; }
  std::uint32_t dsqStartAddress() const noexcept;
  // The 16 encoded bytes.
  const std::array<std::uint8_t, kSize>& headerBytes() const noexcept { return headerBytes_; }

  void setDeviceID(std::int64_t id);
  void setCustomerID(std::int64_t id);
  // payloadLenght = end + 3: the image of end + 1 bytes and its 2-byte CRC.
  void SetCFGsize(std::int64_t end);
  // Byte 8 = value AND 0xFF.
  void SetValue(std::int64_t value);
  void SetDSQstartAddress(std::uint32_t address);
  // Recomputes bytes 14-15 from bytes 0 to 13.
  void CRCcalc();

  // The user password of a configuration frame (bytes 38-39, low byte first). Not logged.
  // A frame too short to hold it throws std::out_of_range naming the field and offset.
  static std::uint16_t getPSW(std::span<const std::uint8_t> frame);

  // A header from bytes 0 to 7 of a received frame; bytes 8 to 15 are those of a fresh
  // header, not the received ones. Absent (and logged) for fewer than 16 bytes. The stored
  // CRC is logged next to the computed one, never enforced.
  static std::optional<NfcGeneralHeader> generateFromBuffer(std::span<const std::uint8_t> bytes);

  bool operator==(const NfcGeneralHeader&) const = default;

 private:
  int frameType_ = 0;
  int deviceId_ = 0;
  int customerId_ = 0;
  int commandCode_ = 0;
  int frameFlag_ = 0;
  int direction_ = 0;
  int payloadLenght_ = 0;
  std::array<std::uint8_t, kSize> headerBytes_{};
};

}  // namespace ixa
