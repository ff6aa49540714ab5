#pragma once
// A simulated device with its own NFC tag.
//
// It publishes its configuration frame (header, image of the layout's size, CRC) in the exchange
// memory whenever a session finds it, unless an answer it left is still unread. It takes the
// frames written to it and leaves an answer header whose direction is the answer set (0xAA
// accepted, 0xBB "not for me", or any other byte): an accepted configuration frame addressed to it
// replaces its image, an accepted password frame its user password (the answer then starts with
// the new password, low byte first), a temperature request leaves an 18-byte value answer.
// Release fields and passwords sit at the offsets of the layout given.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "nfc/sim/nfc_sim_peer.h"
#include "utils/cfg_versions.h"

namespace ixa {

class SimulatedNfcDevice final : public NfcSimPeer {
 public:
  // A device `deviceId` with a zeroed image of the layout's size, hardware release 1, firmware
  // release 1 and no user password.
  SimulatedNfcDevice(std::uint8_t deviceId, const cfg_version& layout);
  // The same with `image` (the layout's size, or std::invalid_argument).
  SimulatedNfcDevice(std::uint8_t deviceId, const cfg_version& layout,
                     std::vector<std::uint8_t> image);

  std::uint8_t deviceId() const noexcept { return deviceId_; }
  const std::vector<std::uint8_t>& image() const noexcept { return image_; }
  void setReleases(std::uint8_t hardware, std::uint8_t firmware);
  void setUserPassword(std::uint16_t password);
  std::uint16_t userPassword() const;
  // Direction byte of the configuration frame it publishes (0xAA; 2 is accepted by readers too).
  void setFrameDirection(std::uint8_t direction) noexcept { frameDirection_ = direction; }
  // Direction byte of the answers it leaves; only 0xAA takes a write in.
  void setAnswerDirection(std::uint8_t direction) noexcept { answerDirection_ = direction; }
  // Publishes only the first `size` bytes of its frame (a device with a shorter memory).
  void setPublishedSize(std::optional<std::size_t> size) noexcept { publishedSize_ = size; }
  // Temperature of the value answer, in the device's unit.
  void setTemperature(std::int16_t value) noexcept { temperature_ = value; }

  // Header + image + CRC, as the device publishes it.
  std::vector<std::uint8_t> configurationFrame() const;
  // Takes an image in, as an accepted configuration write does; false when its size differs.
  bool applyImage(std::span<const std::uint8_t> image);
  // Every frame written to it, in order.
  const std::vector<std::vector<std::uint8_t>>& framesWritten() const noexcept { return written_; }

  NfcTag tag() const override;
  void onDiscovered() override;
  std::vector<std::uint8_t> read(std::size_t count) override;
  bool write(std::span<const std::uint8_t> frame) override;

 private:
  std::vector<std::uint8_t> answerHeader(std::uint8_t commandCode) const;

  std::uint8_t deviceId_;
  cfg_version layout_;
  std::vector<std::uint8_t> image_;
  std::uint8_t frameDirection_ = 0xAA;
  std::uint8_t answerDirection_ = 0xAA;
  std::optional<std::size_t> publishedSize_;
  std::int16_t temperature_ = 0;
  std::vector<std::uint8_t> memory_;
  bool answerPending_ = false;
  std::vector<std::vector<std::uint8_t>> written_;
};

}  // namespace ixa
