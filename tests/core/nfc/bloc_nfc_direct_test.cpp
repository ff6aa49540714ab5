// The direct operations on a device's own tag: read, write with its acknowledgement, the held-back
// write of a protected device, the password change, the separate acknowledgement session, cancel.
#include <functional>
#include <ostream>

#include "core/nfc_management/log_capture.h"
#include "nfc/nfc_unavailable_tag_access.h"
#include "nfc_test_support.h"

namespace ixa::nfc_test {
namespace {

using Fault = SimulatedNfcReader::Fault;

// Drives NfcBloc through whole operations against a simulated reader and device, and checks the
// emitted states, the messages each session closes with and the frames read or written. A test
// adds an event, presents a tag and lets the loop run: settle() carries a write past its
// acknowledgement pause, while loop.runUntilIdle() alone stops at the pause. The parameterized
// tables hold one arrangement per outcome. For a protected device the order matters: the frames
// delivered with NfcState_ReadForPsw_iOS have to be handed back in NfcEvent_WriteHeldBack.
NfcEvent_ReadDirect readOf(std::int64_t id, bool support = false, std::int64_t fwMin = 99) {
  return {id, false, support, fwMin};
}

// ---- read: one row per course and failure ----------------------------------------------------

struct ReadCase {
  const char* name;
  NfcEvent_ReadDirect event;
  // Runs before the event is added, so the fault is in place when the session starts. It gets both
  // objects because some rows change the device's data and others make the reader fail.
  std::function<void(SimulatedNfcDevice&, SimulatedNfcReader&)> arrange;
  NfcState expected;  // final state; NfcState_ReadedContent is checked by kind
  // Checked apart from the final state, because the two do not go together: a wrong device or a
  // frame that is too short still closes with "READ OP COMPLETED", as the reading itself
  // succeeded.
  NfcStopMessage stop;
  // GoogleTest finds this function by argument-dependent lookup and prints the row's name in its
  // messages instead of the raw bytes of the struct.
  friend void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }
};

class NfcDirectReadTest : public NfcBlocFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(NfcDirectReadTest, EndsInItsStateAndClosesTheSessionOnce) {
  const ReadCase& row = GetParam();
  // The device is 44 in all rows; the row varies the requested id instead. "other_device" asks for
  // 32 and so expects "DSP 32" as the wanted name and "DSP 44" with id 44 as the found one.
  auto dev = device(44);
  row.arrange(*dev, *reader);
  bloc->add(row.event);
  reader->present(dev);
  settle();

