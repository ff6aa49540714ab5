/*
 * Carries one programmer command from a device id to the answer bytes. The resolving step copies
 * the target out of the shared lists; the running step opens the transport, picks two endpoints of
 * the first interface, claims it, and hands a Pipe to the read, write or information exchange that
 * the command's name selects. Two guard objects undo the claim and the opening in reverse order,
 * also when an exception passes through. A failed bulk write is only logged, while a failed bulk
 * read throws, and each exchange decides for itself what that failure means.
 */
#include "usb/usb_command.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "usb/usb_error.h"
#include "usb/usb_transport.h"
#include "usb/usb_utils.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "usb_utils";
// The information answer comes in one read of the configuration's size, whatever the command says.
constexpr std::size_t kInfoAnswerLength = 577;

// The mask keeps the low 16 bits, so the text has four digits whatever the value: 1240 gives
// 0x04D8.
std::string hex4(std::int64_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(value & 0xFFFF));
  return text;
}

// Gives the product id in hexadecimal and in decimal, so that it can be matched with the decimal
// device ids of other messages: 291 reads 0x0123 (291).
std::string deviceText(std::int64_t vendorId, std::int64_t productId) {
  return "vendor id " + hex4(vendorId) + ", product id " + hex4(productId) + " (" +
         std::to_string(productId) + ")";
}

// "[64, 100, 0, ...]": only for command packets, which carry no configuration data.
std::string packetText(std::span<const std::uint8_t> bytes) {
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(bytes[i]);
  }
  return text + "]";
}

// The numbers are printed in decimal, so an IN endpoint shows direction 128 and an OUT endpoint 0.
std::string configurationText(const std::vector<UsbInterfaceSetting>& interfaces) {
  std::string text = "[";
  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    const UsbInterfaceSetting& setting = interfaces[i];
    if (i > 0) text += ", ";
    text += "{interface: " + std::to_string(setting.interfaceNumber) +
            ", alt: " + std::to_string(setting.alternateSetting) + ", endpoints: [";
    for (std::size_t e = 0; e < setting.endpoints.size(); ++e) {
      if (e > 0) text += ", ";
      text += "{number: " + std::to_string(setting.endpoints[e].number) +
              ", direction: " + std::to_string(setting.endpoints[e].direction) + "}";
    }
    text += "]}";
  }
  return text + "]";
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when an outcome is added. Opened is listed for completeness: usbRunCommand asks for a text only
// when the opening did not succeed.
std::string openFailureText(UsbOpenOutcome outcome, std::int64_t vendorId, std::int64_t productId) {
  const std::string device = deviceText(vendorId, productId);
  switch (outcome) {
    case UsbOpenOutcome::NoPermission:
      return "no permission to open the USB device with " + device +
             " (install packaging/linux/70-ixa-usb-programmers.rules and plug the programmer "
             "in again)";
    case UsbOpenOutcome::NotFound:
      return "the USB device with " + device + " is no longer attached";
    case UsbOpenOutcome::Opened:
    case UsbOpenOutcome::Failed:
      break;
  }
  return "the USB device with " + device + " could not be opened";
}

// Closes the device when the command ends, whichever way it ends.
class OpenDevice {
 public:
  explicit OpenDevice(UsbTransport& transport) : transport_(transport) {}
  OpenDevice(const OpenDevice&) = delete;
  OpenDevice& operator=(const OpenDevice&) = delete;
  ~OpenDevice() {
    // An exception that left a destructor would end the program, so whatever close() throws is
    // caught and logged here.
    try {
      transport_.close();
      logInfo("[CLOSE] device closed", kTag);
    } catch (const std::exception& e) {
      logError(std::string("[CLOSE] ") + e.what(), kTag);
    } catch (...) {
      logError("[CLOSE] unknown error", kTag);
    }
  }

 private:
  // Not owned: the transport has to outlive this guard.
  UsbTransport& transport_;
};

// Releases the claimed interface when the command ends, before the device is closed.
class ClaimedInterface {
 public:
  ClaimedInterface(UsbTransport& transport, int number) : transport_(transport), number_(number) {}
  ClaimedInterface(const ClaimedInterface&) = delete;
  ClaimedInterface& operator=(const ClaimedInterface&) = delete;
  ~ClaimedInterface() {
    const std::string head = "[RELEASE] interface " + std::to_string(number_);
    try {
      const int result = transport_.releaseInterface(number_);
      // A failed release is logged and nothing more, so the caller still gets the result or the
      // exception of the command itself.
      if (result == 0) {
        logInfo(head + " released", kTag);
      } else {
        logError(head + ": " + transport_.errorName(result), kTag);
      }
    } catch (const std::exception& e) {
      logError(head + ": " + e.what(), kTag);
    } catch (...) {
      logError(head + ": unknown error", kTag);
    }
  }

