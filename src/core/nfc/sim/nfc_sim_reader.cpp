/*
 * Plays the tag side of NFC sessions. Starting a session or presenting a tag leads to discover(),
 * whose delivered task sets found_; raw reads and writes reach the tag only while open_, found_
 * and tag_ all hold. Answers go through deliver(), whereas session errors are posted without the
 * delay.
 */
#include "nfc/sim/nfc_sim_reader.h"

#include <utility>

namespace ixa {

SimulatedNfcReader::SimulatedNfcReader(PostFn post, PostDelayedFn postDelayed)
    : post_(std::move(post)), postDelayed_(std::move(postDelayed)) {}

void SimulatedNfcReader::deliver(Task task) {
  if (delay_.count() > 0) {
    postDelayed_(delay_, std::move(task));
  } else {
    post_(std::move(task));
  }
}

void SimulatedNfcReader::present(std::shared_ptr<NfcSimPeer> tag) {
  tag_ = std::move(tag);
  if (open_ && !found_) discover();
}

void SimulatedNfcReader::takeAway() {
  tag_.reset();
  if (open_ && found_) failSession("Tag connection lost");
}

void SimulatedNfcReader::dismiss() {
  if (open_) failSession("Session invalidated by user");
}

void SimulatedNfcReader::failSession(const std::string& error) {
  // The handler is copied so that a later startSession() cannot swap it before the posted task
  // runs.
  const ErrorHandler onError = onError_;
  if (!sessions_.empty()) sessions_.back().stoppedWith = NfcStopMessage::error(error);
  open_ = false;
  found_ = false;
  if (onError) post_([onError, error] { onError(error); });
}

void SimulatedNfcReader::startSession(const std::string& alertText, DiscoveryHandler onDiscovered,
                                      ErrorHandler onError) {
  // Both throws come before anything is recorded, so an earlier session is left as it was.
  if (!available_) throw NfcSessionError("NFC is not available");
  if (failed(Fault::StartSession)) throw NfcSessionError("the NFC session could not be started");
  sessions_.push_back({alertText, std::nullopt});
  open_ = true;
  found_ = false;
  discovering_ = false;
  onDiscovered_ = std::move(onDiscovered);
  onError_ = std::move(onError);
  if (tag_) discover();
}

void SimulatedNfcReader::discover() {
  if (discovering_) return;
  discovering_ = true;
  // The discovery is on its way: it is delivered to this session's handler whatever happens next.
  const DiscoveryHandler handler = onDiscovered_;
  // The count serves as the session's number: if a second session starts before the first one's
  // task runs, 1 no longer equals 2 and that task leaves found_ alone.
  const std::size_t session = sessions_.size();
  deliver([this, handler, session] {
    const bool current = open_ && session == sessions_.size() && tag_ != nullptr;
    std::optional<NfcTag> found;
    if (current) {
      found_ = true;
      tag_->onDiscovered();
      found = tag_->tag();
    } else if (tag_) {
      found = tag_->tag();
    }
    if (handler && found) handler(*found);
  });
}

void SimulatedNfcReader::stopSession(const NfcStopMessage& message) {
  if (!open_) return;
  sessions_.back().stoppedWith = message;
  open_ = false;
  found_ = false;
}

void SimulatedNfcReader::readNfcRaw(std::size_t count, ReadHandler done) {
  reads_.push_back(count);
  std::vector<std::uint8_t> bytes;
  if (open_ && found_ && tag_ && failed(Fault::TagTakenAway)) {
    takeAway();
  } else if (open_ && found_ && tag_ && !failed(Fault::NothingRead) &&
             !(written_ && failed(Fault::NoAnswer))) {
    // The bytes are taken now; the delay only postpones handing them over, so later writes do not
    // alter this answer.
    bytes = tag_->read(count);
  }
  deliver([done = std::move(done), bytes = std::move(bytes)]() mutable { done(std::move(bytes)); });
}

void SimulatedNfcReader::writeNfcRaw(std::vector<std::uint8_t> frame, WriteHandler done) {
  bool ok = false;
  if (open_ && found_ && tag_ && failed(Fault::TagTakenAway)) {
    takeAway();
  } else if (open_ && found_ && tag_ && !failed(Fault::WriteRefused)) {
    // Recorded even if the tag then refuses it; frames stopped by a fault or a missing tag are
    // not.
    writes_.push_back(frame);
    ok = tag_->write(frame);
    written_ = written_ || ok;
  }
  deliver([done = std::move(done), ok] { done(ok); });
}

}  // namespace ixa
