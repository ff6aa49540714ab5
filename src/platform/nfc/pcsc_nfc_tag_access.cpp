/*
 * Carries out NFC sessions by passing work between the event loop and one worker thread. A call on
 * the loop queues a task; the worker finds the card, reads or writes it and posts the outcome
 * back. Reader changes from the monitor enter the same queue, so the card state in Device needs no
 * lock. Session belongs to the loop and Device to the worker, and the session id kept in both lets
 * late messages of an ended session be recognised and dropped. Only the published reader state is
 * read and written from both sides, under mutex_.
 */
#include "platform/nfc/pcsc_nfc_tag_access.h"

#include <optional>
#include <utility>

#include "platform/nfc/ndef_reader.h"
#include "platform/nfc/nfc_tag_type.h"
#include "platform/nfc/pcsc_context.h"
#include "platform/nfc/pcsc_reader_monitor.h"
#include "platform/nfc/pcsc_tag_memory.h"
#include "platform/nfc/serial_worker.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr const char* kTag = "pcsc_nfc";
constexpr const char* kNoService = "no PC/SC service is running (start pcscd)";
constexpr const char* kNoReader = "no NFC reader is connected";

std::string stopText(const NfcStopMessage& message) {
  switch (message.kind) {
    case NfcStopMessage::Kind::Alert:
      return "NFC session ended: " + message.text;
    case NfcStopMessage::Kind::Error:
      return "NFC session failed: " + message.text;
    case NfcStopMessage::Kind::None:
      break;
  }
  return "NFC session ended";
}

}  // namespace

// Event-loop side of the open session.
struct PcscNfcTagAccess::Session {
  std::uint64_t id = 0;  // 0: none open
  // Emptied once called, so a session reports at most one tag.
  DiscoveryHandler onDiscovered;
  ErrorHandler onError;
};

// Worker side: touched only on the worker thread.
struct PcscNfcTagAccess::Device {
  std::optional<PcscContext> context;
  PcscReaderSnapshot readers;
  std::uint64_t session = 0;  // open session, 0: none
  bool found = false;         // the open session found the tag in `card`
  // Can be empty while found is true: the tag was taken away after discovery, and reads and writes
  // then fail instead of a new discovery starting.
  std::unique_ptr<PcscCard> card;
};

// Uses a context of its own that ends with the call; the worker opens another when it first needs
// a card.
PcscNfcTagAccess::Published PcscNfcTagAccess::probe() {
  const PcscContext context;
  const std::vector<std::string> names = context.readers();
  logInfo(names.empty() ? std::string("PC/SC service found, no NFC reader yet")
                        : "NFC reader: " + names.front(),
          kTag);
  return {true, !names.empty(), names.empty() ? std::string() : names.front()};
}

PcscNfcTagAccess::PcscNfcTagAccess(PostFn post)
    : post_(std::move(post)),
      session_(std::make_shared<Session>()),
      published_(probe()),
      device_(std::make_unique<Device>()),
      monitor_([this](const PcscReaderSnapshot& snapshot) {
        // The snapshot is copied into the task, which may run after the monitor's reference has
        // ended.
        worker_.post([this, snapshot] { readersChanged(snapshot); });
      }) {}

// The members' order does the work: the monitor is joined first (it posts to the worker), then the
// worker (it touches the device, the published values and the session), then the rest.
PcscNfcTagAccess::~PcscNfcTagAccess() = default;

void PcscNfcTagAccess::failSession(const std::string& error) {
  Device& device = *device_;
  // The id is taken before it is cleared, so that the loop can check which session failed.
  const std::uint64_t id = std::exchange(device.session, 0);
  device.found = false;
  device.card.reset();
  // The weak pointer makes a message that outlives the access do nothing, and the id check drops a
  // failure of a session that has since been stopped or replaced.
  post_([weak = std::weak_ptr<Session>(session_), id, error] {
    const auto session = weak.lock();
    if (!session || session->id != id) return;
    session->id = 0;
    // Moved out before the call, so the handler may start a new session without overwriting itself
    // while it runs.
    ErrorHandler onError = std::exchange(session->onError, {});
    session->onDiscovered = {};
    if (onError) onError(error);
  });
}

