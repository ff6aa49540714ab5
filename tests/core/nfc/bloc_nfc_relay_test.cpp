// The operations that do not go to a device's own tag: relay read and write, relay who-is, the NFC
// test on a plain NDEF tag and the value answer after a special command.
#include "nfc/nfc_frames.h"
#include "nfc/sim/nfc_sim_ndef_tag.h"
#include "nfc/sim/nfc_sim_relay.h"
#include "nfc_management/nfc_frame_builder.h"
#include "nfc_management/nfc_special_command_data.h"
#include "nfc_test_support.h"

namespace ixa::nfc_test {
namespace {

using Fault = SimulatedNfcReader::Fault;
// Drives NfcBloc where the tag in the field is not simply the wanted device: a relay with a device
// wired behind it, a plain NDEF tag, or a device holding the answer to an earlier command. A relay
// read takes one session and writes nothing, a relay write ends unconfirmed, and who-is needs one
// session for the request and another for the answer. The last tests slow the reader down to check
// what happens to answers that arrive late or after the bloc is closed or destroyed.
constexpr std::int64_t kRelayed = 46;  // "DSP 46 ZEPD AUX", behind the relay
constexpr std::uint32_t kDsqAddress = 0x3F000;

class NfcRelayTest : public NfcBlocFixture {
 protected:
  // Each call replaces wired with a new device. Changes to the device therefore have to come after
  // this call, and wired refers to the device behind the latest relay.
  std::shared_ptr<SimulatedZepdRelay> relayTo(std::uint8_t id) {
    wired = device(id);
    return std::make_shared<SimulatedZepdRelay>(wired);
  }
  NfcEvent_ReadThroughZEPD readEvent() const {
    return {kRelayed, false, layout.end + 1, kDsqAddress};
  }
  std::shared_ptr<SimulatedNfcDevice> wired;
};

TEST_F(NfcRelayTest, ARelayReadTakesTheFrameTheRelayHolds) {
  reader->present(relayTo(kRelayed));
  bloc->add(readEvent());
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_OpInProgress", "NfcState_ReadedContent"}));
  EXPECT_EQ(last().as<NfcState_ReadedContent>()->bytes, wired->configurationFrame());
  EXPECT_TRUE(reader->writes().empty());  // no request is written before a relay read
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("READ OP COMPLETED"));
}

TEST_F(NfcRelayTest, RelayReadFailures) {
  struct Row {
    const char* name;
    // A function and not a finished relay, so that each row's device is created on its turn. Built
    // in advance, all rows would share the wired member and it would point to the last one.
    std::function<std::shared_ptr<NfcSimPeer>()> peer;
    NfcState expected;
  };
  const std::vector<Row> rows = {
      {"other_device", [&] { return relayTo(44); },
       NfcState_WrongDeviceToZEPD{"DSP 46 ZEPD AUX", "DSP 44", 44}},
      {"family_id", [&] { return relayTo(230); },
       NfcState_WrongDeviceToZEPD{"DSP 46 ZEPD AUX", "DSP 44 V2 (or similar)", 230}},
      {"release_missing",
       [&] {
         auto relay = relayTo(kRelayed);
         wired->setReleases(0, 0);
         return relay;
       },
       NfcState_UnKwnownError{}},
      {"direction_BB",
       [&] {
         auto relay = relayTo(kRelayed);
         wired->setFrameDirection(0xBB);
         return relay;
       },
       NfcState_PreviousOpError{}},
      {"nothing_wired", [&] { return std::make_shared<SimulatedZepdRelay>(); },
       NfcState_CommKO{"Error while raw NFC reading"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reader->present(row.peer());
    bloc->add(readEvent());
    settle();
    EXPECT_EQ(last(), row.expected) << last().toString();
    bloc->add(NfcEvent_GoToIdle{});
    settle();
  }
}

TEST_F(NfcRelayTest, ARelayWriteSendsTheRequestAndEndsWithoutConfirmation) {
  auto relay = relayTo(kRelayed);
  reader->present(relay);
  const auto img = image(0x42);
  bloc->add(NfcEvent_WriteThroughZEPD{kRelayed, false, layout.end + 1, kDsqAddress, img});
  settle();

  EXPECT_EQ(names(),
            (std::vector<std::string>{"NfcState_OpInProgress", "NfcState_WrittenContentMaybe"}));
  ASSERT_EQ(relay->requests().size(), 1u);
  const auto& request = relay->requests()[0];
  EXPECT_EQ(request.size(), frameSize());
  EXPECT_EQ(request[1], kRelayed);
  EXPECT_EQ(request[3], 101);
  // One byte cannot hold the whole length, so byte 8 is compared with its low part only.
  EXPECT_EQ(request[8], (layout.end + 1) % 256);
  // The address travels in four bytes, lowest first: 0x0003F000 becomes 00 F0 03 00.
  EXPECT_EQ(std::vector<std::uint8_t>(request.begin() + 9, request.begin() + 13),
            (std::vector<std::uint8_t>{0x00, 0xF0, 0x03, 0x00}));
  // The wired device did take the image. The bloc still reports only "maybe", because it reads no
  // acknowledgement and cannot know.
  EXPECT_EQ(wired->image(), img);
  EXPECT_EQ(reader->reads().size(), 0u);  // no acknowledgement is read
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("OK"));
}

TEST_F(NfcRelayTest, ARefusedRelayWriteEndsInUnknownError) {
  reader->present(relayTo(kRelayed));
  reader->fail(Fault::WriteRefused);
  bloc->add(NfcEvent_WriteThroughZEPD{kRelayed, false, layout.end + 1, kDsqAddress, image()});
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"UNKNOWN ERROR"}));
}

