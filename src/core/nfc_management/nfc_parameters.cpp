/*
 * Copies everything behind the 16-byte header into an owned vector, so the result outlives the
 * frame buffer; 17 bytes give a one-byte payload.
 */
#include "nfc_management/nfc_parameters.h"

#include "nfc_management/nfc_general_header.h"

namespace ixa {

std::optional<NfcParameters> NfcParameters::generateFromBuffer(
    std::span<const std::uint8_t> bytes) {
  if (bytes.size() <= NfcGeneralHeader::kSize) return std::nullopt;
  const auto rest = bytes.subspan(NfcGeneralHeader::kSize);
  return NfcParameters{std::vector<std::uint8_t>(rest.begin(), rest.end())};
}

}  // namespace ixa
