#pragma once
// SpecialFrame: a special-command frame (header + data + CRC-16 of the data) that knows which
// of its bytes give a password away: the password bytes themselves and, when there are any,
// the CRC, from which the few password bytes could be worked back.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace ixa {

class NfcGeneralHeader;

struct SpecialFrame {
  std::vector<std::uint8_t> bytes;
  std::set<std::size_t> secretOffsets;

  // Builds header + data + CRC through NfcFrameBuilder; `secretData` are offsets in `data`.
  static SpecialFrame build(const NfcGeneralHeader& header, std::span<const std::uint8_t> data,
                            const std::set<std::size_t>& secretData = {});

  // Upper-case hex, one space between bytes; secret bytes print as "**" unless revealed.
  std::string toHex(bool reveal = false) const;
};

// Upper-case hex of bytes that hold no secret, one space between bytes.
std::string hexBytes(std::span<const std::uint8_t> bytes);

}  // namespace ixa
