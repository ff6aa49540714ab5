#pragma once
// The tag access of a computer without NFC reader support: unavailable, no session can start,
// reads give nothing and writes fail.
#include "nfc/nfc_tag_access.h"
#include "utils/event_loop.h"

namespace ixa {

class NfcUnavailableTagAccess final : public NfcTagAccess {
 public:
  // Completions of raw reads and writes are posted through `post`.
  explicit NfcUnavailableTagAccess(PostFn post);

  bool isAvailable() const override { return false; }
  // Throws NfcSessionError.
  void startSession(const std::string& alertText, DiscoveryHandler onDiscovered,
                    ErrorHandler onError) override;
  void stopSession(const NfcStopMessage& message) override;
  void readNfcRaw(std::size_t count, ReadHandler done) override;
  void writeNfcRaw(std::vector<std::uint8_t> frame, WriteHandler done) override;

 private:
  PostFn post_;
};

}  // namespace ixa
