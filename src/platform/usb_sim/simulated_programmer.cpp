/*
 * Answers the usbdevfs ioctls that libusb makes on a umockdev device node, so that a program can
 * talk to a device that exists only in memory. An OUT URB completes at once and its bytes drive a
 * small protocol state machine; the replies wait in an outbox until IN URBs take them, and
 * finished URBs wait in a queue until they are reaped. umockdev's handler thread and the callers
 * of the public methods share this state under one mutex. Plugging in describes the device to the
 * testbed before attaching the handler; unplugging fails the waiting transfers before taking both
 * away.
 */
#include "platform/usb_sim/simulated_programmer.h"

// The kernel headers need _IOC first.
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/usb_sim/simulated_usb_bus.h"

namespace ixa::sim {
namespace {

constexpr std::size_t kPacket = 64;
// Nine packets hold only 576 bytes, so byte 577 needs a tenth, whose other 63 bytes are padding.
constexpr std::size_t kPackets = 10;  // 577 bytes padded to 640
constexpr std::uint8_t kOutEndpoint = 0x01;
constexpr std::uint8_t kInEndpoint = 0x81;

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char pair[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  return text;
}

// Device descriptor and configuration 1: one vendor-specific interface with bulk endpoints.
std::vector<std::uint8_t> descriptors(const SimulatedProgrammerOptions& options) {
  // USB descriptors carry 16-bit values low byte first: 0x04D8 goes out as D8 04.
  const auto lo = [](unsigned value) { return static_cast<std::uint8_t>(value & 0xFF); };
  const auto hi = [](unsigned value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); };
  const std::uint8_t endpoints = options.inEndpoint ? 2 : 1;
  // The configuration descriptor states the length of itself and all that follows it: 9 + 9 + 7 *
  // 2 = 32 bytes with both endpoints, 25 with OUT alone.
  const unsigned total = 9 + 9 + 7 * endpoints;
  std::vector<std::uint8_t> d;
  // Device: USB 2.0, 64 bytes on endpoint 0, the ids, release 1.00, one configuration.
  d.insert(d.end(), {18, 1, 0x00, 0x02, 0, 0, 0, 64, lo(options.vendorId), hi(options.vendorId),
                     lo(options.productId), hi(options.productId), 0x00, 0x01, 0, 0, 0, 1});
  // Configuration 1, bus powered, 100 mA; interface 0, vendor specific.
  d.insert(d.end(), {9, 2, lo(total), hi(total), 1, 1, 0, 0x80, 50});
  d.insert(d.end(), {9, 4, 0, 0, endpoints, 0xFF, 0, 0, 0});
  // Bulk endpoints of 64 bytes: OUT 0x01, then IN 0x81 unless it is left out.
  d.insert(d.end(), {7, 5, kOutEndpoint, 2, 64, 0, 0});
  if (options.inEndpoint) d.insert(d.end(), {7, 5, kInEndpoint, 2, 64, 0, 0});
  return d;
}

// One URB the program submitted, and what it will find in it when it reaps it.
struct Urb {
  // Whoever takes the URB out of the queues must drop this reference by hand, since destroying an
  // Urb does not.
  UMockdevIoctlData* data = nullptr;  // owned reference
  std::vector<std::uint8_t> payload;  // IN: bytes to deliver
  // Zero or a negative errno, as the kernel reports it: -ENOENT after a discard, -ENODEV on
  // unplugging.
  int status = 0;
  int actualLength = 0;
};

}  // namespace

struct SimulatedProgrammer::State {
  explicit State(SimulatedProgrammerOptions o) : options(std::move(o)) {}

  // Constant, so handleIoctl may read the delay before it takes the mutex.
  const SimulatedProgrammerOptions options;
  int deviceNumber = 0;
  std::string sysPath;
  std::string devNode;
  UMockdevIoctlBase* handler = nullptr;
  bool plugged = false;
  bool leaving = false;  // being unplugged: transfers fail as on a vanished device

