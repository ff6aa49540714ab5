// The USB flows over a programmer stand-in that answers through the event loop, as the worker
// thread does in the program. (The real libusb path is covered in tests/platform/usb.)
#include "flows/usb_device_flows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_recorder.h"
#include "journal/memory_journal.h"
#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/event_loop.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

// The number picks the description's JSON file and is also the device id expected in loads and in
// the journal.
constexpr std::int64_t kModel = 4410;

// The device side: a memory, and switches that make the transfers fail.
struct FakeProgrammer {
  // Its size stays that of the first image; a write replaces the content but never makes it longer
  // or shorter.
  std::vector<std::uint8_t> memory;
  std::optional<std::size_t> readLength;  // a read returns only this many bytes
  bool readFails = false;
  bool readBackFails = false;               // reads fail once something was written
  std::optional<std::size_t> corruptOnWrite;  // this byte is stored inverted
  // When off, the sent data is still listed in written, but the memory keeps its old content and
  // the reply is a single 0.
  bool finalAck = true;
  std::vector<std::string> commands;  // names, in order
  // Lists all data sent, acknowledged or not. readBackFails depends on it being empty, so a test
  // that repeats a flow has to clear it for the first read to succeed.
  std::vector<std::vector<std::uint8_t>> written;

  // The function returned keeps this programmer and the loop by reference, so both have to outlive
  // the flows that call it.
  UsbCommandFn fn(EventLoop& loop) {
    return [this, &loop](std::int64_t, const OrvUsbCmd& command, std::vector<std::uint8_t> data,
                         std::function<void(UsbCommandResult)> done) {
      commands.push_back(command.name);
      UsbCommandResult result;
      if (command.name == "USB_CMD_READCFG") {
        // readBackFails spares the first read, the one that checks the password, and hits the
        // read-back after the write.
        if (readFails || (readBackFails && !written.empty())) {
          result.error = "LIBUSB_ERROR_NO_DEVICE";
        } else {
          result.bytes = memory;
          result.bytes.resize(640, 0);  // the transfer is padded to ten packets
          // The cut comes after the padding, so a test can also ask for a length that falls inside
          // the image.
          if (readLength) result.bytes.resize(*readLength);
        }
      } else {
        written.push_back(data);
        if (finalAck) {
          // Only as many bytes as the memory holds are taken, so the data sent must be at least
          // that long.
          memory.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(memory.size()));
          // Flipping all eight bits makes the stored byte differ from the sent one whatever its
          // value was.
          if (corruptOnWrite) memory.at(*corruptOnWrite) ^= 0xFF;
          result.bytes = {1};
        } else {
          result.bytes = {0};
        }
      }
      // The answer is posted and not called directly: it arrives when the loop runs, after the
      // command call has returned. The result goes along by value.
      loop.post([done, result] { done(result); });
    };
  }
};

class UsbDeviceFlowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The root has to be set first, since the layouts, the plans and the description below are all
    // read from assets.
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    setLogSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });
    versions = std::make_shared<const CFG_versions>(CFG_versions::getFromJsonAsset());
    plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
    model = OrvDevice::getFromJsonAsset("assets/configs/devs/" + std::to_string(kModel) + ".json",
                                        IxaUsbDefaults());
    ASSERT_TRUE(model);
    // Both passwords 0 means an unprotected device, so the flows go on without asking for the
    // current password.
    programmer.memory = imageWithPasswords(0, 0);
    makeFlows();
  }
  // The sink holds this fixture; left in place, it would be called for log lines written after the
  // test object is gone.
  void TearDown() override { resetLogSink(); }

  void makeFlows() {
    UsbFlowCallbacks callbacks;
    callbacks.askPassword = [this](PasswordPrompt, const std::string& message,
                                   UsbFlowCallbacks::PasswordAnswer answer) {
      prompts.push_back(message);
      std::optional<std::int64_t> typed;
      // The answers are used up in order, one for each pad. With none left the pad counts as
      // closed and the answer is empty.
      if (!padAnswers.empty()) {
        typed = padAnswers.front();
        padAnswers.erase(padAnswers.begin());
      }
      if (holdPad) {
        // Keeps the flow waiting at its password until the test calls heldAnswer itself.
        heldAnswer = [answer, typed] { answer(typed); };
      } else {
        loop.post([answer, typed] { answer(typed); });  // the pad answers later, like a dialog
      }
    };
    callbacks.toast = [this](const UsbFlowToast& toast) { toasts.push_back(toast); };
    callbacks.busy = [this](const std::optional<std::string>& text) {
      // The end of a busy message is recorded as "-", so the tests can see that each message shown
      // is taken down again.
      busy.push_back(text.value_or("-"));
    };
    callbacks.loadDeviceUSB = [this](LoadDeviceUSB event) { loads.push_back(std::move(event)); };
    callbacks.finished = [this](const UsbFlowResult& result) { results.push_back(result); };
    // Looked up at the time of the call, so a test can still change attached after the flows are
    // built.
    callbacks.isAttached = [this](std::int64_t) { return attached; };
    flows = std::make_unique<UsbDeviceFlows>(programmer.fn(loop), callbacks);
  }

  const cfg_version& version() const { return versions->getVersionFromName(model->cfgversion); }

  // The description's image with the two passwords set.
  std::vector<std::uint8_t> imageWithPasswords(std::int64_t user, std::int64_t global) {
    // The passwords go into a copy. The flows share model itself, and a changed password there
    // would be written to the device.
    OrvDeviceDsp copy = *model;
    copy.info.psw_usr = user;
    copy.info.psw_gbl = global;
    // Encoded on the plan that the model has selected, like the image a WRITE sends.
    return copy.encodeImage(version(), plans->getPlan(copy.extras.plans.value));
  }

  // The target shares the model and does not copy it, so edits a test makes in *model are what the
  // flow writes.
  UsbFlowTarget target() { return {kModel, model, versions, plans}; }

  // Runs the loop until the flow has ended.
  UsbFlowResult finish() {
    // Waits at most five seconds for the flow to end, then lets the loop deliver what is still
    // queued. Exactly one result is expected, so a test that runs several flows has to clear
    // results before each of them.
    EXPECT_TRUE(loop.runUntil([&] { return !flows->running(); }, std::chrono::seconds(5)));
    loop.runUntilIdle();
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? UsbFlowResult{UsbFlowOutcome::ReadFailed, "none"} : results.back();
  }

  // The loop and the programmer stand before flows and are therefore destroyed after it, as the
  // command function refers to both.
  EventLoop loop;
  FakeProgrammer programmer;
  std::shared_ptr<const CFG_versions> versions;
  std::shared_ptr<const Channel_Plans> plans;
  std::shared_ptr<OrvDeviceDsp> model;
  std::unique_ptr<UsbDeviceFlows> flows;
  bool attached = true;
  bool holdPad = false;  // the pad stays open until heldAnswer is called
  std::function<void()> heldAnswer;
  std::vector<std::int64_t> padAnswers;
  std::vector<std::string> prompts;
  std::vector<UsbFlowToast> toasts;
  std::vector<std::string> busy;
  std::vector<LoadDeviceUSB> loads;
  std::vector<UsbFlowResult> results;
  std::vector<std::string> logLines;
};

// The flag marks success: true for this one, false for the refusals and errors that follow.
const UsbFlowToast kFinished{true, "OP FINISHED"};
const UsbFlowToast kWrongPassword{false, "Wrong Password!"};
const UsbFlowToast kUnknownError{false, "UNKNOWN ERROR"};
const UsbFlowToast kSomethingWrong{false, "SOMETHING GONE WRONG"};

TEST_F(UsbDeviceFlowsTest, ReadOfAnUnprotectedDeviceLoadsItsImageWithoutAPassword) {
  ASSERT_TRUE(flows->_FAB_read_usb(target()));
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Finished);

  EXPECT_TRUE(prompts.empty());
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].deviceId, kModel);
  // Compared over the length of the memory only, because the transfer was padded to 640 bytes and
  // the buffer may be longer.
  EXPECT_TRUE(
      std::equal(programmer.memory.begin(), programmer.memory.end(), loads[0].buffer.begin()));
  EXPECT_EQ(toasts, std::vector<UsbFlowToast>{kFinished});
  EXPECT_EQ(busy, (std::vector<std::string>{"READING DEVICE", "-"}));
}