void PcscNfcTagAccess::readersChanged(const PcscReaderSnapshot& snapshot) {
  Device& device = *device_;
  const PcscReaderSnapshot before = std::exchange(device.readers, snapshot);
  // What the user sees: the reader in use and whether there is one.
  std::string name;
  // A held card decides the name; without one the first reader listed is shown, even if a card
  // lies in another.
  if (device.card) name = device.card->reader();
  if (name.empty() && !snapshot.readers.empty()) name = snapshot.readers.front().name;
  {
    const std::scoped_lock lock(mutex_);
    published_ = {snapshot.serviceUp, !snapshot.readers.empty(), name};
  }
  // Snapshots also arrive when only a card came or went; those are not logged here.
  if (before.readers.size() != snapshot.readers.size() || before.serviceUp != snapshot.serviceUp) {
    logInfo(!snapshot.serviceUp        ? std::string(kNoService)
            : snapshot.readers.empty() ? std::string(kNoReader)
                                       : "NFC reader: " + name,
            kTag);
  }
  if (!snapshot.serviceUp) {
    device.context.reset();
    if (device.session != 0) failSession("the PC/SC service stopped");
    return;
  }
  // With needCard the reader must also hold a card, which tells a removed tag from an unplugged
  // reader.
  const auto present = [&](const std::string& reader, bool needCard) {
    for (const auto& r : snapshot.readers) {
      if (r.name == reader) return !needCard || r.cardPresent;
    }
    return false;
  };
  if (device.card && !present(device.card->reader(), true)) {
    logWarning("the tag left the reader " + device.card->reader(), kTag);
    const bool readerGone = !present(device.card->reader(), false);
    device.card.reset();
    // If only the tag left, the session stays open with found unchanged; only the loss of the
    // reader ends it.
    if (readerGone && device.session != 0) {
      failSession("the NFC reader was unplugged");
      return;
    }
  }
  // Covers a session that holds no card, for instance one still waiting when the last reader goes.
  if (device.session != 0 && snapshot.readers.empty()) {
    failSession("the NFC reader was unplugged");
    return;
  }
  // A card that was just inserted shows up as such a change, so this is where a waiting session
  // gets its tag.
  discover();
}

bool PcscNfcTagAccess::isAvailable() const {
  const std::scoped_lock lock(mutex_);
  return published_.serviceUp && published_.readerPresent;
}

std::string PcscNfcTagAccess::unavailableReason() const {
  const std::scoped_lock lock(mutex_);
  if (!published_.serviceUp) return kNoService;
  if (!published_.readerPresent) return kNoReader;
  return {};
}

std::string PcscNfcTagAccess::readerName() const {
  const std::scoped_lock lock(mutex_);
  return published_.readerName;
}

void PcscNfcTagAccess::startSession(const std::string& alertText, DiscoveryHandler onDiscovered,
                                    ErrorHandler onError) {
  // Checked before anything changes, so a refused start leaves an earlier session as it was.
  if (const std::string reason = unavailableReason(); !reason.empty()) {
    throw NfcSessionError(reason);
  }
  // Ids start at 1, which keeps 0 free for "none open". A session still open is replaced, and
  // messages carrying its id no longer match.
  const std::uint64_t id = ++lastSession_;
  *session_ = {id, std::move(onDiscovered), std::move(onError)};
  logInfo("waiting for a tag on " + readerName() + (alertText.empty() ? "" : ": " + alertText),
          kTag);
  worker_.post([this, id] {
    Device& device = *device_;
    // Dropping the card forces a fresh connection, so a tag still lying on the reader is found
    // again by the new session.
    device.card.reset();
    device.session = id;
    device.found = false;
    discover();
  });
}

void PcscNfcTagAccess::stopSession(const NfcStopMessage& message) {
  // Nothing to do when the session was already stopped or its failure has been delivered.
  if (session_->id == 0) return;
  const std::uint64_t id = std::exchange(session_->id, 0);
  session_->onDiscovered = {};
  session_->onError = {};
  logInfo(stopText(message), kTag);
  worker_.post([this, id] {
    Device& device = *device_;
    // The worker may have failed the session itself before this task ran, and its state is then
    // already cleared.
    if (device.session != id) return;
    device.session = 0;
    device.found = false;
    device.card.reset();
  });
}

void PcscNfcTagAccess::readNfcRaw(std::size_t count, ReadHandler done) {
  // The id is read on the loop, because the worker must not touch session_'s contents.
  const std::uint64_t id = session_->id;
  worker_.post([this, id, count, done = std::move(done)]() mutable {
    Device& device = *device_;
    std::vector<std::uint8_t> bytes;
    // Without a session both ids are 0, so comparing them alone would not reject the call.
    if (id == 0 || device.session != id || !device.found || !device.card) {
      logError("reading " + std::to_string(count) + " bytes failed: no tag in the reader", kTag);
    } else {
      try {
        bytes = PcscTagMemory(*device.card).read(count);
      } catch (const std::exception& e) {
        bytes.clear();
        logError("reading " + std::to_string(count) + " bytes from the tag failed: " + e.what(),
                 kTag);
        // A lost card is let go, so later calls fail at once; after other errors, such as a bad
        // status word, the connection is kept and the caller can try again.
        if (const auto* pcsc = dynamic_cast<const PcscError*>(&e); pcsc && pcsc->cardGone()) {
          device.card.reset();
        }
      }
    }
    // Posted after a failure too, with no bytes, so the caller is not left waiting.
    post_([done = std::move(done), bytes = std::move(bytes)]() mutable { done(std::move(bytes)); });
  });
}