  // Fatal, because the lines below index into seen. Exactly two states also means that nothing is
  // emitted between the announcement and the result.
  ASSERT_EQ(seen.size(), 2u) << ::testing::PrintToString(names());
  EXPECT_EQ(seen[0], NfcState(NfcState_OpInProgress{"READING device"}));
  if (row.expected.is<NfcState_ReadedContent>()) {
    ASSERT_TRUE(last().is<NfcState_ReadedContent>()) << last().toString();
    // The row cannot hold the expected bytes, since the device is created inside the test. Its
    // empty NfcState_ReadedContent only selects this branch, and the content is compared with the
    // device's own frame.
    EXPECT_EQ(last().as<NfcState_ReadedContent>()->bytes, dev->configurationFrame());
  } else {
    EXPECT_EQ(last(), row.expected) << last().toString();
  }
  ASSERT_EQ(reader->sessions().size(), 1u);
  EXPECT_EQ(reader->sessions()[0].alertText, "READING DEVICE");
  EXPECT_EQ(reader->sessions()[0].stoppedWith, row.stop);
  // A read must leave the device untouched on each course, including the failing ones.
  EXPECT_TRUE(reader->writes().empty());
  EXPECT_FALSE(reader->sessionOpen());
}

const auto nothing = [](SimulatedNfcDevice&, SimulatedNfcReader&) {};
const NfcStopMessage kReadCompleted = NfcStopMessage::alert("READ OP COMPLETED");

// The last four rows pin the limit between the two library variants, with the simulated device
// behaving as firmware release 20. The old library accepts releases up to fwMin: 20 passes with
// fwMin 20 and is refused with 19 as "DSP 44 V2", id 440. The new library accepts releases from
// fwMin on: 20 passes with 20 and is refused with 21. At fwMin itself both variants are accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, NfcDirectReadTest,
    ::testing::Values(
        ReadCase{"accepted", readOf(44), nothing, NfcState_ReadedContent{}, kReadCompleted},
        ReadCase{"direction_2_is_taken", readOf(44), [](auto& d, auto&) { d.setFrameDirection(2); },
                 NfcState_ReadedContent{}, kReadCompleted},
        ReadCase{"direction_BB", readOf(44), [](auto& d, auto&) { d.setFrameDirection(0xBB); },
                 NfcState_PreviousOpError{}, kReadCompleted},
        ReadCase{"other_device", readOf(32), nothing, NfcState_WrongDevice{"DSP 32", "DSP 44", 44},
                 kReadCompleted},
        ReadCase{"unknown_family_id", readOf(101), nothing,
                 NfcState_WrongDevice{"UNKNOWN", "DSP 44", 44}, kReadCompleted},
        ReadCase{"hardware_release_0", readOf(44), [](auto& d, auto&) { d.setReleases(0, 20); },
                 NfcState_UnKwnownError{}, kReadCompleted},
        ReadCase{"firmware_release_0", readOf(44), [](auto& d, auto&) { d.setReleases(3, 0); },
                 NfcState_UnKwnownError{}, kReadCompleted},
        ReadCase{"nothing_read", readOf(44), [](auto&, auto& r) { r.fail(Fault::NothingRead); },
                 NfcState_CommKO{"Error while raw NFC reading"},
                 NfcStopMessage::error("SOMETHING GONE WRONG")},
        ReadCase{"frame_too_short", readOf(44), [](auto& d, auto&) { d.setPublishedSize(39); },
                 NfcState_CommKO{"Data size is wrong"}, kReadCompleted},
        ReadCase{"tag_taken_away", readOf(44), [](auto&, auto& r) { r.fail(Fault::TagTakenAway); },
                 NfcState_CommKO{"OP CANCELED"}, NfcStopMessage::error("Tag connection lost")},
        // Library variant: old library up to fwMin, new library from fwMin.
        ReadCase{"old_library_at_fwmin", readOf(44, false, 20), nothing, NfcState_ReadedContent{},
                 kReadCompleted},
        ReadCase{"old_library_above_fwmin", readOf(44, false, 19), nothing,
                 NfcState_WrongDevice{"DSP 44", "DSP 44 V2", 440}, kReadCompleted},
        ReadCase{"new_library_below_fwmin", readOf(44, true, 21), nothing,
                 NfcState_WrongDevice{"DSP 44 V2", "DSP 44", 44}, kReadCompleted},
        ReadCase{"new_library_at_fwmin", readOf(44, true, 20), nothing, NfcState_ReadedContent{},
                 kReadCompleted}),
    [](const auto& info) { return std::string(info.param.name); });

// Device 205 is shown under a label that depends on the requested id: asking for 44 gives "DSP 44
// V2 (or similar)", asking for 101 gives "KMX 4 (or similar)". The reported foundId stays 205 in
// both rounds.
TEST_F(NfcBlocFixture, IdsFrom200ShowTheFamilyLabelOfTheRequestedDevice) {
  for (const auto& [requested, found] :
       {std::pair<std::int64_t, const char*>{44, "DSP 44 V2 (or similar)"},
        std::pair<std::int64_t, const char*>{101, "KMX 4 (or similar)"}}) {
    seen.clear();
    bloc->add(readOf(requested));
    reader->present(device(205));
    settle();
    ASSERT_TRUE(last().is<NfcState_WrongDevice>()) << last().toString();
    EXPECT_EQ(last().as<NfcState_WrongDevice>()->foundName, found);
    EXPECT_EQ(last().as<NfcState_WrongDevice>()->foundId, 205);
    // Leaves the WrongDevice state, so the next round starts from Idle and not from the result of
    // this one.
    bloc->add(NfcEvent_GoToIdle{});
    settle();
  }
}