TEST_F(UsbDeviceFlowsTest, ProtectedDeviceTakesEitherPasswordAndNothingElse) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> typed;  // nothing: the pad is closed
    UsbFlowOutcome outcome;
  };
  const Case cases[] = {
      {"user password", 412, UsbFlowOutcome::Finished},
      {"global password", 907, UsbFlowOutcome::Finished},
      {"wrong number", 411, UsbFlowOutcome::WrongPassword},
      {"pad closed", std::nullopt, UsbFlowOutcome::Cancelled},
  };
  // Two different passwords, and a wrong number just one below the user's, so each way of being
  // accepted is checked on its own.
  programmer.memory = imageWithPasswords(412, 907);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int flow : {0, 1}) {  // READ, WRITE
      results.clear();
      loads.clear();
      toasts.clear();
      prompts.clear();
      programmer.written.clear();
      padAnswers.clear();
      // A closed pad is played by leaving the list empty, not by a special number.
      if (c.typed) padAnswers.push_back(*c.typed);
      ASSERT_TRUE(flow == 0 ? flows->_FAB_read_usb(target()) : flows->_FAB_write_usb(target()));

      EXPECT_EQ(finish().outcome, c.outcome);
      EXPECT_EQ(prompts, std::vector<std::string>{"Insert password"});
      const bool accepted = c.outcome == UsbFlowOutcome::Finished;
      // An accepted password loads the device's image in both flows: after READ from the first
      // read, after WRITE from the read-back.
      EXPECT_EQ(loads.size(), accepted ? 1u : 0u);
      EXPECT_EQ(programmer.written.size(), accepted && flow == 1 ? 1u : 0u);
      // Leaving the pad is a cancel: it says nothing.
      const std::vector<UsbFlowToast> expected = accepted ? std::vector<UsbFlowToast>{kFinished}
                                                 : c.typed
                                                     ? std::vector<UsbFlowToast>{kWrongPassword}
                                                     : std::vector<UsbFlowToast>{};
      EXPECT_EQ(toasts, expected);
    }
    programmer.memory = imageWithPasswords(412, 907);  // the write put the model's own back
  }
}

// Flow 2 is the password change. All three start, which is why the calls return true, and then end
// with a result instead of a transfer.
TEST_F(UsbDeviceFlowsTest, DetachedProgrammerGetsNotConnectedAndNoTransfer) {
  attached = false;
  for (const int flow : {0, 1, 2}) {
    results.clear();
    toasts.clear();
    ASSERT_TRUE(flow == 0   ? flows->_FAB_read_usb(target())
                : flow == 1 ? flows->_FAB_write_usb(target())
                            : flows->_FAB_change_psw_usb(target()));
    EXPECT_EQ(finish().outcome, UsbFlowOutcome::NotConnected);
    EXPECT_EQ(toasts, (std::vector<UsbFlowToast>{{false, "NOT CONNECTED"}}));
  }
  EXPECT_TRUE(programmer.commands.empty());
  // Since the connection is checked before the first transfer, no busy message has to appear
  // either.
  EXPECT_TRUE(busy.empty());
}

