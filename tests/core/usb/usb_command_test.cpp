// The protocol's rules that a well-behaved programmer never exercises, over a scripted transport.
// The main roads run against the simulated programmer (tests/platform/usb).
#include "usb/usb_command.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "usb/usb_error.h"
#include "usb/usb_transport.h"
#include "usb/usb_utils.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr int kTimeout = -7;  // the library's time-out code, as far as this stand-in is concerned

// Answers bulk reads from a script; records every call. A script entry is either the bytes of a
// packet or the error name of a failed read. An empty script makes every read time out.
class ScriptedTransport final : public UsbTransport {
 public:
  using Reply = std::variant<std::vector<std::uint8_t>, std::string>;

  UsbOpenOutcome open(std::uint16_t, std::uint16_t) override {
    calls.push_back("open");
    return openOutcome;
  }
  std::vector<UsbInterfaceSetting> configuration() override {
    calls.push_back("configuration");
    return interfaces;
  }
  int claimInterface(int) override {
    calls.push_back("claim");
    return claimResult;
  }
  int releaseInterface(int) override {
    calls.push_back("release");
    return 0;
  }
  void close() override { calls.push_back("close"); }
  int bulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> bytes,
              std::chrono::milliseconds) override {
    calls.push_back("out");
    EXPECT_EQ(endpoint, 0x01);
    written.emplace_back(bytes.begin(), bytes.end());
    // Without a set writeResult the whole packet counts as sent. A set one applies to each later
    // write too, and the bytes are recorded in either case.
    return writeResult.value_or(static_cast<int>(bytes.size()));
  }
  std::vector<std::uint8_t> bulkIn(std::uint8_t endpoint, std::size_t length,
                                   std::chrono::milliseconds) override {
    calls.push_back("in");
    EXPECT_EQ(endpoint, 0x82);
    if (replies.empty()) throw UsbTransferError("LIBUSB_ERROR_TIMEOUT");
    Reply reply = std::move(replies.front());
    replies.pop_front();
    // A text entry takes the same path as an exhausted script, so callers see one kind of failure;
    // the entry is already off the queue and the next read moves on.
    if (auto* error = std::get_if<std::string>(&reply)) throw UsbTransferError(*error);
    auto bytes = std::get<std::vector<std::uint8_t>>(std::move(reply));
    // Hands over no more than was asked for; a shorter packet keeps its length.
    if (bytes.size() > length) bytes.resize(length);
    return bytes;
  }
  std::string errorName(int code) const override {
    return code == kTimeout ? "LIBUSB_ERROR_TIMEOUT" : "LIBUSB_ERROR_BUSY";
  }

  UsbOpenOutcome openOutcome = UsbOpenOutcome::Opened;
  // One interface with OUT endpoint 1 and IN endpoint 2. Bit 7 marks the IN direction, so the
  // addresses expected in bulkOut and bulkIn are 0x01 and 0x82 (0x80 | 2).
  std::vector<UsbInterfaceSetting> interfaces = {{0, 0, {{1, 0x00}, {2, 0x80}}}};
  int claimResult = 0;
  std::optional<int> writeResult;
  std::deque<Reply> replies;
  std::vector<std::string> calls;
  std::vector<std::vector<std::uint8_t>> written;
};

std::vector<std::uint8_t> packet(std::uint8_t fill) { return std::vector<std::uint8_t>(64, fill); }

// Runs commands over the scripted transport with the device lists filled for product 291, and
// keeps the log lines for logged() to search.
class UsbCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    usbDeviceList() = std::vector<UsbDeviceRecord>{{"5", 0x04D8, 291, 1}};
    // Marked as attached, because orvUsbIhavePermission() answers from this flag and not from the
    // enumerated list.
    orvDeviceUsbList() = {{"DSP", kOrvUsbVendorId, 291, true}};
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture is destroyed. The lists
    // are shared by the whole process and would otherwise reach the next test.
    resetLogSink();
    usbDeviceList().reset();
    orvDeviceUsbList().clear();
  }
  bool logged(const std::string& text) const {
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::uint8_t> run(const OrvUsbCmd& command, std::vector<std::uint8_t> data = {0}) {
    return orvUsbDoSomething(transport, 291, command, data);
  }

  ScriptedTransport transport;
  std::vector<std::string> lines;
};