TEST_F(NfcBlocFixture, ASessionErrorEndsInCommKOAndClosesWithError) {
  bloc->add(readOf(44));
  // No tag is presented, so the session stays open and waits. It is the dismissal below that ends
  // the operation.
  settle();
  reader->dismiss();
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"OP CANCELED"}));
}

TEST_F(NfcBlocFixture, ASessionThatCannotStartEndsInUnknownError) {
  // Has to be set before the event is handled, because that is when the session is started. The
  // state list shows that "in progress" is announced before the start is attempted, so listeners
  // see it even when no session opens.
  reader->fail(Fault::StartSession);
  bloc->add(readOf(44));
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_OpInProgress", "NfcState_CommKO"}));
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"UNKNOWN ERROR"}));
}

// ---- write ------------------------------------------------------------------------------------

NfcEvent_WriteDirect writeOf(std::vector<std::uint8_t> bytes, bool jumpAck = false) {
  // Uses the same library choice and limit as the defaults of readOf(): the old library, with
  // releases up to 99 accepted. Tests that need a mismatch change the device, not the event.
  return {44, std::move(bytes), jumpAck, false, 99};
}

TEST_F(NfcBlocFixture, AWriteWaitsForTheAcknowledgementOnATimerAndEndsWritten) {
  auto dev = device();
  const auto img = image();
  bloc->add(writeOf(img));
  reader->present(dev);
  // Runs the loop without moving the virtual clock, which stops the operation between the write
  // and the acknowledgement. settle() would run past this point.
  loop.runUntilIdle();

  // Written, and waiting: the acknowledgement is read only when the timer fires.
  ASSERT_EQ(reader->writes().size(), 1u);
  EXPECT_EQ(reader->writes()[0].size(), frameSize());
  // Byte 1 of a frame carries the device id.
  EXPECT_EQ(reader->writes()[0][1], 44);
  // This one read comes before the write: the device's frame is fetched first, so that a wrong,
  // protected or unreadable device can be refused before anything is sent.
  EXPECT_EQ(reader->reads(), (std::vector<std::size_t>{frameSize()}));
  EXPECT_EQ(last(), NfcState(NfcState_OpInProgress{"WRITING device"}));
  // Stops one millisecond short of the pause, where there must still be only the first read. The
  // last millisecond then brings the 16-byte acknowledgement read, which pins the pause exactly.
  timers.advance(NfcBloc::kAckPause - std::chrono::milliseconds(1));
  loop.runUntilIdle();
  EXPECT_EQ(reader->reads().size(), 1u);
  timers.advance(std::chrono::milliseconds(1));
  loop.runUntilIdle();

  EXPECT_EQ(reader->reads(), (std::vector<std::size_t>{frameSize(), 16}));
  // The state carries the image the caller passed in, not the longer frame that was sent to the
  // device.
  EXPECT_EQ(last(), NfcState(NfcState_WrittenContent{img}));
  EXPECT_EQ(dev->image(), img);
  ASSERT_EQ(reader->sessions().size(), 1u);
  EXPECT_EQ(reader->sessions()[0].alertText, "WRITING DEVICE");
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("OK"));
  EXPECT_TRUE(data->tagFound && data->writeStarted && data->writeEnded && data->ackRead);
  // The working data is shared with the bloc and outlives the operation: isWriting is still set
  // and buffWR still holds the image after the write has ended.
  EXPECT_TRUE(data->isWriting);
  EXPECT_EQ(data->buffWR, img);
}

TEST_F(NfcBlocFixture, JumpNfcAckEndsRightAfterTheWrite) {
  auto dev = device();
  bloc->add(writeOf(image(), true));
  reader->present(dev);
  loop.runUntilIdle();
  EXPECT_EQ(last(), NfcState(NfcState_WrittenContent{image()}));
  // No timer is pending, so the pause was not even started. The single read below is the one that
  // identifies the device before the write.
  EXPECT_EQ(timers.pending(), 0u);
  EXPECT_EQ(reader->reads().size(), 1u);
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("OK"));
}