  // The protocol functions, submit, reap and discard expect it to be held already; it is not
  // recursive, so they must not lock it again.
  mutable std::mutex mutex;
  // Holds exactly kMemorySize bytes: setMemory refuses other sizes and a finished write assigns
  // that many.
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kMemorySize, 0);
  std::vector<std::vector<std::uint8_t>> received;
  std::vector<std::vector<std::uint8_t>> sent;
  std::vector<bool> readAckChecks;
  int opens = 0, claims = 0, releases = 0, submitted = 0;

  // The device side of the protocol.
  enum class Phase { Idle, Reading, Writing } phase = Phase::Idle;
  // Counts the data packets sent while reading or received while writing, and so is also the index
  // of the next one.
  std::size_t packetsDone = 0;
  // Kept whole for checking the acknowledgement, even if fill cuts the delivered copy to a shorter
  // IN buffer.
  std::vector<std::uint8_t> lastSent;
  // Collects the packets apart from the memory, so a write broken off halfway leaves the old
  // contents in place.
  std::vector<std::uint8_t> writeBuffer;
  std::deque<std::vector<std::uint8_t>> outbox;  // IN packets waiting for an IN URB

  // Between ioctls at most one of outbox and pendingIn has entries, because a packet and a waiting
  // URB are paired as soon as both exist.
  std::deque<Urb> pendingIn;  // IN URBs waiting for data
  std::deque<Urb> completed;  // URBs the program may reap

  // --- protocol (mutex held) ---
  void queueIn(std::vector<std::uint8_t> packet) {
    outbox.push_back(std::move(packet));
    while (!outbox.empty() && !pendingIn.empty()) {
      Urb urb = std::move(pendingIn.front());
      pendingIn.pop_front();
      fill(urb);
      completed.push_back(std::move(urb));
    }
  }
  void fill(Urb& urb) {
    auto* raw = reinterpret_cast<usbdevfs_urb*>(urb.data->data);
    std::vector<std::uint8_t> packet = std::move(outbox.front());
    outbox.pop_front();
    const std::size_t length =
        std::min<std::size_t>(packet.size(), static_cast<std::size_t>(raw->buffer_length));
    // A long packet loses its end and a short one stays short: 64 bytes into a 32-byte buffer
    // deliver 32, 7 bytes into 64 deliver 7. The log records the delivered length.
    packet.resize(length);
    sent.push_back(packet);
    urb.actualLength = static_cast<int>(length);
    urb.payload = std::move(packet);
  }
  std::vector<std::uint8_t> padded() const {
    std::vector<std::uint8_t> image = memory;
    image.resize(kPackets * kPacket, 0);
    return image;
  }
  void sendNextReadPacket() {
    // With a limit of 3 the packets 0, 1 and 2 go out and the third acknowledgement gets no reply;
    // with 0 even the read command stays unanswered. The phase remains Reading until the session
    // is reset.
    if (options.stopAfterPacket && packetsDone >= *options.stopAfterPacket) return;  // goes silent
    const std::vector<std::uint8_t> image = padded();
    // The last round, with packetsDone at 9, takes bytes 576 to 639: one byte of memory and 63
    // zeros.
    lastSent.assign(image.begin() + static_cast<std::ptrdiff_t>(packetsDone * kPacket),
                    image.begin() + static_cast<std::ptrdiff_t>((packetsDone + 1) * kPacket));
    ++packetsDone;
    queueIn(lastSent);
  }
  std::vector<std::uint8_t> finalAckPacket(std::uint8_t code) const {
    std::vector<std::uint8_t> ack(kPacket, 0);
    ack[0] = 0x40;
    ack[1] = code;
    ack[2] = 0xFF;
    return ack;
  }
  void onPacket(const std::vector<std::uint8_t>& packet) {
    received.push_back(packet);
    switch (phase) {
      case Phase::Idle:
        if (packet.size() >= 2 && packet[0] == 0x40 && packet[1] == 100) {
          phase = Phase::Reading;
          packetsDone = 0;
          sendNextReadPacket();
        } else if (packet.size() >= 2 && packet[0] == 0x40 && packet[1] == 101) {
          phase = Phase::Writing;
          packetsDone = 0;
          // Zeros first, so a packet shorter than 64 bytes leaves zeros in the rest of its slot.
          writeBuffer.assign(kPackets * kPacket, 0);
          queueIn(packet);  // acknowledges the command with a copy of it
        } else if (!options.infoAnswer.empty()) {
          queueIn(options.infoAnswer);
        }
        break;
      case Phase::Reading:
        // A wrong acknowledgement is only recorded; the transfer continues either way.
        readAckChecks.push_back(packet == lastSent);
        if (packetsDone < kPackets) {
          sendNextReadPacket();
        } else {
          if (options.finalAck) queueIn(finalAckPacket(100));
          phase = Phase::Idle;
        }
        break;
      case Phase::Writing:
        // packetsDone is below 10 here, so the slot lies within the 640 bytes; bytes beyond the
        // 64th of a packet are ignored.
        std::copy_n(packet.begin(), std::min(packet.size(), kPacket),
                    writeBuffer.begin() + static_cast<std::ptrdiff_t>(packetsDone * kPacket));
        ++packetsDone;
        queueIn(packet);
        // Checked after the echo, so the copy of the tenth packet goes out before the final
        // acknowledgement.
        if (packetsDone == kPackets) {
          // Only the first 577 of the 640 bytes are kept; the padding is dropped.
          memory.assign(writeBuffer.begin(), writeBuffer.begin() + kMemorySize);
          if (options.corruptOnWrite && *options.corruptOnWrite < kMemorySize) {
            // Flips all eight bits, so the stored byte is bound to differ: 0x12 becomes 0xED.
            memory[*options.corruptOnWrite] ^= 0xFF;
          }
          if (options.finalAck) queueIn(finalAckPacket(101));
          phase = Phase::Idle;
        }
        break;
    }
  }
  void resetSession() {
    // Only the protocol position and the queues start afresh; memory, logs and counters survive.
    // packetsDone is set again by the next read or write command.
    phase = Phase::Idle;
    outbox.clear();
    for (Urb& urb : pendingIn) g_object_unref(urb.data);
    for (Urb& urb : completed) g_object_unref(urb.data);
    pendingIn.clear();
    completed.clear();
  }

  // --- usbdevfs (runs on umockdev's handler thread) ---
  static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    return static_cast<State*>(self)->handleIoctl(client);
  }
  // Each opening starts a new session with the device.
  static void onConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self) {
    // Without the reset below, a new session could reap URBs and replies left by the last one.
    auto* state = static_cast<State*>(self);
    const std::scoped_lock lock(state->mutex);
    ++state->opens;
    state->resetSession();
  }

  gboolean handleIoctl(UMockdevIoctlClient* client) {
    const gulong request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    // A slow device: every IN transfer is held back, without holding the state.
    if (request == USBDEVFS_SUBMITURB && options.packetDelay.count() > 0 && isInUrb(arg)) {
      std::this_thread::sleep_for(options.packetDelay);
    }
    const std::scoped_lock lock(mutex);
    GError* error = nullptr;
    switch (request) {
      case USBDEVFS_GET_CAPABILITIES: {
        // umockdev hands out a local copy of the program's memory and writes it back on
        // completion, so values must be set before the complete call.
        UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), &error);
        if (caps == nullptr) return fail(client, error);
        *reinterpret_cast<guint32*>(caps->data) =
            USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
        umockdev_ioctl_client_complete(client, 0, 0);
        g_object_unref(caps);
        return TRUE;
      }
      case USBDEVFS_CLAIMINTERFACE:
        ++claims;
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
      case USBDEVFS_RELEASEINTERFACE:
        ++releases;
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
      case USBDEVFS_SUBMITURB:
        // Only new transfers are refused while leaving; reaping still works, so the program can
        // collect the failed ones.
        if (leaving) {
          umockdev_ioctl_client_complete(client, -1, ENODEV);
          return TRUE;
        }
        return submit(client, arg);
      case USBDEVFS_REAPURB:
      case USBDEVFS_REAPURBNDELAY:
        return reap(client, arg);
      case USBDEVFS_DISCARDURB:
        return discard(client, arg);
      default:
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return TRUE;
    }
  }

  static bool isInUrb(UMockdevIoctlData* arg) {
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
    if (data == nullptr) return false;
    // The top bit of an endpoint address is its direction: 0x81 & 0x80 is nonzero, 0x01 & 0x80 is
    // zero.
    const bool in = (reinterpret_cast<usbdevfs_urb*>(data->data)->endpoint & 0x80) != 0;
    g_object_unref(data);
    return in;
  }

  // Frees the error it is given. TRUE tells umockdev that the ioctl was answered, even though the
  // answer is a failure.
  gboolean fail(UMockdevIoctlClient* client, GError* error) {
    if (error != nullptr) g_error_free(error);
    umockdev_ioctl_client_complete(client, -1, EFAULT);
    return TRUE;
  }

  gboolean submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    GError* error = nullptr;
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), &error);
    if (data == nullptr) return fail(client, error);
    auto* raw = reinterpret_cast<usbdevfs_urb*>(data->data);
    const int length = raw->buffer_length;
    const unsigned char endpoint = raw->endpoint;
    UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(data, offsetof(usbdevfs_urb, buffer),
                                                            static_cast<gsize>(length), &error);
    if (buffer == nullptr) {
      g_object_unref(data);
      return fail(client, error);
    }
    ++submitted;
    Urb urb;
    urb.data = data;
    if ((endpoint & 0x80) == 0) {
      const std::vector<std::uint8_t> packet(buffer->data, buffer->data + length);
      urb.actualLength = length;
      // Queued before onPacket runs, so the program reaps its OUT transfer ahead of the IN
      // transfer with the reply.
      completed.push_back(std::move(urb));
      onPacket(packet);
    } else if (!outbox.empty()) {
      fill(urb);
      completed.push_back(std::move(urb));
    } else {
      pendingIn.push_back(std::move(urb));
    }
    g_object_unref(buffer);
    umockdev_ioctl_client_complete(client, 0, 0);
    return TRUE;
  }

  gboolean reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    // Neither reap request blocks here; with nothing finished, both get EAGAIN.
    if (completed.empty()) {
      umockdev_ioctl_client_complete(client, -1, EAGAIN);
      return TRUE;
    }
    Urb urb = std::move(completed.front());
    completed.pop_front();
    GError* error = nullptr;
    auto* raw = reinterpret_cast<usbdevfs_urb*>(urb.data->data);
    if (!urb.payload.empty()) {
      UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(
          urb.data, offsetof(usbdevfs_urb, buffer), static_cast<gsize>(raw->buffer_length), &error);
      if (buffer == nullptr) {
        g_object_unref(urb.data);
        return fail(client, error);
      }
      std::copy(urb.payload.begin(), urb.payload.end(), buffer->data);
      g_object_unref(buffer);
      raw = reinterpret_cast<usbdevfs_urb*>(urb.data->data);
    }
    raw->status = urb.status;
    raw->actual_length = urb.actualLength;
    UMockdevIoctlData* target = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), &error);
    if (target == nullptr) {
      g_object_unref(urb.data);
      return fail(client, error);
    }
    // Hands back the program's own URB address, by which it recognises the finished transfer.
    umockdev_ioctl_data_set_ptr(target, 0, urb.data);
    umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(target);
    g_object_unref(urb.data);
    return TRUE;
  }

  gboolean discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    // The argument is the URB's address in the program, so it is compared with the address each
    // waiting URB was read from.
    const gulong address = *reinterpret_cast<gulong*>(arg->data);
    const auto it = std::find_if(pendingIn.begin(), pendingIn.end(),
                                 [&](const Urb& urb) { return urb.data->client_addr == address; });
    if (it == pendingIn.end()) {
      umockdev_ioctl_client_complete(client, -1, EINVAL);
      return TRUE;
    }
    Urb urb = std::move(*it);
    pendingIn.erase(it);
    // A discarded URB still has to be reaped, as with the kernel; this status tells the program
    // that it was cancelled.
    urb.status = -ENOENT;
    urb.actualLength = 0;
    completed.push_back(std::move(urb));
    umockdev_ioctl_client_complete(client, 0, 0);
    return TRUE;
  }
};

