#pragma once
// The simulated relay accessory: a tag of its own, wired to one device (or to none).
//
// It holds the wired device's configuration frame for a relay read, passes a relay write request
// addressed to that device on to it (the request stays in its memory: no answer is expected), and
// answers a who-is request with an answer header carrying the wired device's id and the who-is
// direction (0xAA unless set otherwise; a relay without a device answers 0xBB).
#include <cstdint>
#include <memory>
#include <vector>

#include "nfc/sim/nfc_sim_device.h"

namespace ixa {

class SimulatedZepdRelay final : public NfcSimPeer {
 public:
  SimulatedZepdRelay() = default;
  explicit SimulatedZepdRelay(std::shared_ptr<SimulatedNfcDevice> device);

  void wire(std::shared_ptr<SimulatedNfcDevice> device) { device_ = std::move(device); }
  void setWhoIsDirection(std::uint8_t direction) noexcept { whoIsDirection_ = direction; }
  // Every request written to the relay, in order.
  const std::vector<std::vector<std::uint8_t>>& requests() const noexcept { return requests_; }

  NfcTag tag() const override;
  void onDiscovered() override;
  std::vector<std::uint8_t> read(std::size_t count) override;
  bool write(std::span<const std::uint8_t> frame) override;

 private:
  std::shared_ptr<SimulatedNfcDevice> device_;
  std::uint8_t whoIsDirection_ = 0xAA;
  std::vector<std::uint8_t> memory_;
  bool answerPending_ = false;
  std::vector<std::vector<std::uint8_t>> requests_;
};

}  // namespace ixa