struct WriteFailure {
  const char* name;
  // Here the requested id is fixed at 44 by writeOf() and the presented device varies, the reverse
  // of the read table.
  std::uint8_t deviceId;
  std::function<void(SimulatedNfcDevice&, SimulatedNfcReader&)> arrange;
  NfcState expected;
  NfcStopMessage stop;
  friend void PrintTo(const WriteFailure& row, std::ostream* os) { *os << row.name; }
};

class NfcDirectWriteFailureTest : public NfcBlocFixture,
                                  public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(NfcDirectWriteFailureTest, EndsInItsState) {
  auto dev = device(GetParam().deviceId);
  GetParam().arrange(*dev, *reader);
  // Taken after arrange(), so that only changes made by the operation count. In each row the image
  // must be the same afterwards, even where the write was sent and the device answered.
  const auto before = dev->image();
  bloc->add(writeOf(image()));
  reader->present(dev);
  settle();
  EXPECT_EQ(last(), GetParam().expected) << last().toString();
  EXPECT_EQ(reader->sessions().back().stoppedWith, GetParam().stop);
  EXPECT_EQ(dev->image(), before);
}

// Where a row fails decides how its session closes. Wrong device, other library and missing
// release are found in the first read, so they close with "READ OP COMPLETED" before any write. An
// answer that does not accept the write ends in NfcState_CRCerror but still closes with "OK". In
// "other_library" release 100 lies above the limit of 99, so the device counts as "DSP 44 V2", id
// 440.
INSTANTIATE_TEST_SUITE_P(
    Rows, NfcDirectWriteFailureTest,
    ::testing::Values(
        WriteFailure{"answer_BB", 44, [](auto& d, auto&) { d.setAnswerDirection(0xBB); },
                     NfcState_CRCerror{}, NfcStopMessage::alert("OK")},
        WriteFailure{"answer_custom_byte", 44, [](auto& d, auto&) { d.setAnswerDirection(0x11); },
                     NfcState_CRCerror{}, NfcStopMessage::alert("OK")},
        WriteFailure{"write_refused", 44, [](auto&, auto& r) { r.fail(Fault::WriteRefused); },
                     NfcState_CommKO{"Error waiting ACK"},
                     NfcStopMessage::error("SOMETHING GONE WRONG")},
        WriteFailure{"no_answer", 44,
                     [](auto& d, auto& r) {
                       d.setAnswerDirection(0x11);  // nothing taken in either way
                       r.fail(Fault::NoAnswer);
                     },
                     NfcState_CommKO{"Error while raw NFC writing"},
                     NfcStopMessage::error("SOMETHING GONE WRONG")},
        WriteFailure{"other_device", 32, [](auto&, auto&) {},
                     NfcState_WrongDevice{"DSP 44", "DSP 32", 32},
                     NfcStopMessage::alert("READ OP COMPLETED")},
        WriteFailure{"other_library", 44, [](auto& d, auto&) { d.setReleases(3, 100); },
                     NfcState_WrongDevice{"DSP 44", "DSP 44 V2", 440},
                     NfcStopMessage::alert("READ OP COMPLETED")},
        WriteFailure{"release_missing", 44, [](auto& d, auto&) { d.setReleases(0, 0); },
                     NfcState_UnKwnownError{}, NfcStopMessage::alert("READ OP COMPLETED")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NfcBlocFixture, AProtectedDeviceHoldsTheWriteBackUntilThePasswordThenWritesInANewSession) {
  // Created before the first event, so that it captures the log of both sessions.
  testing::LogCapture log;
  auto dev = device();
  // The two bytes differ, so their order in a frame can be recognised: the value goes out low byte
  // first, and a frame dump in the log would contain "C3 A5", which the last check looks for.
  dev->setUserPassword(0xA5C3);
  const auto img = image(0x33);
  bloc->add(writeOf(img));
  reader->present(dev);
  settle();

  // Fatal, because the next line dereferences what as<>() returns for this state.
  ASSERT_TRUE(last().is<NfcState_ReadForPsw_iOS>()) << last().toString();
  // Kept as a copy, because more states are added to seen while both frames are still needed for
  // the second session.
  const auto held = *last().as<NfcState_ReadForPsw_iOS>();
  EXPECT_EQ(held.readFrame, dev->configurationFrame());
  // The frame to write is already complete at this point. The second session sends it unchanged,
  // as the comparison with held.writeFrame below shows.
  EXPECT_EQ(held.writeFrame.size(), frameSize());
  EXPECT_TRUE(reader->writes().empty());
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("READ OP COMPLETED"));

  // The screen accepted the password: a new session writes the held-back frame.
  bloc->add(NfcEvent_WriteHeldBack{held.readFrame, held.writeFrame, false});
  // The device is still in the field, so the new session finds it without another present().
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_WrittenContent{img}));
  ASSERT_EQ(reader->writes().size(), 1u);
  EXPECT_EQ(reader->writes()[0], held.writeFrame);
  EXPECT_EQ(dev->image(), img);
  ASSERT_EQ(reader->sessions().size(), 2u);
  EXPECT_EQ(reader->sessions()[1].alertText, "WRITING DEVICE");
  EXPECT_EQ(reader->sessions()[1].stoppedWith, NfcStopMessage::alert("OK"));
  // Frames holding the password are logged by their length only.
  EXPECT_FALSE(log.anyContains("C3 A5"));
}