TEST_F(UsbCommandTest, OpeningWithoutPermissionNamesVendorAndProductId) {
  transport.openOutcome = UsbOpenOutcome::NoPermission;

  try {
    run(usbCmdReadCfg());
    FAIL() << "no error";
  } catch (const UsbError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("no permission"), std::string::npos) << what;
    EXPECT_NE(what.find("vendor id 0x04D8"), std::string::npos) << what;
    // 291 is 0x123, shown padded to four digits.
    EXPECT_NE(what.find("product id 0x0123"), std::string::npos) << what;
  }
  // Nothing was opened, so there is nothing to claim, release or close.
  EXPECT_EQ(transport.calls, std::vector<std::string>{"open"});
}

TEST_F(UsbCommandTest, FailedClaimFailsTheCommandAndClosesTheDevice) {
  transport.claimResult = -6;

  EXPECT_THROW(run(usbCmdReadCfg()), UsbError);

  // No release, as the claim never succeeded, but the opened device is still closed.
  EXPECT_EQ(transport.calls, (std::vector<std::string>{"open", "configuration", "claim", "close"}));
}

TEST_F(UsbCommandTest, EndpointsComeFromTheFirstAlternateSetting) {
  // Setting 0 has only the OUT endpoint. A search over both settings would find a usable pair in
  // setting 1 and the command would not throw.
  transport.interfaces = {{0, 0, {{1, 0x00}}}, {0, 1, {{1, 0x00}, {2, 0x80}}}};

  EXPECT_THROW(run(usbCmdReadCfg()), UsbError);  // the IN endpoint of setting 1 does not count
}

TEST_F(UsbCommandTest, ReadKeepsItsDataWhenOnlyTheFinalAckIsMissing) {
  // 577 bytes take ten packets. With those delivered the script is empty, so the read for the
  // final acknowledgement times out.
  for (std::uint8_t i = 0; i < 10; ++i) transport.replies.push_back(packet(i));

  const std::vector<std::uint8_t> result = run(usbCmdReadCfg());

  EXPECT_EQ(result.size(), 640u);
  // The last byte comes from the tenth packet, which shows that the packets are joined in the
  // order they arrived.
  EXPECT_EQ(result[639], 9);
  EXPECT_TRUE(logged("[FINAL ACK] LIBUSB_ERROR_TIMEOUT"));
  EXPECT_EQ(transport.calls.back(), "close");
}

