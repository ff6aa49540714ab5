#pragma once
// The check that ends every write: the configuration read back from the device against the image
// sent, byte for byte, passwords included.
//
// A device may keep some bytes of its own whatever it is sent: its hardware and firmware
// releases, its serial number and the production barcode. Those, and only those, are left out of
// the comparison; deviceOwnedFields() is the one list of them.
//
// Guarantees: a read-back that holds the sent image (the device-owned bytes aside) is verified;
// otherwise every differing field is named once, in image order, by its layout name. Neither the
// names nor the texts carry a byte of either image, so a password that differs is named
// ("pswUser (offset 22)") and never shown.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ixa {

struct cfg_version;

// The layout keys whose bytes the device may keep for itself.
const std::vector<std::string_view>& deviceOwnedFields();

struct WriteVerification {
  std::vector<std::string> fields;  // the differing fields' names, in image order
  std::size_t bytes = 0;            // how many bytes differ

  bool verified() const { return fields.empty(); }
  // The user's text of a failed check: "WRITE NOT VERIFIED: the device holds other values in
  // ..." (the current language).
  std::string text() const;
};

// `readBack` against `sent`, over the layout's image (`version.end` + 1 bytes; what a transfer
// pads beyond is not compared): a read-back shorter differs in every byte it lacks.
WriteVerification verifyWrittenImage(const cfg_version& version, std::span<const std::uint8_t> sent,
                                     std::span<const std::uint8_t> readBack);

// The user's text when the device could not be read back after the write.
std::string unreadWriteText();

}  // namespace ixa