TEST_F(NfcBlocFixture, AHeldBackWriteAsksAgainWhenThePasswordChangedMeanwhile) {
  auto dev = device();
  dev->setUserPassword(321);
  bloc->add(writeOf(image()));
  reader->present(dev);
  settle();
  const auto held = *last().as<NfcState_ReadForPsw_iOS>();

  // The device now differs from the frame that the password was checked against. The second
  // session must notice this and not write on the strength of the old password.
  dev->setUserPassword(999);
  bloc->add(NfcEvent_WriteHeldBack{held.readFrame, held.writeFrame, false});
  settle();
  ASSERT_TRUE(last().is<NfcState_ReadForPsw_iOS>()) << last().toString();
  // The state carries the newly read frame, not the held one, so the next check is made against
  // the password now in the device.
  EXPECT_EQ(last().as<NfcState_ReadForPsw_iOS>()->readFrame, dev->configurationFrame());
  EXPECT_TRUE(reader->writes().empty());
}

TEST_F(NfcBlocFixture, AHeldBackWriteNeverReachesAnotherDevice) {
  auto dev = device();
  dev->setUserPassword(321);
  bloc->add(writeOf(image()));
  reader->present(dev);
  settle();
  const auto held = *last().as<NfcState_ReadForPsw_iOS>();

  // The tag is exchanged between the two sessions. The held frame was built for device 44, so the
  // second session has to identify the tag again before it writes.
  reader->present(device(32));
  bloc->add(NfcEvent_WriteHeldBack{held.readFrame, held.writeFrame, false});
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_WrongDevice{"DSP 44", "DSP 32", 32}));
  EXPECT_TRUE(reader->writes().empty());
}

// ---- cancel -----------------------------------------------------------------------------------

TEST_F(NfcBlocFixture, ATagFoundAfterTheCancelIsNeitherReadNorWritten) {
  bloc->add(writeOf(image()));
  // Lets the session open and wait for a tag first. The cancel added below stays queued until
  // settle(), so the tag is presented while it is still unhandled.
  loop.runUntilIdle();
  // The tag arrives while the cancel waits its turn: its discovery is already on the way.
  bloc->add(NfcEvent_OpCanceledByUser{});
  reader->present(device());
  settle();

  // A cancel passes through Idle before it ends in CommKO, so a listener must not take that Idle
  // for the end of the operation.
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_OpInProgress", "NfcState_Idle",
                                               "NfcState_CommKO"}));
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"OP CANCELED"}));
  EXPECT_TRUE(reader->reads().empty());
  EXPECT_TRUE(reader->writes().empty());
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::error("OP CANCELED"));
}