SimulatedProgrammer::SimulatedProgrammer(SimulatedProgrammerOptions options)
    : state_(std::make_shared<State>(std::move(options))) {
  SimulatedUsbBus& bus = SimulatedUsbBus::instance();
  state_->deviceNumber = bus.nextDeviceNumber();
  char node[32];
  // The number is padded to three digits: device 2 gets /dev/bus/usb/001/002, while its sysfs name
  // below is plain 1-2.
  std::snprintf(node, sizeof node, "/dev/bus/usb/001/%03d", state_->deviceNumber);
  state_->devNode = node;
  state_->sysPath =
      "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(state_->deviceNumber);
  plug(true);
}

SimulatedProgrammer::~SimulatedProgrammer() {
  // An exception leaving a destructor would terminate the process, so a failure is only printed.
  try {
    unplug(true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "simulated programmer: %s\n", e.what());
  }
}

// The device in umockdev's record format: P is the path below /sys, N the node below /dev,
// E the udev properties, A the sysfs attributes (a literal "\n" ends each, as in sysfs) and
// H the binary "descriptors" attribute in hex.
std::string SimulatedProgrammer::record() const {
  const SimulatedProgrammerOptions& o = state_->options;
  char ids[64];
  std::snprintf(ids, sizeof ids, "A: idVendor=%04x\\n\nA: idProduct=%04x\\n\n", o.vendorId,
                o.productId);
  const std::string number = std::to_string(state_->deviceNumber);
  std::string text;
  text += "P: " + state_->sysPath.substr(std::string("/sys").size()) + "\n";
  text += "N: " + state_->devNode.substr(std::string("/dev/").size()) + "\n";
  text += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n";
  text += "E: DEVNAME=" + state_->devNode + "\n";
  text += "E: BUSNUM=001\nE: DEVNUM=" + state_->devNode.substr(state_->devNode.size() - 3) + "\n";
  text += "A: busnum=1\\n\nA: devnum=" + number + "\\n\nA: speed=12\\n\n";
  text += "A: bConfigurationValue=1\\n\nA: bNumConfigurations=1\\n\n";
  text += ids;
  text += "H: descriptors=" + hex(descriptors(o)) + "\n";
  return text;
}

