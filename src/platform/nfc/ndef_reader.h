#pragma once
// Reads an NDEF message out of a Type 2 tag's TLV area (the bytes from the first user page on).
// Malformed content gives an NdefFormatError naming the field and its offset; a TLV area without
// an NDEF message gives nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "nfc/nfc_tag_access.h"

namespace ixa {

struct NdefFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct NdefReader final {
  // Where the NDEF message sits in a TLV area.
  struct Location {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  // Walks the TLVs of `area` up to the NDEF TLV. Absent when the area ends (terminator or end of
  // bytes) before one. `needMore` is set when the area is cut short and more bytes may tell.
  static std::optional<Location> findMessage(std::span<const std::uint8_t> area, bool& needMore);
  // The records of an NDEF message (short and long records; chunked records are refused).
  static NfcNdefMessage parseMessage(std::span<const std::uint8_t> message);
};

}  // namespace ixa