TEST_F(NfcBlocFixture, ACancelDuringTheAcknowledgementPauseIsHandledAndNothingFollows) {
  auto dev = device();
  bloc->add(writeOf(image()));
  reader->present(dev);
  loop.runUntilIdle();
  // The one pending timer is the acknowledgement pause, which proves that the cancel below falls
  // inside it.
  ASSERT_EQ(timers.pending(), 1u);

  bloc->add(NfcEvent_OpCanceledByUser{});
  loop.runUntilIdle();
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"OP CANCELED"}));
  // Moves the clock past the pause. If the cancel left the timer's work active, the
  // acknowledgement would be read here and the final state would change.
  settle();

  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"OP CANCELED"}));
  EXPECT_EQ(reader->reads().size(), 1u);  // the acknowledgement is never read
  // The write had already taken place before the cancel; cancelling neither repeats it nor takes
  // it back.
  EXPECT_EQ(reader->writes().size(), 1u);
}

TEST_F(NfcBlocFixture, AStateEqualToTheLastIsNotEmittedAgain) {
  bloc->add(NfcEvent_GoToIdle{});
  bloc->add(NfcEvent_GoToIdle{});
  settle();
  // Two requests, one emission. A test that expects the same final state twice in a row has to go
  // through another state in between to see it again.
  EXPECT_EQ(names(), std::vector<std::string>{"NfcState_Idle"});
}

// ---- start session ----------------------------------------------------------------------------

TEST_F(NfcBlocFixture, StartSessionReportsNoNfcAndAppliesTheFlavoursCustomer) {
  bloc->add(NfcEvent_StartSession{});
  settle();
  EXPECT_EQ(names(), std::vector<std::string>{"NfcState_Idle"});

  reader->setAvailable(false);
  // A second bloc on the same reader and the same headers. It is the headers, not the bloc, that
  // show which customer was applied.
  const auto usb = makeBloc(IxaUsbDefaults());
  seen.clear();
  usb->add(NfcEvent_StartSession{});
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_Idle", "NfcState_NotAvailable"}));
  // The customer is applied even though NFC is unavailable. These headers take the flavour's id,
  // while askIDHeader, used for the who-is request, keeps 0.
  for (const auto* header :
       {&headers->writecfgHeader, &headers->readcfgHeader, &headers->setPswHeader,
        &headers->ReadcfgZEPDHeader, &headers->WritecfgZEPDHeader}) {
    EXPECT_EQ(header->customerId(), IxaUsbDefaults().customerId);
  }
  EXPECT_EQ(headers->askIDHeader.customerId(), 0);
}

// ---- password ---------------------------------------------------------------------------------

TEST_F(NfcBlocFixture, APasswordChangeReadsTheFrameThenWritesThePassword) {
  testing::LogCapture log;
  auto dev = device();
  bloc->add(NfcEvent_ReadForPsw{44, false});
  reader->present(dev);
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_ReadForPsw{dev->configurationFrame()}));

  // The tag is not presented again: it is still in the field when the password is written.
  bloc->add(NfcEvent_SetUserPsw{0x1234});
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_OpInProgress", "NfcState_ReadForPsw",
                                               "NfcState_OpInProgress", "NfcState_OpDone"}));
  EXPECT_EQ(seen[2], NfcState(NfcState_OpInProgress{"PASSWORD Writing"}));
  EXPECT_EQ(dev->userPassword(), 0x1234);
  // The password command carries 252 in the id byte and not the 44 of the device it is meant for.
  EXPECT_EQ(reader->writes().back()[1], 252);
  EXPECT_EQ(reader->sessions().back().stoppedWith, NfcStopMessage::alert("PASSWORD Set"));
  // Neither the frame nor the device's answer shows the password.
  EXPECT_FALSE(log.anyContains("34 12"));
  EXPECT_TRUE(log.anyContains("NfcBloc.SendSpecialCmd -> header+data: 20 bytes"));
}

