#pragma once
// The tag the desktop NFC reader talks to: an NFC Forum Type 2 tag (NXP NTAG213/215/216 and
// compatible), reached through a PC/SC reader's storage-card commands. All figures about the tag's
// memory live here.
//
// Memory: 4-byte pages. Pages 0 to 2 hold the serial number and lock bytes, page 3 the capability
// container (magic byte 0xE1, version, data-area size / 8, access). User memory starts at page 4:
// the device's exchange memory and, on a plain tag, the NDEF TLV area both begin there.
#include <cstddef>
#include <cstdint>

namespace ixa::nfc_tag_type {

// Bytes in one page, and in one UPDATE BINARY (a Type 2 WRITE takes one page).
inline constexpr std::size_t kPageSize = 4;
// Bytes one READ BINARY returns (a Type 2 READ answers four pages).
inline constexpr std::size_t kReadBlockSize = 16;
// Page of the capability container and first page of user memory.
inline constexpr std::uint16_t kCapabilityPage = 3;
inline constexpr std::uint16_t kUserMemoryPage = 4;
// Highest page an address in the commands can name (P1 = 0, P2 = page).
inline constexpr std::uint16_t kLastAddressablePage = 0xFF;
// Capability container: magic byte of an NDEF-formatted tag, and data-area size unit.
inline constexpr std::uint8_t kCapabilityMagic = 0xE1;
inline constexpr std::size_t kCapabilitySizeUnit = 8;
// The largest exchange memory the commands reach: user memory up to the last addressable page.
inline constexpr std::size_t kMaxUserBytes =
    (kLastAddressablePage + 1 - kUserMemoryPage) * kPageSize;

// Name of the technology, for the log and the tag's description.
inline constexpr const char* kTechnology = "ISO 14443-3 A, NFC Forum Type 2";

}  // namespace ixa::nfc_tag_type
