#pragma once
// A simulated NFC reader: the tag access of the demo and of the tests. The user's hand is played
// by present() and takeAway(); the platform's faults by fail(); a slow tag by setDelay().
//
// Guarantees (beyond the tag access contract):
// - a session finds the tag in the field when it starts, or when one is presented while it waits;
//   a discovery already on its way is delivered even if the session stops meanwhile, as a real
//   platform's would be;
// - every session, read and write is recorded, with the message that stopped the session;
// - nothing sleeps: answers are posted to the loop, after the delay when one is set.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "nfc/nfc_tag_access.h"
#include "nfc/nfc_timers.h"
#include "nfc/sim/nfc_sim_peer.h"

namespace ixa {

class SimulatedNfcReader final : public NfcTagAccess {
 public:
  // Steps that can be made to fail.
  enum class Fault {
    StartSession,  // no session can be started
    NothingRead,   // every raw read gives nothing
    WriteRefused,  // every raw write fails
    NoAnswer,      // once something was written, reads give nothing (no answer left)
    TagTakenAway,  // the tag leaves the field at the first raw read or write of a session
  };

  struct Session {
    std::string alertText;
    std::optional<NfcStopMessage> stoppedWith;  // absent while open, or when replaced
  };

  SimulatedNfcReader(PostFn post, PostDelayedFn postDelayed);

  void setAvailable(bool available) noexcept { available_ = available; }
  // Every discovery, read and write answers after this long.
  void setDelay(std::chrono::milliseconds delay) noexcept { delay_ = delay; }
  void fail(Fault fault) { faults_.insert(fault); }
  void clearFaults() { faults_.clear(); }

  // The user brings the reader to `tag` (it stays in the field until taken away).
  void present(std::shared_ptr<NfcSimPeer> tag);
  // The tag leaves the field: an open session that found it fails with "Tag connection lost".
  void takeAway();
  // The user dismisses the platform's session: its error handler gets "Session invalidated by
  // user".
  void dismiss();

  const std::vector<Session>& sessions() const noexcept { return sessions_; }
  const std::vector<std::size_t>& reads() const noexcept { return reads_; }
  const std::vector<std::vector<std::uint8_t>>& writes() const noexcept { return writes_; }
  bool sessionOpen() const noexcept { return open_; }

  bool isAvailable() const override { return available_; }
  void startSession(const std::string& alertText, DiscoveryHandler onDiscovered,
                    ErrorHandler onError) override;
  void stopSession(const NfcStopMessage& message) override;
  void readNfcRaw(std::size_t count, ReadHandler done) override;
  void writeNfcRaw(std::vector<std::uint8_t> frame, WriteHandler done) override;

 private:
  void deliver(Task task);
  void discover();
  // The session's error handler, once, and the end of the session.
  void failSession(const std::string& error);
  bool failed(Fault fault) const { return faults_.count(fault) != 0; }

  PostFn post_;
  PostDelayedFn postDelayed_;
  bool available_ = true;
  std::chrono::milliseconds delay_{0};
  std::set<Fault> faults_;
  std::shared_ptr<NfcSimPeer> tag_;
  bool open_ = false;
  bool found_ = false;  // the open session found the tag
  bool discovering_ = false;
  bool written_ = false;
  DiscoveryHandler onDiscovered_;
  ErrorHandler onError_;
  std::vector<Session> sessions_;
  std::vector<std::size_t> reads_;
  std::vector<std::vector<std::uint8_t>> writes_;
};

}  // namespace ixa
