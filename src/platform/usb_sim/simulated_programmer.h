#pragma once
// A simulated USB programmer on the simulated bus, reached through the real libusb.
//
// It presents vendor 0x04D8 (or another vendor), a chosen product id and one bulk interface,
// and plays the device side of the configuration protocol: it holds a 577-byte configuration
// memory, answers the read command with ten 64-byte packets and checks that each acknowledgement
// is a copy of its packet, stores the ten packets of the write command and acknowledges each,
// and ends both with a final acknowledgement. Any other command packet gets `infoAnswer`.
// Options make it misbehave. Everything it saw can be read back; all members are thread-safe.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ixa::sim {

struct SimulatedProgrammerOptions {
  std::uint16_t vendorId = 0x04D8;
  std::uint16_t productId = 0;
  bool inEndpoint = true;                        // false: the interface has its OUT endpoint only
  std::optional<std::size_t> stopAfterPacket{};  // read: sends this many data packets, then none
  bool finalAck = true;                          // false: the final acknowledgement never comes
  std::chrono::milliseconds packetDelay{0};      // every packet the device sends comes this late
  // write: the byte at this offset is stored inverted (a device that does not keep what it
  // acknowledged), so a read-back differs there
  std::optional<std::size_t> corruptOnWrite{};
  std::vector<std::uint8_t> infoAnswer = {'I', 'X', 'A', ' ', 'U', 'S', 'B'};
};

class SimulatedProgrammer final {
 public:
  static constexpr std::size_t kMemorySize = 577;

  // Plugs the device in and waits until libusb lists it.
  explicit SimulatedProgrammer(SimulatedProgrammerOptions options);
  ~SimulatedProgrammer();
  SimulatedProgrammer(const SimulatedProgrammer&) = delete;
  SimulatedProgrammer& operator=(const SimulatedProgrammer&) = delete;

  // Removes the device with a uevent; with `wait`, until libusb no longer lists it.
  void unplug(bool wait = true);
  // Plugs it in again at the same address; with `wait`, until libusb lists it.
  void replug(bool wait = true);
  bool plugged() const;

  int deviceNumber() const;
  std::uint16_t productId() const;

  std::vector<std::uint8_t> memory() const;
  // Exactly kMemorySize bytes.
  void setMemory(const std::vector<std::uint8_t>& bytes);

  // Every packet the program wrote to the OUT endpoint, in order, command packets included.
  std::vector<std::vector<std::uint8_t>> received() const;
  // Every packet the device put on the IN endpoint, in order.
  std::vector<std::vector<std::uint8_t>> sent() const;
  // One entry per acknowledgement of a read data packet: was it an exact copy of that packet?
  std::vector<bool> readAckChecks() const;

  // Forgets the packets and checks recorded so far: a long run would otherwise keep them all.
  void clearTraffic();

  // Times the device node was opened. (umockdev does not report closing; see RecordingTransport.)
  int opens() const;
  int claims() const;
  int releases() const;
  int submittedUrbs() const;  // bulk transfers started by the program

 private:
  struct State;
  void plug(bool wait);
  std::string record() const;

  std::shared_ptr<State> state_;
};

// The bytes 0..576 of a memory whose every byte differs from its neighbours (a readable pattern).
std::vector<std::uint8_t> patternMemory(std::uint8_t seed = 1);

}  // namespace ixa::sim
