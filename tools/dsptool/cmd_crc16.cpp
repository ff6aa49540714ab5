// dsptool crc16 HEX: the CRC-16/ARC of the bytes given in hexadecimal (e.g. 313233343536373839),
// printed as 4 upper-case hex digits (BB3D), the value as a number, not in frame byte order.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command_registry.h"
#include "utils/crc16.h"

namespace {

// Gives 0 to 15, or -1 for any other character, so a caller can tell a bad digit by its sign.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Empty text has an even length and gives an empty vector, not an error.
std::vector<std::uint8_t> parseHexBytes(const std::string& text) {
  if (text.size() % 2 != 0) {
    throw dsptool::ToolError("HEX must have an even number of hexadecimal digits, got " +
                             std::to_string(text.size()));
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = hexDigit(text[i]);
    const int lo = hexDigit(text[i + 1]);
    // The position counts from 0 and names the first bad digit of the pair: "3G" reports 1, "GG"
    // reports 0.
    if (hi < 0 || lo < 0) {
      throw dsptool::ToolError("HEX has a character that is not a hexadecimal digit at position " +
                               std::to_string(hi < 0 ? i : i + 1));
    }
    // The first digit is the high half: "B3" gives 11 * 16 + 3 = 179.
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return bytes;
}

int runCrc16(const dsptool::Args& args) {
  const std::vector<std::uint8_t> bytes = parseHexBytes(args.at(0, "HEX"));
  const std::uint16_t crc = ixa::Crc16Helper::calcCrc16(bytes);
  // Four digits and the terminator need 5 of the 8 bytes; %04X keeps leading zeros, so 0xA3 prints
  // as 00A3.
  char out[8];
  std::snprintf(out, sizeof out, "%04X", static_cast<unsigned>(crc));
  std::cout << out << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("crc16", {.usage = "HEX", .valueOptions = {}, .run = runCrc16});
