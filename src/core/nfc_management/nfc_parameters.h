#pragma once
// NfcParameters: what follows the 16-byte header of a received configuration frame.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ixa {

struct NfcParameters {
  // Frame bytes 16 to the end: the configuration image followed by its CRC.
  std::vector<std::uint8_t> payload;

  // Absent when the frame has no byte after the header (16 bytes or fewer).
  static std::optional<NfcParameters> generateFromBuffer(std::span<const std::uint8_t> bytes);

  bool operator==(const NfcParameters&) const = default;
};

}  // namespace ixa