TEST_F(UsbDeviceFlowsTest, FailedOrShortFirstReadEndsEveryFlowWithUnknownError) {
  struct Case {
    const char* name;
    bool fails;
    std::optional<std::size_t> length;
  };
  // 192 bytes are three packets of 64. The image of this layout has 577 bytes, so 576, nine full
  // packets, lacks just the last one and must still be refused.
  const Case cases[] = {
      {"transfer failed", true, std::nullopt},
      {"empty", false, 0},
      {"stopped after three packets", false, 192},
      {"one byte short of the layout's image", false, 576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    programmer.readFails = c.fails;
    programmer.readLength = c.length;
    for (const int flow : {0, 1, 2}) {
      results.clear();
      toasts.clear();
      busy.clear();
      ASSERT_TRUE(flow == 0   ? flows->_FAB_read_usb(target())
                  : flow == 1 ? flows->_FAB_write_usb(target())
                              : flows->_FAB_change_psw_usb(target()));
      EXPECT_EQ(finish().outcome, UsbFlowOutcome::ReadFailed);
      EXPECT_EQ(toasts, std::vector<UsbFlowToast>{kUnknownError});
      // The busy message has to be taken down after a failure too, or the screen would stay
      // blocked.
      EXPECT_EQ(busy, (std::vector<std::string>{"READING DEVICE", "-"}));
    }
  }
  // These lists are not cleared between the runs, so the checks cover all four cases with all
  // three flows.
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(programmer.written.empty());
  EXPECT_TRUE(prompts.empty());
}

TEST_F(UsbDeviceFlowsTest, WriteSendsTheModelEncodedOnItsSelectedPlan) {
  model->extras.plans.value = 1;
  Slot& slot = model->slots.at(0);
  slot.enable = true;
  slot.inNum = 0;
  slot.inIndex = 3;
  slot.outIndex = 40;
  // Both images come from copies taken after the edits, so they differ only in the plan used for
  // encoding.
  const std::vector<std::uint8_t> onPlan1 =
      OrvDeviceDsp(*model).encodeImage(version(), plans->getPlan(1));
  const std::vector<std::uint8_t> onPlan0 =
      OrvDeviceDsp(*model).encodeImage(version(), plans->getPlan(0));
  // If both plans gave the same bytes, a WRITE on the wrong plan would pass unnoticed; the test
  // stops here instead.
  ASSERT_NE(onPlan1, onPlan0) << "the case must tell the plans apart";

  ASSERT_TRUE(flows->_FAB_write_usb(target()));
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Finished);

  // The device is read to check its password, written, then read back.
  EXPECT_EQ(programmer.commands, (std::vector<std::string>{"USB_CMD_READCFG", "USB_CMD_WRITECFG",
                                                           "USB_CMD_READCFG"}));
  ASSERT_EQ(programmer.written.size(), 1u);
  EXPECT_EQ(programmer.written[0], onPlan1);
  ASSERT_EQ(loads.size(), 1u);
  // The whole buffer is compared, so the padding of the read-back must not reach the screen.
  EXPECT_EQ(loads[0].buffer, onPlan1);  // the screen shows what was written
  EXPECT_EQ(toasts, std::vector<UsbFlowToast>{kFinished});
  // One message and its end for each of the three transfers: the password check, the write and the
  // read-back.
  EXPECT_EQ(busy, (std::vector<std::string>{"READING DEVICE", "-", "WRITING DEVICE", "-",
                                            "READING DEVICE", "-"}));
  EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
    return line.find("[WRITE] VERIFIED") != std::string::npos;
  }));
}

// The write of a ready image (the command line's) sends nothing that cannot be the model's own.
TEST_F(UsbDeviceFlowsTest, WriteOfAForeignImageSendsNothing) {
  // This image has the right length but only 0xFF in it; the next one is the device's own with its
  // last byte cleared. Length alone therefore does not make an image acceptable.
  std::vector<std::uint8_t> blank(programmer.memory.size(), 0xFF);
  std::vector<std::uint8_t> noEnd = programmer.memory;
  noEnd.back() = 0;
  for (const auto& image : {blank, noEnd}) {
    results.clear();
    programmer.commands.clear();
    ASSERT_TRUE(flows->writeImage(target(), image));
    const UsbFlowResult result = finish();
    EXPECT_EQ(result.outcome, UsbFlowOutcome::WriteFailed);
    // rfind from position 0 finds the text only at the very start, so the detail has to begin with
    // these words.
    EXPECT_NE(result.detail.rfind("the image ", 0), std::string::npos) << result.detail;
    // The image is judged before anything is sent; not even the read for the password check takes
    // place.
    EXPECT_TRUE(programmer.commands.empty());
  }
  EXPECT_TRUE(programmer.written.empty());
}

// A model read from a device whose memory broke its description's limits shows those values;
// WRITE sends nothing until they are corrected, and the toast names them. The same for a ready
// image (the command line's).
TEST_F(UsbDeviceFlowsTest, WriteWithValuesOutOfRangeSendsNothingUntilTheyAreCorrected) {
  // Record 1 is the second output. The number in the message counts from 0, like the index here.
  model->outputs.at(1).slope.value = 40;  // the description allows 0..10
  const std::string fields = "output[1].slope (offset 81) holds 40, allowed 0..10";
  const UsbFlowToast refused{false, "Not written: values outside the device's limits:\n" + fields};
  // Encoding does not hold back the 40, so the ready image carries the same value and has to be
  // caught by the flow's own check.
  const std::vector<std::uint8_t> image =
      OrvDeviceDsp(*model).encodeImage(version(), plans->getPlan(0));
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "ready image" : "shown model");
    results.clear();
    toasts.clear();
    ASSERT_TRUE(ready ? flows->writeImage(target(), image) : flows->_FAB_write_usb(target()));
    const UsbFlowResult result = finish();
    EXPECT_EQ(result.outcome, UsbFlowOutcome::WriteFailed);
    // The detail and the toast list the same fields after different introductions; only the toast
    // has a line break.
    EXPECT_EQ(result.detail, "values out of range: " + fields);
    EXPECT_EQ(toasts, std::vector<UsbFlowToast>{refused});
  }
  EXPECT_TRUE(programmer.commands.empty());
  EXPECT_TRUE(loads.empty());

  // The upper limit itself is allowed. The flow works on the shared model, so the correction
  // counts without a new target.
  model->outputs.at(1).slope.value = 10;  // corrected: written
  results.clear();
  ASSERT_TRUE(flows->_FAB_write_usb(target()));
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Finished);
  EXPECT_EQ(programmer.written.size(), 1u);
}