 private:
  UsbTransport& transport_;
  int number_;
};

// The two endpoints of the claimed interface, with the fixed time-out of every transfer.
class Pipe {
 public:
  Pipe(UsbTransport& transport, std::uint8_t outAddress, std::uint8_t inAddress)
      : transport_(transport), out_(outAddress), in_(inAddress) {}

  // A failed write is no error here: it yields -1 and is only printed.
  int send(std::span<const std::uint8_t> bytes) {
    const int written = transport_.bulkOut(out_, bytes, kUsbTransferTimeout);
    if (written >= 0) return written;
    logPrint("bulk write of " + std::to_string(bytes.size()) +
                 " bytes failed: " + transport_.errorName(written),
             kTag);
    return -1;
  }
  // Throws UsbTransferError.
  std::vector<std::uint8_t> receive(std::size_t length) {
    return transport_.bulkIn(in_, length, kUsbTransferTimeout);
  }

 private:
  UsbTransport& transport_;
  std::uint8_t out_;
  std::uint8_t in_;
};

// Sends the command, then reads the planned number of packets and echoes each one, and returns
// what arrived. For size 577 the plan is 10 packets, and ten full ones give 640 bytes, as the
// padding is not cut off here. A failed read does not throw: the caller can only tell it from the
// shorter result. If the read for index 3 fails after three full packets, 192 bytes come back.
std::vector<std::uint8_t> readExchange(Pipe& pipe, const OrvUsbCmd& command) {
  const UsbPacketPlan plan = usbPacketPlan(command.size);
  logSuccess("[" + command.name + "] reading the configuration", kTag);
  // The result is not tested; a command that could not be sent shows in the log, and the reads
  // below are tried all the same.
  pipe.send(command.packet);
  logInfo("[" + command.name + "] size: " + std::to_string(command.size) + ", packets: " +
              std::to_string(plan.packetCount) + ", packet: " + packetText(command.packet),
          kTag);
  std::vector<std::uint8_t> received;
  received.reserve(plan.paddedLength);
  for (std::size_t i = 0; i < plan.packetCount; ++i) {
    try {
      const std::vector<std::uint8_t> packet = pipe.receive(kUsbPacketLength);
      // Appended by the length that really arrived; a short packet is not filled up to 64 bytes.
      received.insert(received.end(), packet.begin(), packet.end());
      logInfo("[RX#" + std::to_string(i) + "] received: " + std::to_string(packet.size()), kTag);
      // The acknowledgement of a packet is the same packet sent back unchanged. If sending it
      // fails, the log shows -1 and the loop goes on.
      const int acked = pipe.send(packet);
      logInfo("[ACK#" + std::to_string(i) + "] ack: " + std::to_string(acked), kTag);
    } catch (const UsbTransferError& e) {
      logError("[ERRORE txrx #" + std::to_string(i) + "]: " + e.what(), kTag);
      return received;  // no further cycle and no final acknowledgement
    }
  }
  // The data is complete at this point; a missing final acknowledgement does not spoil it.
  try {
    const std::vector<std::uint8_t> finalAck = pipe.receive(kUsbPacketLength);
    logInfo("[FINAL ACK] " + std::to_string(finalAck.size()), kTag);
  } catch (const UsbTransferError& e) {
    logError(std::string("[FINAL ACK] ") + e.what(), kTag);
  }
  return received;
}

