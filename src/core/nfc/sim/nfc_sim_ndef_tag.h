#pragma once
// A simulated plain NDEF tag (a sticker, a card): it carries an NDEF message, or nothing when
// blank, and has no exchange memory for raw frames.
#include <optional>
#include <string>

#include "nfc/sim/nfc_sim_peer.h"

namespace ixa {

class SimulatedNdefTag final : public NfcSimPeer {
 public:
  explicit SimulatedNdefTag(std::optional<NfcNdefMessage> message) : message_(std::move(message)) {}

  // One well-known text record: status byte (the language code's length), language code, text.
  static SimulatedNdefTag text(const std::string& text, const std::string& language = "en");
  // A tag without an NDEF message.
  static SimulatedNdefTag blank() { return SimulatedNdefTag(std::nullopt); }

  NfcTag tag() const override;
  std::vector<std::uint8_t> read(std::size_t) override { return {}; }
  bool write(std::span<const std::uint8_t>) override { return false; }

 private:
  std::optional<NfcNdefMessage> message_;
};

}  // namespace ixa
