// dsptool header NAME [--flavour F] [--device ID] [--size END] [--value V] [--address HEX]:
// the 16 bytes of a command header after the given changes, applied in this order:
// setDeviceID, SetCFGsize, SetValue, SetDSQstartAddress. Bytes in upper-case hex, one space
// between them.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "command_registry.h"
#include "nfc_management/nfc_command_headers.h"

namespace {

// A whole number in [min, max] written in the given base; anything else names the option.
std::int64_t parseNumber(const std::string& option, const std::string& text, int base,
                         std::int64_t min, std::int64_t max) {
  std::string digits = text;
  if (base == 16 && (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0)) {
    digits = digits.substr(2);
  }
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
  if (digits.empty() || ec != std::errc() || ptr != end) {
    throw dsptool::ToolError(option + " needs a " + (base == 16 ? "hexadecimal" : "whole") +
                             " number, got \"" + text + "\"");
  }
  if (value < min || value > max) {
    throw dsptool::ToolError(option + " " + text + " is out of range (" + std::to_string(min) +
                             ".." + std::to_string(max) + ")");
  }
  return value;
}

std::string knownNames() {
  std::string all;
  for (const std::string_view name : ixa::NfcCommandHeaders::names()) {
    all += all.empty() ? "" : ", ";
    all += name;
  }
  return all;
}

int runHeader(const dsptool::Args& args) {
  const std::string& name = args.at(0, "NAME");
  const auto& names = ixa::NfcCommandHeaders::names();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    throw dsptool::ToolError("unknown header " + name + " (" + knownNames() + ")");
  }
  // Every argument is checked before the headers are built.
  const auto option = [&](const char* key, int base, std::int64_t min, std::int64_t max) {
    const auto text = args.option(key);
    return text ? std::optional(parseNumber(key, *text, base, min, max)) : std::nullopt;
  };
  const auto deviceId = option("--device", 10, 0, 255);
  const auto end = option("--size", 10, 0, 0xFFFF - 3);
  // The header keeps one byte of the value.
  const auto value = option("--value", 10, 0, 255);
  const auto address = option("--address", 16, 0, 0xFFFFFFFF);
  dsptool::selectFlavourOption(args);

  ixa::NfcGeneralHeader& header = *ixa::findNfcCommandHeader(name);
  if (deviceId) header.setDeviceID(*deviceId);
  if (end) header.SetCFGsize(*end);
  if (value) header.SetValue(*value);
  if (address) header.SetDSQstartAddress(static_cast<std::uint32_t>(*address));

  std::string line;
  for (const std::uint8_t b : header.headerBytes()) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
    line += line.empty() ? "" : " ";
    line += hex;
  }
  std::cout << line << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND(
    "header", {.usage = "NAME [--flavour F] [--device ID] [--size END] [--value V] [--address HEX]",
               .valueOptions = {"--flavour", "--device", "--size", "--value", "--address"},
               .run = runHeader});
