#pragma once
// SpecialCmdSender: one NFC session that hands a special-command frame to the device found.
// Start a session (no alert text), build the frame when the tag is found, write it, optionally
// read the device's 16-byte answer (not examined), stop the session, report how it went.
//
// Guarantees: the outcome is reported once per send; after cancel() or the sender's end,
// late answers of the tag access do nothing. Frames are logged with their password bytes
// masked. The tag access may be shared with an NfcBloc: sessions are one at a time.
#include <functional>
#include <memory>
#include <string>

#include "collaudo/special_frame.h"
#include "nfc/nfc_tag_access.h"

namespace ixa::ui {

class SpecialCmdSender final {
 public:
  enum class Outcome {
    Written,       // the frame reached the device
    WriteFailed,   // the tag was found but the write failed
    SessionError,  // the session could not start, or ended before the tag was found
  };
  struct Result {
    Outcome outcome;
    std::string error;  // for SessionError
  };
  using FrameBuilder = std::function<SpecialFrame()>;
  using Done = std::function<void(const Result&)>;

  SpecialCmdSender(std::shared_ptr<NfcTagAccess> tagAccess, std::string logTag);
  ~SpecialCmdSender();
  SpecialCmdSender(const SpecialCmdSender&) = delete;
  SpecialCmdSender& operator=(const SpecialCmdSender&) = delete;

  // Starts a send; a send still running is cancelled first. `done` may run before this returns
  // (a session that cannot start).
  void send(FrameBuilder build, bool readAnswer, Done done);
  // Stops the running send without reporting it.
  void cancel();
  bool running() const noexcept { return running_; }
  // The frame was handed to the tag and its fate is not known yet: a cancel now would lose
  // whether the device took it.
  bool writing() const noexcept { return writing_; }
  NfcTagAccess& tagAccess() const { return *tagAccess_; }

 private:
  void finish(const Result& result, const NfcStopMessage& stop);

  std::shared_ptr<NfcTagAccess> tagAccess_;
  std::string tag_;
  Done done_;
  bool running_ = false;
  bool writing_ = false;
  // Replaced at each send: answers of an older send find their token expired.
  std::shared_ptr<int> token_;
};

}  // namespace ixa::ui
