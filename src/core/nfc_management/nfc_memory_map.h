#pragma once
// NfcMemoryMap: a received configuration frame (memory map version 1) taken apart.
#include <cstdint>
#include <optional>
#include <span>

#include "nfc_management/nfc_parameters.h"

namespace ixa {

struct NfcMemoryMap {
  NfcParameters parameters;

  // The header is parsed (and accepted whatever it holds), then the payload. Absent as soon
  // as either is absent, i.e. for fewer than 17 bytes. Logs under "nfc_map_memory_v1".
  static std::optional<NfcMemoryMap> generateFromBuffer(std::span<const std::uint8_t> bytes);
};

}  // namespace ixa
