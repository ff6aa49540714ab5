// Attach tracking over fake enumerations: the walk, its log lines, start-up and the hot-plug
// reaction.
#include "usb/usb_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "usb/usb_enumerator.h"
#include "usb/usb_error.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

// A bus whose devices and failures are set by the test. Its counters show whether the library was
// started and whether its list was asked for.
class FakeEnumerator final : public UsbEnumerator {
 public:
  explicit FakeEnumerator(std::vector<UsbDeviceRecord> records = {})
      : records(std::move(records)) {}
  void initialize() override {
    // Counted before the throw, so a failed start is counted as well.
    ++initializations;
    if (startFailure) throw UsbError(*startFailure);
  }
  std::vector<UsbDeviceRecord> enumerate() override {
    ++enumerations;
    // A plain standard exception, not a UsbError, so the caller has to cope with errors outside
    // the USB code's own type.
    if (broken) throw std::runtime_error("bus gone");
    return records;
  }
  std::vector<UsbDeviceRecord> records;
  bool broken = false;
  std::optional<std::string> startFailure;  // initialize() fails with this reason
  int initializations = 0;
  int enumerations = 0;
};

// Plain message texts (colours stripped) of every line logged while the fixture lives.
class UsbUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    // These lists are shared by the whole process. Resetting the device list leaves it without a
    // value, the state before the first enumeration, which differs from an empty list.
    usbDeviceList().reset();
    usbUnavailableReason().reset();
    orvDeviceUsbList().clear();
    usbAttachedList().clear();
    setLogSink([this](LogLevel level, const std::string& line) {
      // Skips the first reset code, four characters long, and finds the next escape, the colour
      // code in front of the message. The message starts after that code's 'm' and is cut at the
      // last reset: a tail of "\x1b[32mhello\x1b[0m" is stored as "hello".
      const auto start = line.find("\x1b[", line.find("\x1b[0m") + 4);
      const auto text = line.substr(line.find('m', start) + 1);
      lines.push_back({level, text.substr(0, text.rfind("\x1b[0m"))});
    });
  }
  void TearDown() override {
    resetLogSink();
    usbDeviceList().reset();
    orvDeviceUsbList().clear();
  }
  int count(const std::string& text) const {
    // Compares whole messages, so a text that is only part of a line does not count.
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == text; }));
  }
  bool logged(LogLevel level, const std::string& text) const {
    return std::find(lines.begin(), lines.end(), std::pair{level, text}) != lines.end();
  }

  std::vector<std::pair<LogLevel, std::string>> lines;
};

UsbDeviceRecord device(std::uint16_t vendor, std::uint16_t product, std::string address = "2") {
  return {std::move(address), vendor, product, 1};
}

