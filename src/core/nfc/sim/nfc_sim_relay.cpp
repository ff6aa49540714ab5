/*
 * Models the relay's exchange memory, where each written request replaces the content and may
 * itself be replaced by an answer. answerPending_ links the calls: write() sets it, onDiscovered()
 * respects it and read() clears it.
 */
#include "nfc/sim/nfc_sim_relay.h"

#include <algorithm>

#include "nfc_management/nfc_general_header.h"

namespace ixa {
namespace {

constexpr int kWriteConfiguration = 101;
constexpr int kAskId = 103;

}  // namespace

SimulatedZepdRelay::SimulatedZepdRelay(std::shared_ptr<SimulatedNfcDevice> device)
    : device_(std::move(device)) {}

NfcTag SimulatedZepdRelay::tag() const {
  return {"simulated ZEPD-02 relay, ISO 15693", std::nullopt};
}

void SimulatedZepdRelay::onDiscovered() {
  // Finding the relay again before the answer is read must not overwrite that answer with the
  // configuration frame.
  if (answerPending_) return;
  memory_ = device_ ? device_->configurationFrame() : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> SimulatedZepdRelay::read(std::size_t count) {
  answerPending_ = false;
  return {memory_.begin(),
          memory_.begin() + static_cast<std::ptrdiff_t>(std::min(count, memory_.size()))};
}

bool SimulatedZepdRelay::write(std::span<const std::uint8_t> frame) {
  requests_.emplace_back(frame.begin(), frame.end());
  memory_.assign(frame.begin(), frame.end());
  answerPending_ = true;
  // A frame shorter than a header is stored and accepted without being interpreted.
  if (frame.size() < NfcGeneralHeader::kSize) return true;
  if (frame[3] == kAskId) {
    const std::uint8_t id = device_ ? device_->deviceId() : 0;
    const std::uint8_t direction =
        device_ ? whoIsDirection_ : static_cast<std::uint8_t>(NfcGeneralHeader::kDirectionNotForMe);
    const NfcGeneralHeader answer(1, id, 0, kAskId, 1, direction, 0);
    memory_.assign(answer.headerBytes().begin(), answer.headerBytes().end());
  } else if (frame[3] == kWriteConfiguration && device_ && frame[1] == device_->deviceId() &&
             frame.size() >= NfcGeneralHeader::kSize + 2) {
    // The header and the two CRC bytes are cut off: a 118-byte frame passes on 100 bytes.
    device_->applyImage(
        frame.subspan(NfcGeneralHeader::kSize, frame.size() - NfcGeneralHeader::kSize - 2));
  }
  return true;
}

}  // namespace ixa