TEST_F(NfcBlocFixture, JumpNfcAckOfThePasswordReadSkipsThePasswordAnswer) {
  auto dev = device();
  // NfcEvent_SetUserPsw has no such flag of its own. The value given with the password read is
  // remembered and applies to the password write that follows.
  bloc->add(NfcEvent_ReadForPsw{44, true});
  reader->present(dev);
  settle();
  bloc->add(NfcEvent_SetUserPsw{77});
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_OpDone{}));
  EXPECT_EQ(reader->reads().size(), 1u);  // the frame only
}

struct PswFailure {
  const char* name;
  std::function<void(SimulatedNfcDevice&, SimulatedNfcReader&)> arrange;
  NfcState expected;
  friend void PrintTo(const PswFailure& row, std::ostream* os) { *os << row.name; }
};

class NfcPasswordFailureTest : public NfcBlocFixture,
                               public ::testing::WithParamInterface<PswFailure> {};

TEST_P(NfcPasswordFailureTest, EndsInItsState) {
  auto dev = device();
  GetParam().arrange(*dev, *reader);
  // Sent without a preceding NfcEvent_ReadForPsw: the password write does not depend on an earlier
  // read.
  bloc->add(NfcEvent_SetUserPsw{77});
  reader->present(dev);
  settle();
  EXPECT_EQ(last(), GetParam().expected) << last().toString();
}

// A wrong answer, no answer and a refused write all end in the same text. Only a session that
// cannot be started gets one of its own.
INSTANTIATE_TEST_SUITE_P(
    Rows, NfcPasswordFailureTest,
    ::testing::Values(
        PswFailure{"answer_differs", [](auto& d, auto&) { d.setAnswerDirection(0xBB); },
                   NfcState_CommKO{"SOMETHING GONE WRONG"}},
        PswFailure{"no_answer", [](auto&, auto& r) { r.fail(Fault::NoAnswer); },
                   NfcState_CommKO{"SOMETHING GONE WRONG"}},
        PswFailure{"write_refused", [](auto&, auto& r) { r.fail(Fault::WriteRefused); },
                   NfcState_CommKO{"SOMETHING GONE WRONG"}},
        PswFailure{"cannot_start", [](auto&, auto& r) { r.fail(Fault::StartSession); },
                   NfcState_CommKO{"Exception while NFC psw writing"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- separate acknowledgement session ---------------------------------------------------------

struct AckCase {
  const char* name;
  std::uint8_t direction;
  NfcState expected;
  friend void PrintTo(const AckCase& row, std::ostream* os) { *os << row.name; }
};

class NfcSeparateAckTest : public NfcBlocFixture, public ::testing::WithParamInterface<AckCase> {};

TEST_P(NfcSeparateAckTest, MapsTheAnswer) {
  auto dev = device();
  dev->setAnswerDirection(GetParam().direction);
  const std::vector<std::uint8_t> request(16, 0x01);
  // Goes straight to the device and bypasses the reader, as if an earlier session had written it.
  // The device then has an answer ready for the session under test.
  dev->write(request);  // the device answered something written before
  // The bytes are not sent. They are only handed on in NfcState_WrittenContent once the device
  // accepts.
  bloc->add(NfcEvent_GoToWaitWrAck{{1, 2, 3}});
  reader->present(dev);
  settle();
  EXPECT_EQ(last(), GetParam().expected) << last().toString();
  EXPECT_EQ(reader->sessions()[0].alertText, "Waiting ACK from device");
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("ACK RECEIVED"));
}

// Unlike the acknowledgement inside a direct write, where 0xBB and 0x11 both end in
// NfcState_CRCerror, this session reports 0xBB as NfcState_PreviousOpError. All three answers
// close it with "ACK RECEIVED", because the stop message only says that something was read.
INSTANTIATE_TEST_SUITE_P(Rows, NfcSeparateAckTest,
                         ::testing::Values(AckCase{"accepted", 0xAA,
                                                   NfcState_WrittenContent{{1, 2, 3}}},
                                           AckCase{"not_for_me", 0xBB, NfcState_PreviousOpError{}},
                                           AckCase{"other", 0x11, NfcState_CRCerror{}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NfcBlocFixture, SeparateAckFailures) {
  reader->fail(Fault::NothingRead);
  bloc->add(NfcEvent_GoToWaitWrAck{{1}});
  reader->present(device());
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"Error while raw NFC writing"}));

  // No tag matters here, since the failure comes before any discovery. Its text differs from that
  // of a failed read in a session that did open.
  reader->fail(Fault::StartSession);
  bloc->add(NfcEvent_GoToWaitWrAck{{1}});
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"EXCEPTION while writing"}));
}

