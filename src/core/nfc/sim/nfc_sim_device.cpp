/*
 * Simulates a device behind its exchange memory. image_ is the device's configuration, while
 * memory_ is what a reader sees: either a frame built from image_ or the answer to the last write.
 * Discovery refreshes memory_, write replaces it with an answer and sets answerPending_, and read
 * clears that flag so the next discovery publishes the configuration again.
 */
#include "nfc/sim/nfc_sim_device.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "nfc_management/nfc_general_header.h"
#include "utils/crc16.h"

namespace ixa {
namespace {

constexpr int kWriteConfiguration = 101;
constexpr int kSetUserPassword = 105;
constexpr int kGetTemperature = 107;

// Tests the sign first, since a negative offset cast to size_t would become a huge index.
std::size_t offsetIn(const std::vector<std::uint8_t>& image, std::int64_t offset,
                     const char* field) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= image.size()) {
    throw std::out_of_range(std::string("simulated device: ") + field + " offset " +
                            std::to_string(offset) + " is outside the image");
  }
  return static_cast<std::size_t>(offset);
}

}  // namespace

// layout.end is the index of the last image byte, hence the + 1: an end of 576 gives 577 bytes.
SimulatedNfcDevice::SimulatedNfcDevice(std::uint8_t deviceId, const cfg_version& layout)
    : SimulatedNfcDevice(deviceId, layout,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(layout.end + 1), 0)) {
  setReleases(1, 1);
}

SimulatedNfcDevice::SimulatedNfcDevice(std::uint8_t deviceId, const cfg_version& layout,
                                       std::vector<std::uint8_t> image)
    : deviceId_(deviceId), layout_(layout), image_(std::move(image)) {
  if (image_.size() != static_cast<std::size_t>(layout_.end + 1)) {
    throw std::invalid_argument("simulated device: an image of " + std::to_string(image_.size()) +
                                " bytes does not fit layout " + layout_.name);
  }
  // memory_ is a snapshot; later changes to image_ reach it only at a discovery with no answer
  // pending.
  memory_ = configurationFrame();
}

void SimulatedNfcDevice::setReleases(std::uint8_t hardware, std::uint8_t firmware) {
  image_[offsetIn(image_, layout_.relHW, "relHW")] = hardware;
  image_[offsetIn(image_, layout_.relFW, "relFW")] = firmware;
}

void SimulatedNfcDevice::setUserPassword(std::uint16_t password) {
  if (layout_.pswUser.size() < 2) throw std::out_of_range("simulated device: no pswUser offsets");
  image_[offsetIn(image_, layout_.pswUser[0], "pswUser")] = password & 0xFF;
  image_[offsetIn(image_, layout_.pswUser[1], "pswUser")] = password >> 8;
}

std::uint16_t SimulatedNfcDevice::userPassword() const {
  return static_cast<std::uint16_t>(layout_.getUserPsw(image_));
}

std::vector<std::uint8_t> SimulatedNfcDevice::configurationFrame() const {
  const NfcGeneralHeader header(1, deviceId_, 0, 100, 1, frameDirection_,
                                static_cast<std::int64_t>(image_.size() + 2));
  // The CRC covers the image without the header and is stored low byte first.
  const std::uint16_t crc = Crc16Helper::compute(image_);
  std::vector<std::uint8_t> frame(NfcGeneralHeader::kSize + image_.size() + 2);
  std::copy(header.headerBytes().begin(), header.headerBytes().end(), frame.begin());
  std::copy(image_.begin(), image_.end(), frame.begin() + NfcGeneralHeader::kSize);
  frame[frame.size() - 2] = crc & 0xFF;
  frame[frame.size() - 1] = crc >> 8;
  // Only ever shortens the frame, cutting from the end, so the CRC is lost first.
  if (publishedSize_ && *publishedSize_ < frame.size()) frame.resize(*publishedSize_);
  return frame;
}

bool SimulatedNfcDevice::applyImage(std::span<const std::uint8_t> image) {
  if (image.size() != image_.size()) return false;
  image_.assign(image.begin(), image.end());
  return true;
}

NfcTag SimulatedNfcDevice::tag() const {
  return {"simulated device tag, ISO 15693, device " + std::to_string(deviceId_), std::nullopt};
}

void SimulatedNfcDevice::onDiscovered() {
  // An unread answer survives a new discovery, so a reader that finds the tag again after writing
  // can still fetch it.
  if (!answerPending_) memory_ = configurationFrame();
}

std::vector<std::uint8_t> SimulatedNfcDevice::read(std::size_t count) {
  // Even a partial read counts as fetching the answer. memory_ itself stays, so reading again
  // before the next discovery gives the same bytes.
  answerPending_ = false;
  return {memory_.begin(),
          memory_.begin() + static_cast<std::ptrdiff_t>(std::min(count, memory_.size()))};
}

bool SimulatedNfcDevice::write(std::span<const std::uint8_t> frame) {
  written_.emplace_back(frame.begin(), frame.end());
  // memory_ and answerPending_ stay as they were, so the next read does not see an answer to this
  // frame.
  if (frame.size() < NfcGeneralHeader::kSize) return true;  // taken, but not understood
  const int command = frame[3];
  const bool accepted = answerDirection_ == NfcGeneralHeader::kDirectionAccepted;
  memory_ = answerHeader(static_cast<std::uint8_t>(command));
  answerPending_ = true;
  const std::span<const std::uint8_t> data = frame.subspan(NfcGeneralHeader::kSize);
  if (command == kWriteConfiguration) {
    // The order of the tests matters: the size check keeps data.size() - 2 from wrapping around,
    // and applyImage comes last because it changes the image. A 595-byte frame has 579 bytes after
    // the 16-byte header, of which the first 577 are the image and the last two the CRC.
    if (frame[1] != deviceId_ || data.size() < 2 || !accepted ||
        !applyImage(data.first(data.size() - 2))) {
      memory_[5] = accepted ? NfcGeneralHeader::kDirectionNotForMe : answerDirection_;
    }
  } else if (command == kSetUserPassword && data.size() >= 2 && accepted) {
    setUserPassword(static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
    // The password overwrites the first two header bytes of the answer: 1234 (0x04D2) gives 0xD2,
    // then 0x04.
    memory_[0] = data[0];
    memory_[1] = data[1];
  } else if (command == kGetTemperature) {
    // The unsigned cast keeps the two's complement bits of negative values: -5 becomes 0xFFFB and
    // is sent as 0xFB, 0xFF.
    memory_.push_back(static_cast<std::uint16_t>(temperature_) & 0xFF);
    memory_.push_back(static_cast<std::uint16_t>(temperature_) >> 8);
  }
  return true;
}

std::vector<std::uint8_t> SimulatedNfcDevice::answerHeader(std::uint8_t commandCode) const {
  const NfcGeneralHeader header(1, deviceId_, 0, commandCode, 1, answerDirection_, 0);
  return {header.headerBytes().begin(), header.headerBytes().end()};
}

}  // namespace ixa