void PcscNfcTagAccess::writeNfcRaw(std::vector<std::uint8_t> frame, WriteHandler done) {
  const std::uint64_t id = session_->id;
  worker_.post([this, id, frame = std::move(frame), done = std::move(done)]() mutable {
    Device& device = *device_;
    bool written = false;
    const std::string what = "writing " + std::to_string(frame.size()) + " bytes";
    if (id == 0 || device.session != id || !device.found || !device.card) {
      logError(what + " failed: no tag in the reader", kTag);
    } else {
      // Declared outside the try so that the catch block can log the last progress reported.
      std::size_t reached = 0;
      try {
        PcscTagMemory(*device.card).write(frame, [&](std::size_t n) { reached = n; });
        written = true;
      } catch (const std::exception& e) {
        logError(what + " failed after " + std::to_string(reached) + " bytes: " + e.what(), kTag);
        if (const auto* pcsc = dynamic_cast<const PcscError*>(&e); pcsc && pcsc->cardGone()) {
          device.card.reset();
        }
      }
    }
    post_([done = std::move(done), written] { done(written); });
  });
}

// Worker thread: the open session takes the first card present, reads what it tells about itself
// and hands it to the loop.
void PcscNfcTagAccess::discover() {
  Device& device = *device_;
  // Runs after reader changes too, so it must do nothing when no session waits or its tag is
  // already found.
  if (device.session == 0 || device.found) return;
  // Points into device.readers, which only the worker replaces, so it stays valid throughout this
  // call.
  const PcscReaderSnapshot::Reader* withCard = nullptr;
  for (const auto& reader : device.readers.readers) {
    if (reader.cardPresent) {
      withCard = &reader;
      break;
    }
  }
  if (withCard == nullptr) return;
  NfcTag tag;
  // A tag that was replaced between two looks of the service answers only after a reset.
  constexpr int kAttempts = 2;
  // The first attempt connects and reads. After a PcscError the second resets the card, connecting
  // first if that was what failed, and reads again. If that fails too, the session stays open and
  // the next reader change tries again.
  for (int attempt = 1;; ++attempt) {
    try {
      if (!device.context) device.context.emplace();
      if (!device.card) device.card = std::make_unique<PcscCard>(*device.context, withCard->name);
      if (attempt > 1) device.card->reset();
      const PcscTagMemory memory(*device.card);
      const std::string uid = memory.uid();
      // A tag without a readable message still counts as found. This inner catch takes PcscError
      // as well, so a failure here does not use up an attempt.
      try {
        tag.ndef = memory.readNdef();
      } catch (const std::exception& e) {
        logInfo(std::string("no readable NDEF message: ") + e.what(), kTag);
      }
      tag.data = std::string(nfc_tag_type::kTechnology) + " tag" +
                 (uid.empty() ? "" : ", UID " + uid) + ", reader " + withCard->name;
      break;
    } catch (const PcscError& e) {
      logWarning(e.what(), kTag);
      if (e.serviceGone()) device.context.reset();
      // A reset cannot help without the service, so the second attempt is skipped.
      if (e.serviceGone() || attempt == kAttempts) {
        device.card.reset();
        return;
      }
    }
  }
  // Set before the tag is posted, so a read or write started from the handler passes the check for
  // a found tag.
  device.found = true;
  {
    const std::scoped_lock lock(mutex_);
    // The reader holding the tag replaces the first one listed, which may be a different device.
    published_.readerName = withCard->name;
  }
  logSuccess("tag found: " + tag.data, kTag);
  post_([weak = std::weak_ptr<Session>(session_), id = device.session, tag = std::move(tag)] {
    const auto session = weak.lock();
    if (!session || session->id != id) return;
    // Only this handler is taken out; onError stays, so a reader unplugged later can still be
    // reported.
    DiscoveryHandler onDiscovered = std::exchange(session->onDiscovered, {});
    if (onDiscovered) onDiscovered(tag);
  });
}

}  // namespace ixa
