/*
 * Takes a received frame apart by requiring a readable header and then copying what follows it;
 * the parsed header is discarded, so only the payload reaches the caller.
 */
#include "nfc_management/nfc_memory_map.h"

#include "nfc_management/nfc_general_header.h"
#include "utils/debug_console.h"

namespace ixa {

std::optional<NfcMemoryMap> NfcMemoryMap::generateFromBuffer(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kTag = "nfc_map_memory_v1";
  logInfo("NfcMemoryMap.generateFromBuffer GENERAL header", kTag);
  // A frame of exactly 16 bytes passes here and is turned away by the payload step.
  if (!NfcGeneralHeader::generateFromBuffer(bytes)) return std::nullopt;
  logInfo("NfcMemoryMap.generateFromBuffer PARAMS header", kTag);
  auto parameters = NfcParameters::generateFromBuffer(bytes);
  if (!parameters) return std::nullopt;
  logInfo("NfcMemoryMap.generateFromBuffer full NFC MAP", kTag);
  return NfcMemoryMap{std::move(*parameters)};
}

}  // namespace ixa
