// USB commands end to end: orvUsbDoSomething on its worker, the real libusb, a simulated
// programmer.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/usb/libusb_transport.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "usb_sim_fixture.h"

namespace ixa::sim {
namespace {

// Runs commands through UsbCommandRunner against a SimulatedProgrammer and compares what both ends
// saw: the result on the caller's side, the packets and counters on the device's. The programmer
// has to exist before registerModel(), because registering enumerates the bus and stores the
// attach flag that the runner later obeys. Most tests then call the fixture's run(), which pumps
// the loop until the result arrives; those concerned with threads, timing or shutdown start
// orvUsbDoSomething themselves. The log, the recorded calls and the global device lists are shared
// within a test.
constexpr std::uint16_t kPid = 291;

// Builds the whole 64-byte packet, zeros included, so comparing it with a received packet also
// checks that nothing stray follows the two command bytes.
std::vector<std::uint8_t> commandPacket(std::uint8_t code) {
  std::vector<std::uint8_t> packet(64, 0);
  packet[0] = 0x40;
  packet[1] = code;
  return packet;
}

// 640 is ten packets of 64 bytes, the size in which images travel. A 577-byte image gains 63 zeros
// here; the argument itself stays unchanged.
std::vector<std::uint8_t> paddedImage(const std::vector<std::uint8_t>& memory) {
  std::vector<std::uint8_t> image = memory;
  image.resize(640, 0);
  return image;
}

using UsbCommandSimTest = UsbSimTest;

TEST_F(UsbCommandSimTest, FullReadReturns640BytesAndAcknowledgesEachPacketWithItsCopy) {
  SimulatedProgrammer programmer({.productId = kPid});
  programmer.setMemory(patternMemory(3));
  registerModel(kPid);
  UsbCommandRunner runner(recording());

  const UsbCommandResult result = run(runner, kPid, usbCmdReadCfg());

  ASSERT_FALSE(result.failed()) << *result.error;
  EXPECT_EQ(result.bytes, paddedImage(programmer.memory()));
  const auto received = programmer.received();
  ASSERT_EQ(received.size(), 11u);  // the command, then one acknowledgement per packet
  EXPECT_EQ(received[0], commandPacket(100));
  const auto sent = programmer.sent();
  ASSERT_EQ(sent.size(), 11u);  // ten data packets and the final acknowledgement
  // The index is shifted by one because received[0] is the command: the acknowledgement of sent[0]
  // is received[1], and that of sent[9] is received[10].
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(received[i + 1], sent[i]) << "ack #" << i;
  EXPECT_EQ(programmer.readAckChecks(), std::vector<bool>(10, true));
  EXPECT_EQ(programmer.claims(), 1);
  EXPECT_EQ(programmer.releases(), 1);
  // The interface must be released while the device is still open, so the order matters here as
  // much as the presence of both calls.
  EXPECT_EQ(closingCalls(), (std::vector<std::string>{"release", "close"}));
  EXPECT_TRUE(log.contains("[USB COMMAND][USB_CMD_READCFG]"));
  EXPECT_TRUE(log.contains("[RX#9] received: 64"));
  EXPECT_TRUE(log.contains("[ACK#9] ack: 64"));
}

TEST_F(UsbCommandSimTest, ReadThatStopsAfterThirdPacketKeeps192BytesAndStillReleasesAndCloses) {
  SimulatedProgrammer programmer({.productId = kPid, .stopAfterPacket = 3});
  programmer.setMemory(patternMemory(5));
  registerModel(kPid);
  UsbCommandRunner runner(recording());

  const UsbCommandResult result = run(runner, kPid, usbCmdReadCfg());

  // A read cut short by silence still counts as a success, so a caller learns of the missing data
  // from the length of the bytes, not from failed().
  ASSERT_FALSE(result.failed()) << *result.error;
  const auto image = paddedImage(programmer.memory());
  // Three whole packets arrived before the silence: 3 * 64 = 192 bytes. They come back without
  // being padded to 640.
  EXPECT_EQ(result.bytes, std::vector<std::uint8_t>(image.begin(), image.begin() + 192));
  EXPECT_EQ(programmer.received().size(), 4u);  // no acknowledgement after the silence
  // The command, three reads with their acknowledgements, the read that timed out; no final ack.
  EXPECT_EQ(programmer.submittedUrbs(), 8);
  // Packets are numbered from zero, so #3 is the fourth read, the first one left unanswered. The
  // absence of RX#4 shows that the loop stops at the first time-out.
  EXPECT_TRUE(log.contains("[ERRORE txrx #3]: LIBUSB_ERROR_TIMEOUT"));
  EXPECT_FALSE(log.contains("[RX#4]"));
  EXPECT_EQ(programmer.releases(), 1);
  EXPECT_EQ(closingCalls(), (std::vector<std::string>{"release", "close"}));
}

TEST_F(UsbCommandSimTest, WriteSendsCommandThenTenPaddedPacketsAndAnswersOneOnFinalAck) {
  // Both sizes must give ten data packets. 577 bytes fill nine packets and put one byte in the
  // tenth; 100 bytes fill one packet and 36 bytes of the second, and the other eight are all
  // zeros.
  for (const std::size_t size : {std::size_t{577}, std::size_t{100}}) {
    SCOPED_TRACE("image of " + std::to_string(size) + " bytes");
    SimulatedProgrammer programmer({.productId = kPid});
    // registerModel() appends, so without this the second pass would leave two entries with the
    // same product id in the list.
    orvDeviceUsbList().clear();
    registerModel(kPid);
    UsbCommandRunner runner;
    const std::vector<std::uint8_t> full = patternMemory(9);
    const std::vector<std::uint8_t> image(full.begin(), full.begin() + static_cast<long>(size));

    const UsbCommandResult result = run(runner, kPid, usbCmdWriteCfg(), image);

    ASSERT_FALSE(result.failed()) << *result.error;
    EXPECT_EQ(result.bytes, std::vector<std::uint8_t>{1});
    const auto received = programmer.received();
    ASSERT_EQ(received.size(), 11u);
    EXPECT_EQ(received[0], commandPacket(101));
    std::vector<std::uint8_t> sentImage;
    for (std::size_t i = 1; i < received.size(); ++i) {
      ASSERT_EQ(received[i].size(), 64u) << "packet #" << i - 1;
      sentImage.insert(sentImage.end(), received[i].begin(), received[i].end());
    }
    EXPECT_EQ(sentImage, paddedImage(image));
    if (size == 577) {
      std::vector<std::uint8_t> last(64, 0);
      // Nine full packets cover indexes 0 to 575, so image[576] is alone at the start of the last
      // one, with 63 zeros behind it.
      last[0] = image[576];
      EXPECT_EQ(received[10], last);
      EXPECT_EQ(programmer.memory(), image);
    }
    // One log line: the number stays beside its label.
    EXPECT_TRUE(log.contains("Padding bytes: 63, padded buffer: 640"));
  }
}

TEST_F(UsbCommandSimTest, WriteWhoseFinalAckNeverComesAnswersZero) {
  SimulatedProgrammer programmer({.productId = kPid, .finalAck = false});
  registerModel(kPid);
  UsbCommandRunner runner;

  const UsbCommandResult result = run(runner, kPid, usbCmdWriteCfg(), patternMemory(2));

  // The missing acknowledgement is not reported as an error: the write answers a single 0 where a
  // confirmed one answers 1. Checking failed() alone would take this write for a good one.
  ASSERT_FALSE(result.failed()) << *result.error;
  EXPECT_EQ(result.bytes, std::vector<std::uint8_t>{0});
  EXPECT_EQ(programmer.received().size(), 11u);  // everything was sent all the same
  EXPECT_TRUE(log.contains("[FINAL ACK] LIBUSB_ERROR_TIMEOUT"));
  EXPECT_EQ(programmer.releases(), 1);
}

TEST_F(UsbCommandSimTest, DeviceWithoutInEndpointFailsBeforeAnyTransferAndIsClosed) {
  SimulatedProgrammer programmer({.productId = kPid, .inEndpoint = false});
  registerModel(kPid);
  UsbCommandRunner runner(recording());

  const UsbCommandResult result = run(runner, kPid, usbCmdReadCfg());

  ASSERT_TRUE(result.failed());
  EXPECT_NE(result.error->find("no IN endpoint"), std::string::npos) << *result.error;
  EXPECT_TRUE(result.bytes.empty());
  EXPECT_EQ(programmer.submittedUrbs(), 0);
  EXPECT_EQ(programmer.claims(), 0);
  EXPECT_EQ(programmer.opens(), 1);
  // The full list is compared, not just its tail, to show that the endpoint check comes between
  // reading the configuration and claiming. Nothing was claimed, so there is nothing to release,
  // but the opened device still has to be closed.
  EXPECT_EQ(*calls, (std::vector<std::string>{"open", "configuration", "close"}));
}

TEST_F(UsbCommandSimTest, DetachedEntryMakesNoLibraryCallAndAnswersEmpty) {
  SimulatedProgrammer programmer({.productId = kPid});
  // The reference points at the entry inside the global list, so clearing the flag below changes
  // what the runner will look up.
  OrvDeviceUsb& entry = registerModel(kPid);
  entry.attached = false;  // as left by an earlier attach test
  int transports = 0;
  // Counting in the factory shows that a detached entry is turned away before a transport is even
  // created, not merely before it is opened.
  UsbCommandRunner runner([&] {
    ++transports;
    return std::make_unique<LibusbTransport>();
  });

  const UsbCommandResult result = run(runner, kPid, usbCmdReadCfg());

  // Being detached is no failure: the caller gets empty bytes and no error, unlike the unknown
  // product id, which does set one.
  EXPECT_FALSE(result.failed());
  EXPECT_TRUE(result.bytes.empty());
  EXPECT_EQ(transports, 0);
  EXPECT_EQ(programmer.opens(), 0);
  EXPECT_TRUE(log.contains("[NO PERMISSION]"));
  EXPECT_FALSE(log.contains("[USB COMMAND]"));
}

TEST_F(UsbCommandSimTest, InformationCommandReturnsTheDevicesSingleAnswer) {
  SimulatedProgrammer programmer({.productId = kPid, .infoAnswer = {'D', 'S', 'P', 0x01, 0x07}});
  registerModel(kPid);
  UsbCommandRunner runner;
  const OrvUsbCmd info{"USB_CMD_GETINFO", {0x40, 0x66}, 577};

  const UsbCommandResult result = run(runner, kPid, info);

  ASSERT_FALSE(result.failed()) << *result.error;
  EXPECT_EQ(result.bytes, (std::vector<std::uint8_t>{'D', 'S', 'P', 0x01, 0x07}));
  // Only the command reached the device: a single answer is not acknowledged, whereas a
  // configuration read echoes each packet back.
  EXPECT_EQ(programmer.received().size(), 1u);
}

TEST_F(UsbCommandSimTest, ProgrammerUnpluggedSinceTheLastEnumerationFailsTheCommand) {
  SimulatedProgrammer programmer({.productId = kPid});
  registerModel(kPid);
  programmer.unplug();  // no notification: the lists still say attached
  UsbCommandRunner runner;

  const UsbCommandResult result = run(runner, kPid, usbCmdReadCfg());

  ASSERT_TRUE(result.failed());
  // 0x0123 is kPid, 291 in decimal, written as four hexadecimal digits. The stale attached flag
  // lets the command start, and the failure comes from the device no longer being there.
  EXPECT_NE(result.error->find("product id 0x0123"), std::string::npos) << *result.error;
}

TEST_F(UsbCommandSimTest, ResultArrivesThroughTheCallersLoopOnly) {
  SimulatedProgrammer programmer({.productId = kPid});
  registerModel(kPid);
  UsbCommandRunner runner;
  int calls = 0;
  std::thread::id deliveredOn;

  // Called directly because run() would pump the loop at once and hide the moment between starting
  // the command and delivering its result.
  runner.orvUsbDoSomething(kPid, usbCmdReadCfg(), {0}, loop.poster(), [&](UsbCommandResult) {
    ++calls;
    deliveredOn = std::this_thread::get_id();
  });
  EXPECT_EQ(calls, 0);  // never from inside the call
  ASSERT_TRUE(loop.runUntil([&] { return calls == 1; }, std::chrono::seconds(30)));
  // The callback runs inside runUntil() on the test's own thread, which is why it can change plain
  // local variables without a lock.
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST_F(UsbCommandSimTest, ListsRebuiltWhileATransferRunsDoNotDisturbIt) {
  // The missing final acknowledgement keeps the command busy for a whole time-out.
  SimulatedProgrammer programmer({.productId = kPid, .finalAck = false});
  programmer.setMemory(patternMemory(6));
  registerModel(kPid);
  UsbCommandRunner runner;
  std::optional<UsbCommandResult> result;
  runner.orvUsbDoSomething(kPid, usbCmdReadCfg(), {0}, loop.poster(),
                           [&](UsbCommandResult r) { result = std::move(r); });
  // Waits until the device has the command packet, so that the lists are changed during the
  // transfer and not before it begins.
  ASSERT_TRUE(waitUntil([&] { return !programmer.received().empty(); }));

  // What a hot-plug reaction and a browser rebuilding its USB category do meanwhile.
  orvDeviceUsbList().clear();
  usbDeviceList().reset();
  SimulatedProgrammer other({.productId = kPid + 1});
  orvDeviceUsbList().push_back({"Other", kOrvUsbVendorId, kPid + 1, false});
  orvUsbRefreshOnHotplug(UsbHotplugEvent{UsbHotplugKind::Added, other.deviceNumber()},
                         libusbEnumerator(), "devices_browser");

  ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, std::chrono::seconds(30)));
  ASSERT_FALSE(result->failed()) << *result->error;
  // A read needs no final acknowledgement to succeed: all ten packets arrived, so the full 640
  // bytes are returned. In a write the same silence turns the answer into 0.
  EXPECT_EQ(result->bytes, paddedImage(programmer.memory()));
}

TEST_F(UsbCommandSimTest, EndingTheRunnerFinishesEveryStartedCommandOnce) {
  SimulatedProgrammer programmer({.productId = kPid});
  programmer.setMemory(patternMemory(4));
  registerModel(kPid);
  constexpr int kCommands = 3;
  // One counter per command, declared outside the runner's scope because the callbacks hold a
  // reference to it and run after the runner has gone.
  std::vector<int> ends(kCommands, 0);
  {
    UsbCommandRunner runner;
    for (int i = 0; i < kCommands; ++i) {
      runner.orvUsbDoSomething(kPid, usbCmdReadCfg(), {0}, loop.poster(),
                               [&ends, i](UsbCommandResult r) {
                                 EXPECT_FALSE(r.failed()) << *r.error;
                                 ++ends[static_cast<std::size_t>(i)];
                               });
    }
  }  // waits for the command in progress and the queued ones
  // The runner's end only guarantees that the commands have run. Their results are still queued on
  // the loop and reach the callbacks here.
  loop.runUntilIdle();
  // Exactly one each: a 0 would mean a lost result, a 2 one delivered twice.
  EXPECT_EQ(ends, std::vector<int>(kCommands, 1));
}

TEST_F(UsbCommandSimTest, UnknownProgrammerFailsWithoutTouchingTheBus) {
  SimulatedProgrammer programmer({.productId = kPid});
  registerModel(kPid);
  UsbCommandRunner runner;

  const UsbCommandResult result = run(runner, 999, usbCmdReadCfg());

  ASSERT_TRUE(result.failed());
  EXPECT_NE(result.error->find("999"), std::string::npos) << *result.error;
  // A registered programmer is on the bus, yet it is not opened: an id absent from the list never
  // falls back to another device.
  EXPECT_EQ(programmer.opens(), 0);
}

}  // namespace
}  // namespace ixa::sim