TEST_F(UsbCommandTest, ShortPacketsAreKeptAsTheyCame) {
  // The second read fails, yet the three bytes already received are returned without being padded
  // to 64.
  transport.replies = {std::vector<std::uint8_t>{1, 2, 3}, "LIBUSB_ERROR_PIPE"};

  const std::vector<std::uint8_t> result = run(usbCmdReadCfg());

  EXPECT_EQ(result, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(transport.written.back(), (std::vector<std::uint8_t>{1, 2, 3}));  // its acknowledgement
  EXPECT_TRUE(logged("[RX#0] received: 3"));
  EXPECT_TRUE(logged("[ERRORE txrx #1]: LIBUSB_ERROR_PIPE"));
}

TEST_F(UsbCommandTest, WriteGoesOnAfterAFailedCycleAndOnlyTheFinalAckDecides) {
  transport.replies = {packet(0xA0), "LIBUSB_ERROR_TIMEOUT"};  // command ack, then cycle 0 fails
  for (int i = 1; i < 10; ++i) transport.replies.push_back(packet(0xA1));
  transport.replies.push_back(packet(0xAF));  // the final acknowledgement

  EXPECT_EQ(run(usbCmdWriteCfg(), std::vector<std::uint8_t>(577, 7)), std::vector<std::uint8_t>{1});

  // One command packet and ten data packets: the failed cycle 0 neither stops the other nine nor
  // is sent again.
  EXPECT_EQ(transport.written.size(), 11u);
  EXPECT_TRUE(logged("[ERRORE txrx #0]: LIBUSB_ERROR_TIMEOUT"));
}

TEST_F(UsbCommandTest, WriteWithoutTheCommandAckStopsAndAnswersZero) {
  // The first read of a write command is its acknowledgement. Losing it ends the command before
  // any of the ten data packets go out.
  transport.replies = {"LIBUSB_ERROR_TIMEOUT"};

  EXPECT_EQ(run(usbCmdWriteCfg(), std::vector<std::uint8_t>(577, 7)), std::vector<std::uint8_t>{0});

  EXPECT_EQ(transport.written.size(), 1u);  // the command packet only
  EXPECT_EQ(transport.calls.back(), "close");
}

TEST_F(UsbCommandTest, WriteOfMoreThan640BytesSendsNothingAndAnswersZero) {
  // 641 is one byte more than ten packets of 64 hold. The size is refused before the command
  // packet is sent, and the device is still closed.
  EXPECT_EQ(run(usbCmdWriteCfg(), std::vector<std::uint8_t>(641, 7)), std::vector<std::uint8_t>{0});

  EXPECT_TRUE(transport.written.empty());
  EXPECT_EQ(transport.calls.back(), "close");
}

TEST_F(UsbCommandTest, FailedBulkWriteIsOnlyPrintedAsMinusOne) {
  transport.writeResult = kTimeout;
  // Twelve replies cover the command acknowledgement, ten cycles and the final acknowledgement. As
  // they all arrive, the answer is 1 although each write reported an error, and the log shows -1
  // in place of the transport's own -7.
  for (int i = 0; i < 12; ++i) transport.replies.push_back(packet(1));

  EXPECT_EQ(run(usbCmdWriteCfg(), std::vector<std::uint8_t>(577, 7)), std::vector<std::uint8_t>{1});

  EXPECT_TRUE(logged("[TX#0] -1"));
  EXPECT_TRUE(logged("bulk write of 64 bytes failed: LIBUSB_ERROR_TIMEOUT"));
}

TEST_F(UsbCommandTest, CommandThatIsNotManagedAnswersEmptyAfterReleasingAndClosing) {
  const OrvUsbCmd unknown{"USB_CMD_RESET", {0x40, 0x70}, 64};

  EXPECT_TRUE(run(unknown).empty());

  EXPECT_TRUE(logged("[USB COMMAND][USB_CMD_RESET] not managed"));
  // Neither "out" nor "in" appears: an unknown command sends nothing, and the interface is
  // released before the device is closed.
  EXPECT_EQ(transport.calls,
            (std::vector<std::string>{"open", "configuration", "claim", "release", "close"}));
}

// Eleven replies serve the read (ten packets and the final acknowledgement), twelve the write,
// which also waits for its command acknowledgement. The search covers the fill byte in decimal and
// in upper-case hexadecimal.
TEST_F(UsbCommandTest, LogLinesShowLengthsNeverImageBytes) {
  // 0xAB is 171: no line may show it, whichever way the image went.
  for (int i = 0; i < 11; ++i) transport.replies.push_back(packet(0xAB));
  run(usbCmdReadCfg());
  for (int i = 0; i < 12; ++i) transport.replies.push_back(packet(0xAB));
  run(usbCmdWriteCfg(), std::vector<std::uint8_t>(577, 0xAB));

  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("171"), std::string::npos) << line;
    EXPECT_EQ(line.find("AB"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace ixa