// ---- who-is -----------------------------------------------------------------------------------

TEST_F(NfcRelayTest, WhoIsFindsTheWiredDeviceInTwoSessions) {
  auto relay = relayTo(kRelayed);
  reader->present(relay);
  bloc->add(NfcEvent_StartSearchSession{});
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_SearchNfc", "NfcState_ChangeAlert",
                                               "NfcState_DeviceFound"}));
  EXPECT_EQ(last(), NfcState(NfcState_DeviceFound{"DSP 46 ZEPD AUX", kRelayed}));
  ASSERT_EQ(relay->requests().size(), 1u);
  EXPECT_EQ(relay->requests()[0], NfcFrames::whoIs(headers->askIDHeader));
  EXPECT_EQ(relay->requests()[0][8], 48);
  // The first session writes the request and closes with "OK"; the second reads the 16-byte
  // answer. NfcState_ChangeAlert is emitted between the search and the result.
  ASSERT_EQ(reader->sessions().size(), 2u);
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("OK"));
  EXPECT_EQ(reader->sessions()[1].stoppedWith, NfcStopMessage::alert("READ OP COMPLETED"));
  EXPECT_EQ(reader->reads(), std::vector<std::size_t>{16});
}

TEST_F(NfcRelayTest, WhoIsOutcomes) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
    NfcState expected;
  };
  const std::vector<Row> rows = {
      {"unknown_id", [&] { reader->present(relayTo(77)); }, NfcState_DeviceUnknown{}},
      {"answer_BB",
       [&] {
         auto relay = relayTo(kRelayed);
         // The same direction byte has another meaning here: 0xBB in a who-is answer ends in
         // NfcState_Timeout, in a relay read in NfcState_PreviousOpError.
         relay->setWhoIsDirection(0xBB);
         reader->present(relay);
       },
       NfcState_Timeout{}},
      {"request_refused",
       [&] {
         reader->present(relayTo(kRelayed));
         reader->fail(Fault::WriteRefused);
       },
       NfcState_CommKO{"UNKNOWN ERROR"}},
      {"no_answer",
       [&] {
         reader->present(relayTo(kRelayed));
         reader->fail(Fault::NoAnswer);
       },
       NfcState_CommKO{"Error while raw NFC reading"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Faults set by one row would otherwise still be active in the next: "request_refused" would
    // spoil "no_answer".
    reader->clearFaults();
    row.arrange();
    bloc->add(NfcEvent_StartSearchSession{});
    settle();
    EXPECT_EQ(last(), row.expected) << last().toString();
  }
}

TEST_F(NfcRelayTest, WhoIsAndTestWithoutNfcOnlyReportIt) {
  reader->setAvailable(false);
  bloc->add(NfcEvent_StartSearchSession{});
  bloc->add(NfcEvent_StartTestSession{});
  settle();
  // The search reports NotAvailable alone, while the test session goes through Idle first. That
  // Idle is also why the second NotAvailable appears, since a state equal to the last is not
  // emitted again.
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_NotAvailable", "NfcState_Idle",
                                               "NfcState_NotAvailable"}));
  EXPECT_TRUE(reader->sessions().empty());
}

// ---- NFC test ---------------------------------------------------------------------------------

TEST_F(NfcRelayTest, TheTestShowsTheFirstRecordsTextOrItsBytes) {
  struct Row {
    const char* name;
    SimulatedNdefTag tag;
    std::string expected;
  };
  // Typed as a text record but without the leading status byte. Read as one, 'H' (0x48) would
  // announce a language code of 8 bytes in a payload of 5, so the whole payload is expected as
  // text.
  const NfcNdefRecord hello{1, {'T'}, {'H', 'e', 'l', 'l', 'o'}};
  // The byte 0xE8 alone is not valid UTF-8; it is taken as Latin-1 and shown as U+00E8, in UTF-8
  // C3 A8. Unreadable and empty tags also end in NfcState_TestNfcOK, with a fixed text instead of
  // content.
  const std::vector<Row> rows = {
      {"raw_hello", SimulatedNdefTag(NfcNdefMessage{{hello}}), "Hello"},
      {"text_record", SimulatedNdefTag::text("ciao", "it"), "ciao"},
      {"latin1_byte", SimulatedNdefTag(NfcNdefMessage{{{1, {'T'}, {0xE8}}}}), "\xC3\xA8"},
      {"blank", SimulatedNdefTag::blank(), NfcBloc::kTagNotReadable},
      {"no_record", SimulatedNdefTag(NfcNdefMessage{}), NfcBloc::kTagNotReadable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    seen.clear();
    reader->present(std::make_shared<SimulatedNdefTag>(row.tag));
    bloc->add(NfcEvent_StartTestSession{});
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_Idle", "NfcState_TestNfc",
                                                 "NfcState_TestNfcOK"}));
    EXPECT_EQ(last(), NfcState(NfcState_TestNfcOK{row.expected}));
    EXPECT_EQ(reader->sessions().back().stoppedWith, NfcStopMessage::alert("OK"));
  }
}