TEST_F(UsbDeviceFlowsTest, WriteWithoutFinalAcknowledgementKeepsTheEdits) {
  programmer.finalAck = false;
  model->outputs.at(0).att.value = 7;
  // The copy is taken after the edit, to show at the end that neither the failed writes nor the
  // typed password changed the model.
  const OrvDeviceDsp edited = *model;

  for (const int flow : {1, 2}) {
    results.clear();
    toasts.clear();
    // The device is unprotected, so WRITE asks for nothing and leaves both answers unused; the
    // list is set anew for the password change.
    padAnswers = {321, 321};  // the new password of the password change, twice
    ASSERT_TRUE(flow == 1 ? flows->_FAB_write_usb(target()) : flows->_FAB_change_psw_usb(target()));
    EXPECT_EQ(finish().outcome, UsbFlowOutcome::WriteFailed);
    EXPECT_EQ(toasts, std::vector<UsbFlowToast>{kSomethingWrong});
  }
  // One write for each flow: a refused acknowledgement is not followed by a second attempt.
  EXPECT_EQ(programmer.written.size(), 2u);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(*model, edited);
}

// A device that acknowledges a write but holds something else: WRITE and PSW end in an error
// naming the field, nothing is loaded and the edits stay; a read-back that fails is no success
// either. Verification switched off (dsptool --no-verify) does not read back at all.
TEST_F(UsbDeviceFlowsTest, WriteIsDoneOnlyWhenTheDeviceReadsBackWhatWasSent) {
  const cfg_version& v = version();
  // Records are nbytes apart, so adding 3 * nbytes gives the first byte of record 3, the number
  // the message must show.
  const std::size_t filter = static_cast<std::size_t>(v.css.outputFreq.at(0) + 3 * v.css.nbytes);
  const std::size_t password = static_cast<std::size_t>(v.pswUser.at(0));
  const std::size_t serial = static_cast<std::size_t>(v.serialNbr.at(0));
  const struct {
    const char* name;
    std::optional<std::size_t> corrupt;
    bool readBackFails;
    bool verify;
    UsbFlowOutcome outcome;
    std::string toast;
    std::size_t reads;
  } cases[] = {
      {"a filter byte differs", filter, false, true, UsbFlowOutcome::VerifyFailed,
       "WRITE NOT VERIFIED: the device holds other values in css.outputFreq (record 3, offset " +
           std::to_string(filter) + ")",
       2},
      {"the user password differs", password, false, true, UsbFlowOutcome::VerifyFailed,
       "WRITE NOT VERIFIED: the device holds other values in pswUser (offset " +
           std::to_string(password) + ")",
       2},
      {"the device keeps its own serial", serial, false, true, UsbFlowOutcome::Finished,
       "OP FINISHED", 2},
      {"the read-back fails", std::nullopt, true, true, UsbFlowOutcome::VerifyFailed,
       "WRITE NOT VERIFIED: the device could not be read back", 2},
      {"not verified", filter, false, false, UsbFlowOutcome::Finished, "OP FINISHED", 1},
  };
  model->outputs.at(0).att.value = 7;
  const OrvDeviceDsp edited = *model;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int flow : {1, 2}) {  // WRITE, PSW
      // The write before has changed the memory, and the password change has stored 321 in it, so
      // each run starts from the unprotected image again.
      programmer.memory = imageWithPasswords(0, 0);
      // Without this the programmer would fail the first read already in the read-back case, since
      // it looks at whether something was written.
      programmer.written.clear();
      programmer.commands.clear();
      programmer.corruptOnWrite = c.corrupt;
      programmer.readBackFails = c.readBackFails;
      flows->setVerifyWrites(c.verify);
      results.clear();
      toasts.clear();
      loads.clear();
      logLines.clear();
      padAnswers = {321, 321};  // the new password, twice
      ASSERT_TRUE(flow == 1 ? flows->_FAB_write_usb(target())
                            : flows->_FAB_change_psw_usb(target()));
      EXPECT_EQ(finish().outcome, c.outcome);
      EXPECT_EQ(toasts, (std::vector<UsbFlowToast>{{c.outcome == UsbFlowOutcome::Finished, c.toast}}));
      EXPECT_EQ(std::count(programmer.commands.begin(), programmer.commands.end(),
                           std::string("USB_CMD_READCFG")),
                static_cast<long>(c.reads));
      // After a failed check nothing is loaded, so the edits on the screen are not replaced by
      // what the device holds.
      EXPECT_EQ(loads.size(), c.outcome == UsbFlowOutcome::Finished ? 1u : 0u);
      const bool verifiedLine =
          std::any_of(logLines.begin(), logLines.end(),
                      [](const std::string& line) { return line.find("] VERIFIED") != std::string::npos; });
      // The line may appear only when a check took place and succeeded; a Finished without
      // verification must not claim it.
      EXPECT_EQ(verifiedLine, c.verify && c.outcome == UsbFlowOutcome::Finished);
      for (const std::string& line : logLines) EXPECT_EQ(line.find("321"), std::string::npos) << line;
    }
    EXPECT_EQ(*model, edited);
  }
}

