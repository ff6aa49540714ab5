// The PC/SC tag access's start and end against the real pcsc-lite while its threads are busy: a
// card coming and going makes the reader monitor report changes and the worker look for the tag.
// These tests matter most under the sanitizers (scripts/test --sanitize and --tsan), where a
// callback reaching something the end already took away is reported.
#include "platform/nfc/pcsc_nfc_tag_access.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "amplifier_tag.h"
#include "utils/event_loop.h"
#include "virtual_reader.h"

namespace ixa::pcsc_test {
namespace {

using namespace std::chrono_literals;

// Puts a card in the reader and takes it out again, over and over, on a thread of its own.
class CardComingAndGoing {
 public:
  CardComingAndGoing(VirtualCardOptions options, std::filesystem::path dir)
      : options_(std::move(options)), dir_(std::move(dir)), thread_([this] { run(); }) {}
  ~CardComingAndGoing() {
    stop_ = true;
    thread_.join();
  }
  CardComingAndGoing(const CardComingAndGoing&) = delete;
  CardComingAndGoing& operator=(const CardComingAndGoing&) = delete;

  int rounds() const { return rounds_; }

 private:
  void run() {
    while (!stop_) {
      {
        const VirtualCard card(options_, dir_);
        std::this_thread::sleep_for(150ms);
      }  // waits until the reader has seen it go
      ++rounds_;
      std::this_thread::sleep_for(50ms);
    }
  }

  const VirtualCardOptions options_;
  const std::filesystem::path dir_;
  std::atomic<bool> stop_{false};
  std::atomic<int> rounds_{0};
  std::thread thread_;
};

class PcscNfcTagAccessLifecycleTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string& why = VirtualReaderService::instance().unavailable();
    if (!why.empty()) GTEST_SKIP() << "virtual PC/SC reader not available: " << why;
    dir_ = std::filesystem::temp_directory_path() /
           ("ixa_pcsc_lifecycle_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Opens a session on a fresh access, lets it run for `wait`, then ends the session and the
  // access at once and runs what they had posted. A handler called after the end fails the test.
  // Returns whether the session found the tag before its end.
  static bool sessionEndedAfter(std::chrono::milliseconds wait, bool readToo) {
    EventLoop loop;  // outlives the access, as the program's loop does
    auto access = std::make_unique<PcscNfcTagAccess>(loop.poster());
    bool ended = false;
    bool found = false;
    access->startSession(
        "",
        [&](const NfcTag&) {
          EXPECT_FALSE(ended) << "discovery after the session ended";
          found = true;
        },
        [&](const std::string& error) {
          EXPECT_FALSE(ended) << "error after the session ended: " << error;
        });
    loop.runUntil([&] { return found; }, wait);
    if (readToo) access->readNfcRaw(16, [](std::vector<std::uint8_t>) {});
    access->stopSession(NfcStopMessage::none());
    ended = true;
    access.reset();
    loop.runUntilIdle();
    return found;
  }

  std::filesystem::path dir_;
};

TEST_F(PcscNfcTagAccessLifecycleTest, StartsAndEndsManyTimesWhileACardComesAndGoes) {
  const VirtualCardOptions card = AmplifierTag().card();
  {
    const CardComingAndGoing churn(card, dir_ / "churn");
    // The moment of the end sweeps over the card's arrival, the tag's discovery and its removal.
    for (int round = 0; round < 60; ++round) {
      sessionEndedAfter(std::chrono::milliseconds(round % 6 * 15), round % 2 == 1);
    }
    EXPECT_GT(churn.rounds(), 0);
  }
  // Afterwards an access finds a card as ever.
  const VirtualCard steady(card, dir_ / "steady");
  EXPECT_TRUE(sessionEndedAfter(20s, false));
}

TEST_F(PcscNfcTagAccessLifecycleTest, EndsASessionWhileTheMonitorReportsAChange) {
  const VirtualCardOptions card = AmplifierTag().card();
  for (int round = 0; round < 8; ++round) {
    EventLoop loop;
    auto access = std::make_unique<PcscNfcTagAccess>(loop.poster());
    bool ended = false;
    access->startSession(
        "", [&](const NfcTag&) { EXPECT_FALSE(ended) << "discovery after the session ended"; },
        [&](const std::string& error) {
          EXPECT_FALSE(ended) << "error after the session ended: " << error;
        });
    loop.runUntil([] { return false; }, 30ms);
    {
      // The card's arrival reaches the monitor while the session and then the access end.
      const VirtualCard arriving(card, dir_ / std::to_string(round));
      std::this_thread::sleep_for(std::chrono::milliseconds(round * 40));
      access->stopSession(NfcStopMessage::none());
      ended = true;
      access.reset();
    }
    loop.runUntilIdle();
  }
}

}  // namespace
}  // namespace ixa::pcsc_test