TEST_F(UsbUtilsTest, AttachTestAnswersFromTheEnumeration) {
  struct Case {
    const char* what;
    std::vector<UsbDeviceRecord> bus;
    bool expected;
  };
  // The second and third cases each match only one of the two ids, so a check of the vendor alone
  // or the product alone would fail here.
  const Case cases[] = {
      {"our vendor and the product id", {device(0x1D6B, 2), device(0x04D8, 291)}, true},
      {"the product id under another vendor", {device(0x1234, 291)}, false},
      {"our vendor with another product id", {device(0x04D8, 292)}, false},
      {"nothing attached", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's lines, which use the same texts and could satisfy this case's
    // checks.
    lines.clear();
    usbDeviceList() = c.bus;
    const OrvDeviceUsb entry{"DSP 2USB", kOrvUsbVendorId, 291, false};

    EXPECT_EQ(orvUsbCheckIfAttached(entry), c.expected);
    EXPECT_EQ(orvUsbCheckIfAttachedFromPidVid(291), c.expected);
    if (c.expected) {
      EXPECT_TRUE(logged(LogLevel::Success, "[CHECK] device [DSP 2USB][291] is attached!"));
      EXPECT_TRUE(logged(LogLevel::Success, "[CHECK] device [vid=1240 pid=291] is attached!"));
    } else {
      EXPECT_TRUE(logged(LogLevel::Error, "[CHECK] device [DSP 2USB][291] is detached!"));
      EXPECT_TRUE(logged(LogLevel::Error, "[CHECK] device [vid=1240 pid=291] is detached!"));
    }
  }
}

TEST_F(UsbUtilsTest, AttachTestStopsAtTheFirstOfTwoMatchingDevices) {
  // Only the address differs. A walk that went on after the first match would log the attached
  // line twice.
  usbDeviceList() = {device(0x04D8, 291, "3"), device(0x04D8, 291, "4")};

  EXPECT_TRUE(orvUsbCheckIfAttached({"DSP", kOrvUsbVendorId, 291, false}));
  EXPECT_EQ(count("[CHECK] device [DSP][291] is attached!"), 1);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(UsbUtilsTest, AttachTestBeforeAnyEnumerationAnswersFalse) {
  // No value means that nothing was enumerated yet; both attach tests must answer false instead of
  // reading a list that is not there.
  ASSERT_FALSE(usbDeviceList().has_value());

  EXPECT_FALSE(orvUsbCheckIfAttached({"DSP", kOrvUsbVendorId, 291, false}));
  EXPECT_FALSE(orvUsbCheckIfAttachedFromPidVid(291));
}

TEST_F(UsbUtilsTest, PermissionIsTheAttachedFlagWithoutEnumerating) {
  usbDeviceList() = std::vector<UsbDeviceRecord>{};  // would say detached, if it were asked

  EXPECT_FALSE(orvUsbIhavePermission({"DSP", kOrvUsbVendorId, 291, false}));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(orvUsbIhavePermission({"DSP", kOrvUsbVendorId, 291, true}));
  EXPECT_FALSE(logged(LogLevel::Error, "ERRORE deviceWrapper"));  // no false error before a command
}

TEST_F(UsbUtilsTest, GetDeviceFromListFailsOnTheEmptyTableAndAnswersItsFirstRecord) {
  const OrvDeviceUsb entry{"DSP", kOrvUsbVendorId, 291, true};
  EXPECT_THROW(getDeviceFromList(entry), UsbError);

  // "b" goes in first, but the record under "a" is returned: the first record is the one with the
  // smallest key, not the oldest. The entry's product id 291 plays no part, as neither record has
  // it.
  usbAttachedList()["b"] = device(0x04D8, 2);
  usbAttachedList()["a"] = device(0x04D8, 1);
  EXPECT_EQ(getDeviceFromList(entry), device(0x04D8, 1));
  usbAttachedList().clear();
}

TEST_F(UsbUtilsTest, InitializeStartsTheLibraryAndStoresTheEnumeration) {
  FakeEnumerator bus({device(0x04D8, 291)});

  OrvUsbInitialize(bus);

  EXPECT_EQ(bus.initializations, 1);
  EXPECT_EQ(usbDeviceList(), std::vector<UsbDeviceRecord>{device(0x04D8, 291)});
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::pair(LogLevel::Success, std::string("[OrvUsbInitialize]")));
  EXPECT_EQ(lines[1], std::pair(LogLevel::Warning, std::string("no devices attached")));
  EXPECT_EQ(lines[2].first, LogLevel::Info);
  // The log writes ids in decimal: 0x04D8 is 1240.
  EXPECT_NE(lines[2].second.find("vid=1240 pid=291"), std::string::npos) << lines[2].second;
}

TEST_F(UsbUtilsTest, InitializeWithNothingAttachedWarnsAndEveryAttachTestIsFalse) {
  FakeEnumerator bus;

  OrvUsbInitialize(bus);

  // A successful enumeration that finds nothing stores an empty list, so it can be told apart from
  // a failed one, which leaves no value.
  ASSERT_TRUE(usbDeviceList().has_value());
  EXPECT_TRUE(usbDeviceList()->empty());
  EXPECT_EQ(lines.back().first, LogLevel::Warning);
  EXPECT_FALSE(orvUsbCheckIfAttachedFromPidVid(291));
  EXPECT_TRUE(logged(LogLevel::Error, "[CHECK] device [vid=1240 pid=291] is detached!"));
}

TEST_F(UsbUtilsTest, InitializeLogsAFailedEnumerationAndDoesNotThrow) {
  FakeEnumerator bus;
  bus.broken = true;

  EXPECT_NO_THROW(OrvUsbInitialize(bus));

  // The failure is not passed off as an empty bus, and the exception's text ends up in the log
  // line.
  EXPECT_FALSE(usbDeviceList().has_value());
  EXPECT_TRUE(logged(LogLevel::Error, "[OrvUsbInitialize] USB initialisation failed: bus gone"));
}

TEST_F(UsbUtilsTest, ALibraryThatCannotStartLeavesUsbUnavailableWithItsReason) {
  FakeEnumerator bus({device(0x04D8, 291)});
  bus.startFailure = "Other error (LIBUSB_ERROR_OTHER)";

  EXPECT_NO_THROW(OrvUsbInitialize(bus));

  EXPECT_EQ(usbUnavailableReason(), "Other error (LIBUSB_ERROR_OTHER)");
  EXPECT_EQ(bus.enumerations, 0) << "a library that did not start is never asked for its list";
  // The fake does hold a matching device, so the false answer below comes from the failed start
  // and not from an empty bus.
  EXPECT_FALSE(usbDeviceList().has_value());
  EXPECT_FALSE(orvUsbCheckIfAttachedFromPidVid(291));
  EXPECT_TRUE(logged(LogLevel::Error, "USB unavailable: Other error (LIBUSB_ERROR_OTHER)"));

  bus.startFailure.reset();
  // Same bus, now able to start: the reason stored by the first attempt must not outlive a start
  // that works.
  OrvUsbInitialize(bus);
  EXPECT_FALSE(usbUnavailableReason().has_value()) << "a later start that works clears it";
}

TEST_F(UsbUtilsTest, HotplugEventReenumeratesAndRefreshesEveryEntryInOrder) {
  // The stored list and both flags describe the bus before the event, while the fake now holds
  // product 300 instead of 291. Both flags therefore have to flip. The event names only 291, so B
  // becoming attached shows that the bus was read again and not just patched from the event.
  usbDeviceList() = std::vector<UsbDeviceRecord>{device(0x04D8, 291)};
  orvDeviceUsbList() = {{"A", kOrvUsbVendorId, 291, true}, {"B", kOrvUsbVendorId, 300, false}};
  FakeEnumerator bus({device(0x04D8, 300)});

  const bool handled = orvUsbRefreshOnHotplug(
      UsbHotplugEvent{UsbHotplugKind::Removed, 2, 0x04D8, 291}, bus, "devices_browser");

  EXPECT_TRUE(handled);
  EXPECT_EQ(usbDeviceList(), std::vector<UsbDeviceRecord>{device(0x04D8, 300)});
  EXPECT_FALSE(orvDeviceUsbList()[0].attached);
  EXPECT_TRUE(orvDeviceUsbList()[1].attached);
  const std::vector<std::string> texts = [&] {
    std::vector<std::string> all;
    for (const auto& [level, text] : lines) all.push_back(text);
    return all;
  }();
  // The order is part of the check: the event first, then for each entry the attach test's own
  // line followed by its result, one entry finished before the next begins.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"USB event: removed", "[CHECK] device [A][291] is detached!",
                                      "Testing 291 = false", "[CHECK] device [B][300] is attached!",
                                      "Testing 300 = true"}));
}

TEST_F(UsbUtilsTest, NotificationWithoutEventChangesNothing) {
  // The flag says attached while the fake bus is empty, so a refresh would turn it to false. That
  // it stays true shows that no refresh ran.
  orvDeviceUsbList() = {{"A", kOrvUsbVendorId, 291, true}};
  FakeEnumerator bus;

  EXPECT_FALSE(orvUsbRefreshOnHotplug(std::nullopt, bus, "devices_browser"));

  EXPECT_EQ(bus.enumerations, 0);
  EXPECT_TRUE(orvDeviceUsbList()[0].attached);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace ixa