// A journal that cannot keep anything (a full disk, a locked file): it says so, never throws,
// and the flows must go on as if it were not there.
class RefusingJournal final : public Journal {
 public:
  // Counts the attempt before refusing it, so the test can tell that the flow did offer an entry.
  bool record(const JournalEntry&) override {
    ++refused;
    return false;
  }
  bool amend(const JournalAmendment&) override { return false; }
  std::vector<JournalEntry> list() const override { return {}; }
  std::optional<JournalEntry> find(const std::string&) const override { return std::nullopt; }
  int refused = 0;
};

// What the flows record: a READ with the image read, a WRITE with the image read back, a failed
// write with its reason, a password change; nothing for a refused password. The device's
// identity (serial, releases) comes from the device.
TEST_F(UsbDeviceFlowsTest, FlowsRecordWhatTheyDidInTheInjectedJournal) {
  const cfg_version& v = version();
  // The first byte of record 0, matching the record number in the expected detail below.
  const std::size_t filter = static_cast<std::size_t>(v.css.outputFreq.at(0));
  const struct {
    const char* name;
    int flow;  // 0 READ, 1 WRITE, 2 PSW
    std::optional<std::size_t> corrupt;
    // The first answer is the current password; the password change needs the new one twice after
    // it.
    std::vector<std::int64_t> pad;
    // Nothing stands for a flow that must leave no entry.
    std::optional<JournalKind> kind;
    std::string detail;
  } cases[] = {
      {"read", 0, std::nullopt, {412}, JournalKind::Read, ""},
      {"write", 1, std::nullopt, {412}, JournalKind::Write, ""},
      {"write not verified", 1, filter, {412}, JournalKind::WriteFailed,
       "the device reads back otherwise in css.outputFreq (record 0, offset " +
           std::to_string(filter) + ")"},
      {"password change", 2, std::nullopt, {412, 77, 77}, JournalKind::PasswordChanged, ""},
      {"wrong password", 1, std::nullopt, {411}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto journal = std::make_shared<MemoryJournal>();
    // Version, author and clock are given from outside, and the clock returns a constant, so the
    // entry can be compared with exact values.
    flows->setJournal(std::make_shared<JournalRecorder>(
        journal, JournalAuthoring{"1.2.3", "alice", [] { return std::int64_t{1700000000000}; }}));
    // The device gets its own serial and releases in a copy of the model. Finding 5150, 2 and 31
    // in the entry shows that they were taken from the device, not from the model on the screen.
    OrvDeviceDsp held = *model;
    held.info.psw_usr = 412;
    held.info.serial = 5150;
    held.info.hw = 2;
    held.info.fw = 31;
    programmer.memory = held.encodeImage(v, plans->getPlan(0));
    programmer.corruptOnWrite = c.corrupt;
    results.clear();
    padAnswers = c.pad;
    ASSERT_TRUE(c.flow == 0   ? flows->_FAB_read_usb(target())
                : c.flow == 1 ? flows->_FAB_write_usb(target())
                              : flows->_FAB_change_psw_usb(target()));
    finish();

    if (!c.kind) {
      // A refused password ends the flow before anything was read out or written for the user, so
      // the journal stays empty.
      EXPECT_TRUE(journal->entries().empty());
      continue;
    }
    ASSERT_EQ(journal->entries().size(), 1u);
    const JournalEntry& entry = journal->entries().front();
    EXPECT_EQ(entry.kind, *c.kind);
    EXPECT_EQ(entry.modelId, kModel);
    EXPECT_EQ(entry.deviceName, model->name);
    EXPECT_EQ(entry.layout, v.name);
    EXPECT_EQ(entry.serial, 5150);
    EXPECT_EQ(entry.hw, 2);
    EXPECT_EQ(entry.fw, 31);
    EXPECT_EQ(entry.author, "alice");
    EXPECT_EQ(entry.programVersion, "1.2.3");
    EXPECT_EQ(entry.time, 1700000000000);
    EXPECT_EQ(entry.detail, c.detail);
    EXPECT_EQ(entry.id.size(), 36u);
    // The image as the device holds it (the sent one, for a write that did not verify), of the
    // layout's length whatever the transfer padded it to.
    ASSERT_EQ(entry.image.size(), static_cast<std::size_t>(v.end) + 1);
    const std::vector<std::uint8_t> head(programmer.memory.begin(),
                                         programmer.memory.begin() + static_cast<std::ptrdiff_t>(entry.image.size()));
    if (c.corrupt) {
      // The memory holds the flipped byte in this case, so the entry is compared with the data
      // that was sent.
      EXPECT_EQ(entry.image, programmer.written.back());
    } else {
      EXPECT_EQ(entry.image, head);
    }
  }

  // A journal that keeps nothing changes nothing of the flow.
  auto refusing = std::make_shared<RefusingJournal>();
  flows->setJournal(std::make_shared<JournalRecorder>(refusing, JournalAuthoring{}));
  programmer.corruptOnWrite.reset();
  results.clear();
  toasts.clear();
  // The last case wrote nothing, so the device still carries the password 412 and asks for it.
  padAnswers = {412};
  ASSERT_TRUE(flows->_FAB_write_usb(target()));
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Finished);
  EXPECT_EQ(toasts, std::vector<UsbFlowToast>{kFinished});
  // The entry is offered once and its refusal neither repeated nor shown: result and toast are
  // those of a normal write.
  EXPECT_EQ(refusing->refused, 1);
}

