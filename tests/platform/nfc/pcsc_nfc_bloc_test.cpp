// NfcBloc through the real pcsc-lite: pcscd with vsmartcard's virtual reader and a virtual card
// playing an amplifier's tag or a plain NDEF tag.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "amplifier_tag.h"
#include "i18n/strings.h"
#include "nfc/bloc_nfc.h"
#include "nfc_management/nfc_command_headers.h"
#include "platform/nfc/delayed_poster.h"
#include "platform/nfc/nfc_tag_access_factory.h"
#include "platform/nfc/pcsc_nfc_tag_access.h"
#include "utils/debug_console.h"
#include "utils/event_loop.h"
#include "virtual_reader.h"

namespace ixa::pcsc_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The reader service outlives the tests, while the directory, loop, tag access, bloc and card are
// new for each. Events go in through finalState(), the bloc's states come back through the
// listener set in bloc(), and takenImage() and the captured log show what reached the card.
class PcscNfcBlocTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string& why = VirtualReaderService::instance().unavailable();
    if (!why.empty()) GTEST_SKIP() << "virtual PC/SC reader not available: " << why;
    // The process id and test name keep runs side by side apart. A leftover directory of the same
    // name is cleared first, as an old image.bin in it would pass for one taken in by this test's
    // card.
    dir_ = std::filesystem::temp_directory_path() /
           ("ixa_pcsc_card_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // The sink captures this, so TearDown() has to reset it before the fixture goes. The lock
    // allows for lines logged on a thread other than the test's.
    setLogSink([this](LogLevel, const std::string& line) {
      const std::scoped_lock lock(logMutex_);
      log_.push_back(line);
    });
    access_ = makeDesktopNfcTagAccess(loop_.poster());
    headers_->writecfgHeader.SetCFGsize(AmplifierTag().layout.end);
  }

  void TearDown() override {
    // The bloc was given a share of the access, so it goes first; the sink stays until all three
    // are gone, to receive what they log while ending. After a skip in SetUp() gtest calls this
    // too, with null pointers and an empty dir_.
    bloc_.reset();
    card_.reset();
    access_.reset();
    resetLogSink();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Returns once the card's process is started, which may be before the reader sees the card; a
  // session begun meanwhile has to wait for it.
  void insert(const VirtualCardOptions& options) {
    card_ = std::make_unique<VirtualCard>(options, dir_);
  }

  NfcBloc& bloc() {
    if (!bloc_) {
      NfcBlocServices services;
      services.tagAccess = access_;
      services.postDelayed = timers_.function();
      services.data = std::make_shared<NfcWorkingData>();
      services.headers = headers_;
      services.flavor = FlavorDefaults();
      bloc_ = std::make_unique<NfcBloc>(loop_.poster(), services);
      bloc_->listen([this](const NfcState& state) { states_.push_back(state); });
    }
    return *bloc_;
  }

  // Posts `event` and runs the loop until a state that ends the operation.
  NfcState finalState(NfcEvent event) {
    // Cleared before the event goes in, or the ending state of an earlier operation would be taken
    // for this one's.
    states_.clear();
    bloc().add(std::move(event));
    const auto final = [this]() -> const NfcState* {
      for (const NfcState& s : states_) {
        if (!s.is<NfcState_Idle>() && !s.is<NfcState_OpInProgress>() && !s.is<NfcState_TestNfc>()) {
          return &s;
        }
      }
      return nullptr;
    };
    // The card alone may try for about 10 seconds to reach the reader (100 attempts, 100 ms
    // apart), so the limit lies well above that.
    loop_.runUntil([&] { return final() != nullptr; }, std::chrono::seconds(30));
    const NfcState* state = final();
    if (state == nullptr) {
      const std::scoped_lock lock(logMutex_);
      std::string lines;
      for (const std::string& line : log_) lines += line + "\n";
      ADD_FAILURE() << "no final state; the log:\n" << lines;
      // Idle matches none of the states the tests ask for, so the caller's own ASSERT stops the
      // test after this non-fatal failure.
      return NfcState_Idle{};
    }
    return *state;
  }

  bool logged(const std::string& text) {
    const std::scoped_lock lock(logMutex_);
    for (const std::string& line : log_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  static NfcEvent_ReadDirect readEvent() { return {AmplifierTag::kModel, false, false, 29}; }

  std::filesystem::path dir_;
  EventLoop loop_;
  DelayedPoster timers_{loop_.poster()};
  std::shared_ptr<NfcTagAccess> access_;
  std::shared_ptr<NfcCommandHeaders> headers_ = std::make_shared<NfcCommandHeaders>(0);
  std::unique_ptr<NfcBloc> bloc_;
  std::unique_ptr<VirtualCard> card_;
  std::vector<NfcState> states_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

TEST_F(PcscNfcBlocTest, TheVirtualReaderIsSelectedAndNamed) {
  ASSERT_NE(dynamic_cast<PcscNfcTagAccess*>(access_.get()), nullptr);
  EXPECT_TRUE(access_->isAvailable());
  EXPECT_EQ(nfcReaderName(*access_), VirtualReaderService::kReaderName);
}

TEST_F(PcscNfcBlocTest, DirectReadGivesTheDeviceFrame) {
  const AmplifierTag amplifier;
  insert(amplifier.card());

  const NfcState state = finalState(readEvent());

  ASSERT_TRUE(state.is<NfcState_ReadedContent>()) << state.toString();
  EXPECT_EQ(state.as<NfcState_ReadedContent>()->bytes, amplifier.frame());
  EXPECT_TRUE(logged("UID 045A112B3C4D80"));
}

TEST_F(PcscNfcBlocTest, DirectWriteIsTakenInAndAcknowledged) {
  const AmplifierTag amplifier;
  insert(amplifier.card());
  const Bytes written = AmplifierTag(0, 0, 0x5C).image;

  const NfcState state =
      finalState(NfcEvent_WriteDirect{AmplifierTag::kModel, written, false, false, 29});

  ASSERT_TRUE(state.is<NfcState_WrittenContent>()) << state.toString();
  // image.bin is written only when the device takes a frame in, so a match shows that the frame
  // arrived up to its last page, with an id and length the card accepts.
  EXPECT_EQ(card_->takenImage(), written);
  EXPECT_TRUE(logged("NfcBloc-> ACK ok"));
  // The next read finds the new configuration.
  bloc().add(NfcEvent_GoToIdle{});
  // The acknowledgement has been read by now, so the next read of page 4 makes the card publish a
  // fresh frame around the new image.
  const NfcState reread = finalState(readEvent());
  ASSERT_TRUE(reread.is<NfcState_ReadedContent>()) << reread.toString();
  // Drops the 16 header bytes and the 2 CRC bytes: 595 - 18 = 577 bytes of image.
  EXPECT_EQ(Bytes(reread.as<NfcState_ReadedContent>()->bytes.begin() + 16,
                  reread.as<NfcState_ReadedContent>()->bytes.end() - 2),
            written);
}

TEST_F(PcscNfcBlocTest, PasswordChangeReachesTheDevice) {
  const AmplifierTag amplifier(321);
  insert(amplifier.card());

  const NfcState read = finalState(NfcEvent_ReadForPsw{AmplifierTag::kModel, false});
  ASSERT_TRUE(read.is<NfcState_ReadForPsw>()) << read.toString();
  const NfcState set = finalState(NfcEvent_SetUserPsw{4321});

  ASSERT_TRUE(set.is<NfcState_OpDone>()) << set.toString();
  const Bytes image = card_->takenImage();
  ASSERT_EQ(image.size(), amplifier.image.size());
  // The low byte comes first: 4321 is 0x10E1, so byte 22 holds E1 and byte 23 holds 10.
  EXPECT_EQ(image[22] | (image[23] << 8), 4321);
}

TEST_F(PcscNfcBlocTest, CardRemovedDuringAWriteFailsTheWrite) {
  VirtualCardOptions options = AmplifierTag().card();
  options.vanishAfterWrites = 20;  // 80 of the frame's 595 bytes
  insert(options);

  const NfcState state = finalState(
      NfcEvent_WriteDirect{AmplifierTag::kModel, AmplifierTag(0, 0, 0x5C).image, false, false, 29});

  ASSERT_TRUE(state.is<NfcState_CommKO>()) << state.toString();
  EXPECT_EQ(state.as<NfcState_CommKO>()->message, t().errorwaitingack());
  EXPECT_TRUE(logged("failed after 80 bytes"));
  // The device acts when the frame's last page is written, page 4 + 594 / 4 = 152. Twenty writes
  // from page 4 on end at page 23, so nothing was taken in.
  EXPECT_TRUE(card_->takenImage().empty());
}

TEST_F(PcscNfcBlocTest, BadStatusWordFailsTheReadAndIsLogged) {
  VirtualCardOptions options = AmplifierTag().card();
  options.failPage = 40;
  options.failStatusWord = "6A82";
  insert(options);

  const NfcState state = finalState(readEvent());

  ASSERT_TRUE(state.is<NfcState_CommKO>()) << state.toString();
  EXPECT_EQ(state.as<NfcState_CommKO>()->message, t().errorwhilereading());
  EXPECT_TRUE(logged("READ BINARY of page 40 answered status word 6A 82"));
}

TEST_F(PcscNfcBlocTest, NdefTestTagShowsItsText) {
  VirtualCardOptions options;
  options.memory = ndefTextTag("Hello");
  insert(options);

  const NfcState state = finalState(NfcEvent_StartTestSession{});

  ASSERT_TRUE(state.is<NfcState_TestNfcOK>()) << state.toString();
  // The first record's text, without its status byte and language code.
  EXPECT_EQ(state.as<NfcState_TestNfcOK>()->text, "Hello");
}

TEST_F(PcscNfcBlocTest, DeviceTagHasNoNdefMessage) {
  insert(AmplifierTag().card());

  const NfcState state = finalState(NfcEvent_StartTestSession{});

  ASSERT_TRUE(state.is<NfcState_TestNfcOK>()) << state.toString();
  // The test still ends as OK, because a tag was found; only the text tells that it holds no NDEF
  // message.
  EXPECT_EQ(state.as<NfcState_TestNfcOK>()->text, NfcBloc::kTagNotReadable);
}

TEST_F(PcscNfcBlocTest, SessionWaitsForACardThatComesLater) {
  const AmplifierTag amplifier;
  states_.clear();
  // finalState() would run on to the end, so the event is added here directly, with no card in the
  // reader yet.
  bloc().add(readEvent());
  // A loaded machine may take a while to start the session; then nothing more may come.
  loop_.runUntil([&] { return !states_.empty(); }, std::chrono::seconds(5));
  loop_.runUntil([] { return false; }, std::chrono::milliseconds(500));
  ASSERT_EQ(states_.size(), 1u);  // OpInProgress, waiting for the tag

  insert(amplifier.card());
  loop_.runUntil([&] { return states_.size() > 1; }, std::chrono::seconds(20));

  ASSERT_EQ(states_.size(), 2u);
  EXPECT_TRUE(states_.back().is<NfcState_ReadedContent>()) << states_.back().toString();
}

}  // namespace
}  // namespace ixa::pcsc_test