void SimulatedProgrammer::plug(bool wait) {
  UMockdevTestbed* testbed = SimulatedUsbBus::instance().testbed();
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed, record().c_str(), &error)) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("cannot add the simulated programmer: " + message);
  }
  state_->handler = umockdev_ioctl_base_new();
  g_signal_connect(state_->handler, "handle-ioctl", G_CALLBACK(&State::onIoctl), state_.get());
  g_signal_connect(state_->handler, "client-connected", G_CALLBACK(&State::onConnected),
                   state_.get());
  if (!umockdev_testbed_attach_ioctl(testbed, state_->devNode.c_str(), state_->handler, &error)) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("cannot attach the simulated programmer: " + message);
  }
  state_->plugged = true;
  {
    const std::scoped_lock lock(state_->mutex);
    // Left set by an earlier unplug, it would refuse every transfer after a replug with ENODEV.
    state_->leaving = false;
  }
  if (wait && !SimulatedUsbBus::instance().waitUntilListed(state_->deviceNumber, true)) {
    throw std::runtime_error("libusb did not list the simulated programmer");
  }
}

void SimulatedProgrammer::unplug(bool wait) {
  if (!state_->plugged) return;
  // As the kernel does: the transfers in flight end with "no device", and the program gets to
  // reap them before the node goes away.
  {
    const std::scoped_lock lock(state_->mutex);
    // Set under the same lock that empties pendingIn, so no new IN URB can slip in behind it.
    state_->leaving = true;
    for (Urb& urb : state_->pendingIn) {
      urb.status = -ENODEV;
      urb.actualLength = 0;
      state_->completed.push_back(std::move(urb));
    }
    state_->pendingIn.clear();
  }
  waitUntil(
      [this] {
        // Locked per poll, not around the wait: the handler thread needs the mutex to reap. After
        // 300 ms the removal goes on regardless.
        const std::scoped_lock lock(state_->mutex);
        return state_->completed.empty();
      },
      std::chrono::milliseconds(300));
  UMockdevTestbed* testbed = SimulatedUsbBus::instance().testbed();
  umockdev_testbed_detach_ioctl(testbed, state_->devNode.c_str(), nullptr);
  g_signal_handlers_disconnect_by_data(state_->handler, state_.get());
  g_object_unref(state_->handler);
  state_->handler = nullptr;
  umockdev_testbed_uevent(testbed, state_->sysPath.c_str(), "remove");
  umockdev_testbed_remove_device(testbed, state_->sysPath.c_str());
  state_->plugged = false;
  {
    const std::scoped_lock lock(state_->mutex);
    // Releases the URBs that the program did not reap in time.
    state_->resetSession();
  }
  if (wait && !SimulatedUsbBus::instance().waitUntilListed(state_->deviceNumber, false)) {
    throw std::runtime_error("libusb still lists the unplugged programmer");
  }
}