TEST_F(UsbDeviceFlowsTest, PasswordChangeStoresTheNewPasswordLowByteFirst) {
  programmer.memory = imageWithPasswords(412, 907);
  // Either password opens the change; here it is the global one, while the new value replaces the
  // user password.
  padAnswers = {907, 0x1234, 0x1234};  // the global password, then the new one twice
  const std::vector<std::uint8_t> before = programmer.memory;

  ASSERT_TRUE(flows->_FAB_change_psw_usb(target()));
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Finished);

  EXPECT_EQ(prompts, (std::vector<std::string>{"Insert password", "Insert new password",
                                               "Insert the new password again"}));
  const cfg_version& v = version();
  // Everything but the two password bytes has to stay as it was in the device, the global password
  // included.
  std::vector<std::uint8_t> expected = before;
  // 0x1234 is split into 0x34 at the first password offset and 0x12 at the second.
  expected[static_cast<std::size_t>(v.pswUser[0])] = 0x34;
  expected[static_cast<std::size_t>(v.pswUser[1])] = 0x12;
  EXPECT_EQ(programmer.memory, expected);
  EXPECT_EQ(OrvDeviceDsp::getPswUsrOnly(v, programmer.memory), 0x1234);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), loads[0].buffer.begin()));
  EXPECT_EQ(toasts, std::vector<UsbFlowToast>{kFinished});
}

