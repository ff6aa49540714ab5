#pragma once
// What the simulated reader meets in its field: a device's own tag, the relay accessory or a
// plain NDEF tag. Each keeps its exchange memory and answers the reader's raw reads and writes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "nfc/nfc_tag_access.h"

namespace ixa {

class NfcSimPeer {
 public:
  virtual ~NfcSimPeer() = default;

  // What a session hands over when it finds this tag.
  virtual NfcTag tag() const = 0;
  // A session found the tag (the user brought the reader to it).
  virtual void onDiscovered() {}
  // The first `count` bytes of the exchange memory (fewer when it holds fewer).
  virtual std::vector<std::uint8_t> read(std::size_t count) = 0;
  // Takes a frame into the exchange memory; false when the tag refuses it.
  virtual bool write(std::span<const std::uint8_t> frame) = 0;
};

}  // namespace ixa