// ---- value answer -----------------------------------------------------------------------------

TEST_F(NfcRelayTest, AValueReadTakesExactly18Bytes) {
  auto dev = device();
  dev->setTemperature(0x0123);
  // A copy, so that setting the id does not change the headers shared with the bloc.
  NfcGeneralHeader request = headers->getTempHeader;
  request.setDeviceID(252);
  // Written directly to the device, bypassing the reader: the bloc under test only fetches the
  // answer.
  dev->write(NfcFrameBuilder::specialCommandFrame(request, NfcSpecialCommandData::getTemp()));
  reader->present(dev);

  bloc->add(NfcEvent_WaitReadValue{{9, 9}});
  bloc->add(NfcEvent_ReadValue{});
  settle();
  EXPECT_EQ(names(), (std::vector<std::string>{"NfcState_WaitReadedValue", "NfcState_ReadedTemp"}));
  const auto& value = last().as<NfcState_ReadedTemp>()->bytes;
  ASSERT_EQ(value.size(), 18u);
  // The value follows the first 16 bytes, low byte first: 0x0123 arrives as 23 01, which makes 18
  // bytes in all.
  EXPECT_EQ(value[16], 0x23);
  EXPECT_EQ(value[17], 0x01);
  EXPECT_EQ(reader->reads(), std::vector<std::size_t>{18});
  EXPECT_EQ(reader->sessions()[0].alertText, "");
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::none());
}

TEST_F(NfcRelayTest, ValueReadFailures) {
  reader->present(device());
  reader->fail(Fault::NothingRead);
  bloc->add(NfcEvent_ReadValue{});
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"Error while reading Temp"}));

  reader->clearFaults();
  // With no tag in the field the session stays open, so that the dismissal below is what ends it.
  reader->takeAway();
  bloc->add(NfcEvent_ReadValue{});
  settle();
  reader->dismiss();
  settle();
  EXPECT_EQ(last(), NfcState(NfcState_CommKO{"Op canceled by user"}));
}

// ---- late answers -----------------------------------------------------------------------------

TEST_F(NfcRelayTest, AnswersAfterTheMachineIsGoneDoNothing) {
  reader->setDelay(std::chrono::milliseconds(500));  // a slow tag
  reader->present(device());
  bloc->add(NfcEvent_ReadDirect{44, false, false, 99});
  loop.runUntilIdle();
  // Destroyed while the discovery is still on a timer. The destructor has to close the session,
  // and the pending callback must not reach the dead object.
  bloc.reset();
  EXPECT_FALSE(reader->sessionOpen());
  settle();  // the discovery still arrives, and finds nobody
  EXPECT_EQ(names(), std::vector<std::string>{"NfcState_OpInProgress"});
}

TEST_F(NfcRelayTest, ClosingTheMachineClosesItsSessionAndIgnoresLateAnswers) {
  reader->setDelay(std::chrono::milliseconds(500));
  reader->present(device());
  bloc->add(NfcEvent_ReadDirect{44, false, false, 99});
  loop.runUntilIdle();
  // Unlike the test above, the bloc stays alive here, so it has to ignore the late discovery
  // itself. The session closes without a message and no further state is emitted.
  bloc->close();
  settle();
  EXPECT_EQ(names(), std::vector<std::string>{"NfcState_OpInProgress"});
  ASSERT_EQ(reader->sessions().size(), 1u);
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::none());
  EXPECT_TRUE(reader->reads().empty());
}

TEST_F(NfcRelayTest, ASlowTagKeepsTheMachineResponsive) {
  reader->setDelay(std::chrono::milliseconds(800));
  reader->present(device());
  bloc->add(NfcEvent_ReadDirect{44, false, false, 99});
  loop.runUntilIdle();
  // Each step of a slow tag takes its own delay, so the first 800 ms bring no data yet and the
  // bloc is still in progress. settle() then runs the remaining steps.
  timers.advance(std::chrono::milliseconds(800));  // discovery only
  loop.runUntilIdle();
  EXPECT_EQ(last(), NfcState(NfcState_OpInProgress{"READING device"}));
  settle();
  EXPECT_TRUE(last().is<NfcState_ReadedContent>());
}

}  // namespace
}  // namespace ixa::nfc_test
