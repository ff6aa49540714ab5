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
//
// Thread guarantees:
// - two threads of its own: the reader monitor's, which only posts each change to the worker, and
//   the worker, which alone touches the card and the worker-side state and posts results through
//   `post`; both start once everything they touch is in place (a failing constructor starts none);
// - the destructor stops and joins the monitor first, then the worker (which drops the tasks not
//   yet begun), and only then lets the state they touch go; both are members that nothing resets,
//   so no callback reaches through a member that teardown clears;
// - after the destructor returns nothing more is posted through `post`, which must stay callable
//   until then; a handler of a session that was stopped or replaced is never called;
// - the tag access calls (start, stop, read, write) belong to the loop `post` runs on;
//   isAvailable(), unavailableReason() and readerName() are safe from any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "nfc/nfc_tag_access.h"
#include "platform/nfc/pcsc_reader_monitor.h"
#include "platform/nfc/serial_worker.h"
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
  // What the user is shown about the readers; guarded by mutex_.
  struct Published {
    bool serviceUp = false;
    bool readerPresent = false;
    std::string readerName;
  };

  // The first picture, taken before any thread starts. Throws PcscError without a service.
  static Published probe();
  // Worker thread: a change the monitor saw.
  void readersChanged(const PcscReaderSnapshot& snapshot);
  // Worker thread: the open session fails with `error`.
  void failSession(const std::string& error);
  // Worker thread: the open session takes the first card present.
  void discover();

  // Declared in the order they may be used by the threads below, which are declared last so that
  // they stop (monitor first, then the worker) before anything they touch goes away.
  const PostFn post_;
  const std::shared_ptr<Session> session_;  // event-loop side
  mutable std::mutex mutex_;
  Published published_;
  std::uint64_t lastSession_ = 0;         // event-loop side
  const std::unique_ptr<Device> device_;  // worker side
  SerialWorker worker_;
  PcscReaderMonitor monitor_;  // feeds the worker
};

}  // namespace ixa
