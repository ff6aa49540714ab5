/*
 * Runs one send as a chain of callbacks: tag found, frame built and written, answer read if asked
 * for, result reported through finish. Each callback holds a weak reference to token_; cancel or a
 * newer send drops that token, and a late callback then returns before it touches the sender.
 */
#include "ui/widgets/collaudo_widgets/special_cmd_sender.h"

#include <utility>

#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
constexpr std::size_t kAnswerSize = 16;
}

SpecialCmdSender::SpecialCmdSender(std::shared_ptr<NfcTagAccess> tagAccess, std::string logTag)
    : tagAccess_(std::move(tagAccess)), tag_(std::move(logTag)) {}

SpecialCmdSender::~SpecialCmdSender() { cancel(); }

// The token and callback go first, so anything stopSession triggers finds the send already dead.
// With no send running, the tag access is left alone.
void SpecialCmdSender::cancel() {
  token_.reset();
  done_ = {};
  writing_ = false;
  if (!running_) return;
  running_ = false;
  tagAccess_->stopSession(NfcStopMessage::none());
}

void SpecialCmdSender::send(FrameBuilder build, bool readAnswer, Done done) {
  cancel();
  token_ = std::make_shared<int>(0);
  done_ = std::move(done);
  running_ = true;
  const std::weak_ptr<int> live = token_;
  try {
    tagAccess_->startSession(
        "",
        [this, live, build = std::move(build), readAnswer](const NfcTag&) {
          if (live.expired()) return;
          SpecialFrame frame;
          // An exception from the builder becomes a SessionError, and nothing is written.
          try {
            frame = build();
          } catch (const std::exception& e) {
            logError(std::string("ERRORE: ") + e.what(), tag_);
            finish({Outcome::SessionError, e.what()}, NfcStopMessage::none());
            return;
          }
          logInfo("SendSpecialCmd -> header+data: " + frame.toHex(), tag_);
          writing_ = true;
          tagAccess_->writeNfcRaw(frame.bytes, [this, live, readAnswer](bool written) {
            if (live.expired()) return;
            writing_ = false;
            if (!written) {
              finish({Outcome::WriteFailed, {}}, NfcStopMessage::none());
              return;
            }
            if (!readAnswer) {
              finish({Outcome::Written, {}}, NfcStopMessage::none());
              return;
            }
            tagAccess_->readNfcRaw(kAnswerSize, [this, live](std::vector<std::uint8_t>) {
              if (!live.expired()) finish({Outcome::Written, {}}, NfcStopMessage::none());
            });
          });
        },
        [this, live](const std::string& error) {
          if (live.expired()) return;
          // No stopSession is needed here, unlike in finish.
          running_ = false;  // the platform ended the session
          writing_ = false;
          Done done = std::exchange(done_, {});
          token_.reset();
          if (done) done({Outcome::SessionError, error});
        });
  } catch (const std::exception& e) {
    running_ = false;
    token_.reset();
    Done finished = std::exchange(done_, {});
    if (finished) finished({Outcome::SessionError, e.what()});
  }
}

// State is cleared and the callback moved out before it runs, so it may start another send.
void SpecialCmdSender::finish(const Result& result, const NfcStopMessage& stop) {
  running_ = false;
  tagAccess_->stopSession(stop);
  token_.reset();
  Done done = std::exchange(done_, {});
  if (done) done(result);
}

}  // namespace ixa::ui