TEST_F(UsbDeviceFlowsTest, PasswordChangeClosedPadWritesNothing) {
  // No answers are prepared, so the first pad counts as closed.
  ASSERT_TRUE(flows->_FAB_change_psw_usb(target()));  // unprotected: only the new-password pad
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Cancelled);

  EXPECT_EQ(prompts, std::vector<std::string>{"Insert new password"});
  // The read comes before the pad, since only the device's image tells whether a current password
  // is needed.
  EXPECT_EQ(programmer.commands, std::vector<std::string>{"USB_CMD_READCFG"});
  EXPECT_TRUE(toasts.empty());
  EXPECT_TRUE(loads.empty());
}

TEST_F(UsbDeviceFlowsTest, NewPasswordTypedDifferentlyTwiceWritesNothingAndSaysSo) {
  const struct {
    const char* name;
    std::vector<std::int64_t> answers;  // the pad is left after the last one
    UsbFlowOutcome outcome;
    std::vector<UsbFlowToast> toasts;
  } cases[] = {
      {"mismatch",
       {300, 301},
       UsbFlowOutcome::PasswordMismatch,
       {{false, "The two passwords differ: nothing was changed"}}},
      {"second pad left", {300}, UsbFlowOutcome::Cancelled, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    results.clear();
    toasts.clear();
    prompts.clear();
    programmer.commands.clear();
    padAnswers = c.answers;
    ASSERT_TRUE(flows->_FAB_change_psw_usb(target()));  // unprotected: no current password
    EXPECT_EQ(finish().outcome, c.outcome);
    EXPECT_EQ(prompts,
              (std::vector<std::string>{"Insert new password", "Insert the new password again"}));
    // Only the first read was sent: the two entries are compared before any write.
    EXPECT_EQ(programmer.commands, std::vector<std::string>{"USB_CMD_READCFG"});
    EXPECT_EQ(toasts, c.toasts);
    EXPECT_TRUE(loads.empty());
  }
}

TEST_F(UsbDeviceFlowsTest, SecondOperationIsIgnoredWhileOneRuns) {
  programmer.memory = imageWithPasswords(412, 0);
  padAnswers = {412};
  // With the pad held, the flow stays in the middle of its work for as long as the test needs.
  holdPad = true;
  ASSERT_TRUE(flows->_FAB_read_usb(target()));
  loop.runUntilIdle();  // the read came back; the pad is open
  ASSERT_TRUE(heldAnswer);

  EXPECT_TRUE(flows->running());
  // A refused start returns false and gives no result of its own, so finish() below still finds
  // exactly one.
  EXPECT_FALSE(flows->_FAB_write_usb(target()));
  EXPECT_FALSE(flows->_FAB_change_psw_usb(target()));
  EXPECT_FALSE(flows->_FAB_read_usb(target()));

  heldAnswer();
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Finished);
  // One read in all: the three refused calls sent nothing, neither at once nor after the first
  // flow had ended.
  EXPECT_EQ(programmer.commands, std::vector<std::string>{"USB_CMD_READCFG"});
  EXPECT_TRUE(flows->_FAB_read_usb(target()));  // free again
}

TEST_F(UsbDeviceFlowsTest, PasswordsNeverReachTheLog) {
  // All numbers have five digits and differ from each other, so finding one in a log line is
  // hardly a coincidence.
  programmer.memory = imageWithPasswords(31415, 27182);
  padAnswers = {27182, 16180, 16180};
  ASSERT_TRUE(flows->_FAB_change_psw_usb(target()));
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::Finished);
  // The user password is now 16180 and the global one still 27182. 11235 matches neither, which
  // brings the refused entry into the log check as well.
  padAnswers = {11235};
  results.clear();
  ASSERT_TRUE(flows->_FAB_read_usb(target()));
  EXPECT_EQ(finish().outcome, UsbFlowOutcome::WrongPassword);

  // Without any log lines the loop below would check nothing and pass.
  ASSERT_FALSE(logLines.empty());
  for (const std::string& line : logLines) {
    for (const char* secret : {"31415", "27182", "16180", "11235"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(UsbDeviceFlowsTest, AnswerAfterTheFlowsAreGoneDoesNothing) {
  ASSERT_TRUE(flows->_FAB_read_usb(target()));
  // The programmer's answer is already queued in the loop at this point, and it still holds the
  // done function of the flow.
  flows.reset();
  // Delivers that answer now. It has to notice that its flow is gone and must not touch it or call
  // back.
  loop.runUntilIdle();

  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace ixa
