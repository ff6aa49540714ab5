/*
 * Builds a well-known text record for a simulated tag and reports the stored message, or its
 * absence, in the tag description.
 */
#include "nfc/sim/nfc_sim_ndef_tag.h"

namespace ixa {

SimulatedNdefTag SimulatedNdefTag::text(const std::string& text, const std::string& language) {
  NfcNdefRecord record;
  record.tnf = 1;
  record.type = {'T'};
  // Bit 7 stays clear, which marks UTF-8 text; "en" gives 0x02.
  record.payload.push_back(static_cast<std::uint8_t>(language.size() & 0x3F));
  record.payload.insert(record.payload.end(), language.begin(), language.end());
  record.payload.insert(record.payload.end(), text.begin(), text.end());
  return SimulatedNdefTag(NfcNdefMessage{{record}});
}

NfcTag SimulatedNdefTag::tag() const {
  return {message_ ? "simulated NDEF tag, ISO 14443" : "simulated blank tag, ISO 14443", message_};
}

}  // namespace ixa
