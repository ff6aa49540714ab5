#pragma once
// The NFC tag access of a desktop computer with a PC/SC NFC reader (pcsc-lite).
//
// A reader monitor follows readers and cards; a worker thread owns the card and runs every PC/SC
// call, so nothing here blocks the event loop. A card in the reader is the tag a session finds.
// Raw reads and writes go to the tag's user memory (see nfc_tag_type.h) with READ BINARY and
// UPDATE BINARY; a status word other than 90 00 is logged with its value and fails the operation.
//
// Beyond the tag access contract:
// - a session waits for a card in any reader; the first reader listed is the one named while no
//   card was found;
// - a card removed after it was found does not fail the session: the reads and writes that follow
//   fail, which the machine reports as such;
// - the session fails (error handler) when its reader is unplugged or the PC/SC service stops;
// - readers plugged in later are picked up; isAvailable() answers whether one is present now.
// Log lines carry the unit tag "pcsc_nfc".
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "nfc/nfc_tag_access.h"
#include "utils/event_loop.h"

namespace ixa {

class PcscNfcTagAccess final : public NfcTagAccess {
 public:
  // Handlers and completions are posted through `post`. Throws PcscError when no PC/SC service
  // answers.
  explicit PcscNfcTagAccess(PostFn post);
  ~PcscNfcTagAccess() override;

  // A PC/SC service answers and at least one reader is connected.
  bool isAvailable() const override;
  // Why the access is not available, for the user ("no NFC reader is connected"); empty when it is.
  std::string unavailableReason() const;
  // The reader in use: the one whose card the session found, otherwise the first reader listed;
  // empty when there is none. Safe from any thread.
  std::string readerName() const;

  void startSession(const std::string& alertText, DiscoveryHandler onDiscovered,
                    ErrorHandler onError) override;
  void stopSession(const NfcStopMessage& message) override;
  void readNfcRaw(std::size_t count, ReadHandler done) override;
  void writeNfcRaw(std::vector<std::uint8_t> frame, WriteHandler done) override;

 private:
  struct Session;
  struct Device;
  struct Threads;

  // Worker thread: the open session takes the first card present.
  void discover();

  PostFn post_;
  std::shared_ptr<Session> session_;  // event-loop side
  mutable std::mutex mutex_;         // guards the three published values below
  bool serviceUp_ = false;
  bool readerPresent_ = false;
  std::string readerName_;
  std::uint64_t lastSession_ = 0;
  std::unique_ptr<Device> device_;  // worker side
  std::unique_ptr<Threads> threads_;
};

}  // namespace ixa