void SimulatedProgrammer::replug(bool wait) {
  if (state_->plugged) return;
  // The state outlives the unplugging, so memory, logs and counters are as before.
  plug(wait);
}

bool SimulatedProgrammer::plugged() const { return state_->plugged; }
int SimulatedProgrammer::deviceNumber() const { return state_->deviceNumber; }
std::uint16_t SimulatedProgrammer::productId() const { return state_->options.productId; }

std::vector<std::uint8_t> SimulatedProgrammer::memory() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->memory;
}

void SimulatedProgrammer::setMemory(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != kMemorySize) throw std::invalid_argument("the memory holds 577 bytes");
  const std::scoped_lock lock(state_->mutex);
  // A read in progress sees the change from its next packet on, since each packet is cut from the
  // current memory.
  state_->memory = bytes;
}

std::vector<std::vector<std::uint8_t>> SimulatedProgrammer::received() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->received;
}

void SimulatedProgrammer::clearTraffic() {
  const std::scoped_lock lock(state_->mutex);
  state_->received.clear();
  state_->received.shrink_to_fit();
  state_->sent.clear();
  state_->sent.shrink_to_fit();
  state_->readAckChecks.clear();
  state_->readAckChecks.shrink_to_fit();
}

std::vector<std::vector<std::uint8_t>> SimulatedProgrammer::sent() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->sent;
}

std::vector<bool> SimulatedProgrammer::readAckChecks() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->readAckChecks;
}

int SimulatedProgrammer::opens() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->opens;
}
int SimulatedProgrammer::claims() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->claims;
}
int SimulatedProgrammer::releases() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->releases;
}
int SimulatedProgrammer::submittedUrbs() const {
  const std::scoped_lock lock(state_->mutex);
  // Counts accepted transfers of both directions, not those refused while unplugging.
  return state_->submitted;
}

std::vector<std::uint8_t> patternMemory(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(SimulatedProgrammer::kMemorySize);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Neighbours differ by 7 modulo 256: with seed 1 the bytes run 1, 8, 15, and index 37 gives
    // 260 & 0xFF = 4. The pattern repeats after 256 bytes.
    bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
  }
  return bytes;
}

}  // namespace ixa::sim
