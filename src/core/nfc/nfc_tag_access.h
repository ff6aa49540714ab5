#pragma once
// What the NFC machine needs from the platform's NFC tag access: polling sessions and raw reads
// and writes at the start of the tag's exchange memory. The desktop default answers unavailable;
// the simulated reader (nfc/sim) stands in for a real one; the machine does not know which it
// holds.
//
// Contract for implementations:
// - every handler and completion is called later on the program's event loop, never from inside
//   the call that asked for it;
// - a session calls its discovery handler at most once, with the tag found, and its error handler
//   (when given) if the session fails or the user dismisses it;
// - one session at a time: starting a session ends the one before without calling its handlers;
// - after stopSession the tag is no longer reachable: raw reads give nothing, writes fail.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ixa {

// One NDEF record as the platform read it.
struct NfcNdefRecord {
  std::uint8_t tnf = 1;  // type name format: 1 is a well-known type such as "T" (text)
  std::vector<std::uint8_t> type;
  std::vector<std::uint8_t> payload;
  bool operator==(const NfcNdefRecord&) const = default;
};

struct NfcNdefMessage {
  std::vector<NfcNdefRecord> records;
  bool operator==(const NfcNdefMessage&) const = default;
};

// The tag a session found.
struct NfcTag {
  std::string data;  // what the platform tells about the tag (technology, identifier), for the log
  std::optional<NfcNdefMessage> ndef;  // absent when the tag holds no NDEF message
};

// How a session ends, as the user sees it: an alert text (the operation succeeded), an error text
// (it failed), or nothing.
struct NfcStopMessage {
  enum class Kind { None, Alert, Error };
  Kind kind = Kind::None;
  std::string text;

  static NfcStopMessage none() { return {}; }
  static NfcStopMessage alert(std::string text) { return {Kind::Alert, std::move(text)}; }
  static NfcStopMessage error(std::string text) { return {Kind::Error, std::move(text)}; }
  bool operator==(const NfcStopMessage&) const = default;
};

// A session could not be started.
struct NfcSessionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class NfcTagAccess {
 public:
  using DiscoveryHandler = std::function<void(const NfcTag&)>;
  using ErrorHandler = std::function<void(const std::string& error)>;
  using ReadHandler = std::function<void(std::vector<std::uint8_t> bytes)>;  // empty: failed
  using WriteHandler = std::function<void(bool written)>;

  virtual ~NfcTagAccess() = default;

  // Whether this computer offers NFC tag access at all.
  virtual bool isAvailable() const = 0;
  // Polls for ISO 14443, ISO 15693 and ISO 18092 tags, showing `alertText` while waiting where
  // the platform shows one (empty: none). `onError` may be empty. Throws NfcSessionError when no
  // session can be started.
  virtual void startSession(const std::string& alertText, DiscoveryHandler onDiscovered,
                            ErrorHandler onError) = 0;
  // Ends the session with the message; nothing happens when none is open.
  virtual void stopSession(const NfcStopMessage& message) = 0;
  // Reads `count` bytes from the start of the exchange memory of the tag found.
  virtual void readNfcRaw(std::size_t count, ReadHandler done) = 0;
  // Writes `frame` to the start of the exchange memory of the tag found.
  virtual void writeNfcRaw(std::vector<std::uint8_t> frame, WriteHandler done) = 0;
};

}  // namespace ixa