// Pads the data to whole packets, sends the command and waits for its acknowledgement before any
// data goes out; without that acknowledgement nothing more is sent. Then each packet is sent and
// one answer read for it. A failure inside that loop is logged and the next packet still follows,
// because the read after the loop settles the result.
std::vector<std::uint8_t> writeExchange(Pipe& pipe, const OrvUsbCmd& command,
                                        std::span<const std::uint8_t> data) {
  // The braces make a vector of one byte with the value 0; parentheses would make an empty one.
  const std::vector<std::uint8_t> failed{0};
  const UsbPacketPlan plan = usbPacketPlan(command.size);
  logSuccess("[" + command.name + "] writing the configuration", kTag);
  // The limit is the padded length, not the command's size: for size 577, up to 640 bytes are
  // accepted. This test also keeps the copy below inside the buffer.
  if (data.size() > plan.paddedLength) {
    logError("[ERRORE] " + std::to_string(data.size()) + " bytes do not fit the " +
                 std::to_string(plan.paddedLength) + "-byte transfer",
             kTag);
    return failed;
  }
  // Filled with zeros first, so data shorter than the transfer is followed by zeros and the last
  // packet is as long as the others. With 577 bytes, packet 9 holds the byte at offset 576 and 63
  // zeros.
  std::vector<std::uint8_t> buffer(plan.paddedLength, 0);
  std::copy(data.begin(), data.end(), buffer.begin());
  logWarning("Padding bytes: " + std::to_string(plan.padding) +
                 ", padded buffer: " + std::to_string(buffer.size()),
             kTag);

  pipe.send(command.packet);
  logInfo("[" + command.name + "] size: " + std::to_string(data.size()) + ", packets: " +
              std::to_string(plan.packetCount) + ", packet: " + packetText(command.packet),
          kTag);
  try {
    // What counts is that an answer arrives; its content is not compared with anything, and only
    // its length is logged.
    const std::vector<std::uint8_t> ack = pipe.receive(kUsbPacketLength);
    logInfo("[ACK] received: " + std::to_string(ack.size()), kTag);
  } catch (const UsbTransferError& e) {
    logError("[ACK] " + std::string(e.what()), kTag);
    return failed;
  }

  for (std::size_t i = 0; i < plan.packetCount; ++i) {
    // The padded length is the packet count times 64, so the last view ends exactly at the end of
    // the buffer: 9 * 64 + 64 = 640.
    const std::span<const std::uint8_t> packet(buffer.data() + i * kUsbPacketLength,
                                               kUsbPacketLength);
    const int written = pipe.send(packet);
    logInfo("[TX#" + std::to_string(i) + "] " + std::to_string(written), kTag);
    try {
      const std::vector<std::uint8_t> ack = pipe.receive(kUsbPacketLength);
      logInfo("[ACK#" + std::to_string(i) + "] received: " + std::to_string(ack.size()), kTag);
    } catch (const UsbTransferError& e) {
      // Only the final acknowledgement decides the result.
      logError("[ERRORE txrx #" + std::to_string(i) + "]: " + e.what(), kTag);
    }
  }

  try {
    const std::vector<std::uint8_t> finalAck = pipe.receive(kUsbPacketLength);
    logInfo("[FINAL ACK] " + std::to_string(finalAck.size()), kTag);
    return {1};
  } catch (const UsbTransferError& e) {
    logError(std::string("[FINAL ACK] ") + e.what(), kTag);
    return failed;
  }
}

// The one exchange that lets a failed read through: UsbTransferError reaches the caller of
// usbRunCommand, after the guards have released the interface and closed the device.
std::vector<std::uint8_t> infoExchange(Pipe& pipe, const OrvUsbCmd& command) {
  logSuccess("[" + command.name + "] reading the device information", kTag);
  const int written = pipe.send(command.packet);
  logInfo("[" + command.name + "] written: " + std::to_string(written), kTag);
  return pipe.receive(kInfoAnswerLength);
}

}  // namespace

// The attached flag is tested before the device list. An entry that is not attached therefore
// gives an absent result even when nothing has been enumerated, and the errors about the list can
// only arise for an entry marked as attached.
std::optional<UsbCommandTarget> usbResolveCommandTarget(std::int64_t deviceId,
                                                        const OrvUsbCmd& command) {
  const auto& entries = orvDeviceUsbList();
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const OrvDeviceUsb& e) { return e.pid == deviceId; });
  if (entry == entries.end()) {
    throw UsbError("no USB programmer is registered for device " + std::to_string(deviceId));
  }
  // This reads the stored answer of the last attach test and does not look at the bus again.
  if (!orvUsbIhavePermission(*entry)) {
    logError("[NO PERMISSION]", kTag);
    return std::nullopt;
  }
  logWarning("[USB COMMAND][" + command.name + "]", kTag);
  const auto& devices = usbDeviceList();
  if (!devices) throw UsbError("the USB devices have not been enumerated yet");
  const auto device =
      std::find_if(devices->begin(), devices->end(), [&](const UsbDeviceRecord& record) {
        // The vendor id compared is the constant, not the entry's own vid; the entry supplies only
        // the product id.
        return record.vendorId == kOrvUsbVendorId && record.productId == entry->pid;
      });
  if (device == devices->end()) {
    throw UsbError("no USB device with " + deviceText(kOrvUsbVendorId, entry->pid) +
                   " is attached");
  }
  // Both are copied, so the target stays valid when a refresh replaces the list that the iterator
  // points into.
  return UsbCommandTarget{*entry, *device};
}