// ---- desktop without NFC ----------------------------------------------------------------------

TEST(NfcUnavailableTagAccessTest, ReportsNoNfcAndNeverStartsASession) {
  // This test does not use the fixture, so it sets the asset root and builds the loop, timers and
  // bloc itself.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  EventLoop loop;
  VirtualTimers timers{loop.poster()};
  auto access = std::make_shared<NfcUnavailableTagAccess>(loop.poster());
  std::vector<NfcState> seen;
  NfcBloc bloc(loop.poster(), {access,
                               timers.poster(),
                               std::make_shared<NfcWorkingData>(),
                               std::make_shared<NfcCommandHeaders>(0),
                               DummyDefaults(),
                               {}});
  bloc.listen([&](const NfcState& s) { seen.push_back(s); });
  bloc.add(NfcEvent_StartSession{});
  bloc.add(NfcEvent_ReadDirect{44, false, false, 99});
  loop.runUntilIdle();
  // Two states for each event: the start of the session ends in NotAvailable, and the read is
  // announced and then fails. The read is not refused up front, although NFC was just reported as
  // missing.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], NfcState(NfcState_NotAvailable{}));
  EXPECT_EQ(seen[3], NfcState(NfcState_CommKO{"UNKNOWN ERROR"}));
}

}  // namespace
}  // namespace ixa::nfc_test

namespace ixa::nfc_test {
namespace {

TEST_F(NfcBlocFixture, StartReadAndWriteSessionsOnlyAnnounceTheOperation) {
  bloc->add(NfcEvent_StartReadSession{});
  bloc->add(NfcEvent_StartWriteSession{{1, 2, 3}});
  settle();
  EXPECT_EQ(seen, (std::vector<NfcState>{NfcState_OpInProgress{"READING device"},
                                         NfcState_OpInProgress{"WRITING device"}}));
  // These two events open no session and touch no tag. They emit the announcement, and the write
  // event also fills the shared working data checked below.
  EXPECT_TRUE(reader->sessions().empty());
  EXPECT_EQ(data->buffWR, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(data->isWriting);
}

TEST(NfcStateText, ShowsFramesByLengthOnly) {
  // Frames can hold the user password, so the text of a state gives their length and the text of
  // an event just its name.
  const std::vector<std::uint8_t> frame(418, 0x7B);
  EXPECT_EQ(NfcState(NfcState_ReadedContent{frame}).toString(),
            "NfcState_ReadedContent { 418 bytes }");
  EXPECT_EQ(NfcState(NfcState_ReadForPsw_iOS{frame, frame}).toString(),
            "NfcState_ReadForPsw_iOS { 418 bytes read, 418 bytes to write }");
  EXPECT_EQ(NfcState(NfcState_CommKO{"OP CANCELED"}).toString(), "NfcState_CommKO { OP CANCELED }");
  EXPECT_EQ(NfcEvent(NfcEvent_WriteDirect{44, frame, false, false, 0}).toString(),
            "NfcEvent_WriteDirect");
}

}  // namespace
}  // namespace ixa::nfc_test
