/*
 * Stands in where there is no reader: starting a session throws, stopping does nothing, and raw
 * transfers report failure.
 */
#include "nfc/nfc_unavailable_tag_access.h"

#include <utility>

namespace ixa {

NfcUnavailableTagAccess::NfcUnavailableTagAccess(PostFn post) : post_(std::move(post)) {}

void NfcUnavailableTagAccess::startSession(const std::string&, DiscoveryHandler, ErrorHandler) {
  throw NfcSessionError("NFC is not available on this computer");
}

void NfcUnavailableTagAccess::stopSession(const NfcStopMessage&) {}

void NfcUnavailableTagAccess::readNfcRaw(std::size_t, ReadHandler done) {
  // Posted rather than called here, because completions must not run inside the request itself.
  post_([done = std::move(done)] { done({}); });
}

void NfcUnavailableTagAccess::writeNfcRaw(std::vector<std::uint8_t>, WriteHandler done) {
  post_([done = std::move(done)] { done(false); });
}

}  // namespace ixa