// Each guard is created only after its step has succeeded, so an early error undoes exactly what
// was done: a failed opening closes nothing, and a failed claim closes the device without
// releasing the interface.
std::vector<std::uint8_t> usbRunCommand(UsbTransport& transport, const UsbCommandTarget& target,
                                        const OrvUsbCmd& command,
                                        std::span<const std::uint8_t> data) {
  const std::uint16_t vendorId = target.device.vendorId;
  const std::uint16_t productId = target.device.productId;
  const UsbOpenOutcome opened = transport.open(vendorId, productId);
  logInfo("[OPEN] vid=" + std::to_string(vendorId) + " pid=" + std::to_string(productId) + ": " +
              (opened == UsbOpenOutcome::Opened ? "true" : "false"),
          kTag);
  if (opened != UsbOpenOutcome::Opened)
    throw UsbError(openFailureText(opened, vendorId, productId));
  // Has to be declared before the claim guard: locals are destroyed in reverse order, so the
  // interface is released while the device is still open.
  const OpenDevice closeOnExit(transport);

  const std::vector<UsbInterfaceSetting> interfaces = transport.configuration();
  logInfo("[CONFIG] " + configurationText(interfaces), kTag);
  if (interfaces.empty()) {
    throw UsbError("the USB device with " + deviceText(vendorId, productId) + " has no interface");
  }
  // Valid only after the test for an empty list. This is the first alternate setting in descriptor
  // order; later entries are logged but not searched for endpoints.
  const UsbInterfaceSetting& first = interfaces.front();
  // Finds the first endpoint with the given direction, or end() when there is none. The returned
  // iterators point into the interfaces vector, which must stay unchanged until the addresses have
  // been built.
  const auto endpointWith = [&](std::uint8_t direction) {
    return std::find_if(first.endpoints.begin(), first.endpoints.end(),
                        [&](const UsbEndpoint& e) { return e.direction == direction; });
  };
  const auto out = endpointWith(0x00);
  const auto in = endpointWith(0x80);
  // When both endpoints are missing, the message names IN.
  if (out == first.endpoints.end() || in == first.endpoints.end()) {
    throw UsbError("the first interface of the USB device with " + deviceText(vendorId, productId) +
                   " has no " + (in == first.endpoints.end() ? "IN" : "OUT") + " endpoint");
  }

  const int claimed = transport.claimInterface(first.interfaceNumber);
  logInfo("[CLAIM] interface " + std::to_string(first.interfaceNumber) + ": " +
              (claimed == 0 ? "true" : transport.errorName(claimed)),
          kTag);
  if (claimed != 0) {
    throw UsbError("interface " + std::to_string(first.interfaceNumber) +
                   " of the USB device with " + deviceText(vendorId, productId) +
                   " could not be claimed: " + transport.errorName(claimed));
  }
  const ClaimedInterface releaseOnExit(transport, first.interfaceNumber);

  // Joins number and direction bit into the endpoint address again: number 1 with direction 0x80
  // gives 0x81. The casts are needed because the OR of two bytes is an int.
  Pipe pipe(transport, static_cast<std::uint8_t>(out->number | out->direction),
            static_cast<std::uint8_t>(in->number | in->direction));
  // The name alone chooses the exchange. A command with another name still opens the device and
  // claims the interface, but sends nothing and returns an empty vector. The data argument matters
  // only for writing.
  if (command.name == "USB_CMD_READCFG") return readExchange(pipe, command);
  if (command.name == "USB_CMD_WRITECFG") return writeExchange(pipe, command, data);
  if (command.name == "USB_CMD_GETINFO") return infoExchange(pipe, command);
  logError("[USB COMMAND][" + command.name + "] not managed", kTag);
  return {};
}

std::vector<std::uint8_t> orvUsbDoSomething(UsbTransport& transport, std::int64_t deviceId,
                                            const OrvUsbCmd& command,
                                            std::span<const std::uint8_t> data) {
  const std::optional<UsbCommandTarget> target = usbResolveCommandTarget(deviceId, command);
  // The transport is not touched when there is no target. Errors thrown by either step pass
  // through to the caller.
  if (!target) return {};
  return usbRunCommand(transport, *target, command, data);
}

}  // namespace ixa
