// The simulated reader and its tags, and a round trip of every shipped NFC model through the
// machine: what a device publishes is what a read hands over, and what a write sends is what the
// device then holds.
#include <filesystem>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "nfc/sim/nfc_sim_model.h"
#include "nfc/sim/nfc_sim_relay.h"
#include "nfc_management/nfc_memory_map.h"
#include "nfc_test_support.h"
#include "utils/crc16.h"

namespace ixa::nfc_test {
namespace {

// The published frame is a 16-byte header, the image of layout.end + 1 bytes and a two-byte CRC.
// Image byte n therefore sits at frame[16 + n], so frame[18] and frame[19] are image bytes 2 and
// 3, the releases that the fixture set to 3 and 20.
TEST_F(NfcBlocFixture, ASimulatedDevicePublishesAFrameOfItsLayoutAndAnswersWrites) {
  auto dev = device(44);
  const auto frame = dev->configurationFrame();
  ASSERT_EQ(frame.size(), 16u + layout.end + 1 + 2);
  EXPECT_EQ(frame[1], 44);
  EXPECT_EQ(frame[5], 0xAA);
  EXPECT_EQ(frame[18], 3);
  EXPECT_EQ(frame[19], 20);
  // The CRC covers the image alone, without the header, and is stored low byte first.
  const std::uint16_t crc = Crc16Helper::compute(dev->image());
  EXPECT_EQ(frame[frame.size() - 2], crc & 0xFF);
  EXPECT_EQ(frame[frame.size() - 1], crc >> 8);

  // A frame for another device is answered "not for me" and changes nothing.
  NfcGeneralHeader header = headers->writecfgHeader;
  // Any id other than the device's 44 will do here. The request ends in two zero bytes where the
  // image CRC would stand.
  header.setDeviceID(32);
  std::vector<std::uint8_t> request(header.headerBytes().begin(), header.headerBytes().end());
  const auto img = image();
  request.insert(request.end(), img.begin(), img.end());
  request.insert(request.end(), {0, 0});
  // write() returning true only says that the transfer went through. The refusal shows in byte 5
  // of the answer, 0xBB instead of 0xAA.
  EXPECT_TRUE(dev->write(request));
  EXPECT_EQ(dev->read(16)[5], 0xBB);
  EXPECT_NE(dev->image(), img);

  // The same frame for it is taken in; its answer stays until read, then the frame is published.
  request[1] = 44;
  // Only byte 1 was patched, so the header CRC in bytes 14-15 is still the one computed for id 32;
  // the simulated device takes the frame all the same.
  EXPECT_TRUE(dev->write(request));
  // A discovery between the write and the read must not replace the waiting answer with the
  // configuration frame. The read asks for 100 bytes and gets the 16 of the answer; once that is
  // read, the next discovery publishes the frame.
  dev->onDiscovered();
  const auto answer = dev->read(100);
  ASSERT_EQ(answer.size(), 16u);
  EXPECT_EQ(answer[5], 0xAA);
  EXPECT_EQ(dev->image(), img);
  dev->onDiscovered();
  EXPECT_EQ(dev->read(10000), dev->configurationFrame());
}

TEST_F(NfcBlocFixture, TheReaderReachesATagOnlyWhileASessionHoldsIt) {
  auto dev = device();
  std::vector<std::string> events;
  reader->present(dev);
  // The tag is already presented, but no session is open, so this read hands over zero bytes.
  reader->readNfcRaw(16,
                     [&](auto bytes) { events.push_back("read " + std::to_string(bytes.size())); });
  reader->startSession(
      "hello", [&](const NfcTag&) { events.push_back("found"); }, nullptr);
  loop.runUntilIdle();
  reader->readNfcRaw(16,
                     [&](auto bytes) { events.push_back("read " + std::to_string(bytes.size())); });
  loop.runUntilIdle();
  reader->stopSession(NfcStopMessage::alert("bye"));
  reader->writeNfcRaw({1, 2}, [&](bool ok) { events.push_back(ok ? "written" : "refused"); });
  loop.runUntilIdle();
  // The order matters as much as the content: the early read fails before the tag is found, and
  // the write after stopSession reports false.
  EXPECT_EQ(events, (std::vector<std::string>{"read 0", "found", "read 16", "refused"}));
  ASSERT_EQ(reader->sessions().size(), 1u);
  EXPECT_EQ(reader->sessions()[0].alertText, "hello");
  EXPECT_EQ(reader->sessions()[0].stoppedWith, NfcStopMessage::alert("bye"));
}

TEST_F(NfcBlocFixture, ASlowReaderAnswersOnlyWhenItsTimeHasCome) {
  reader->setDelay(std::chrono::milliseconds(250));
  reader->present(device());
  bool found = false;
  reader->startSession(
      "", [&](const NfcTag&) { found = true; }, nullptr);
  loop.runUntilIdle();
  EXPECT_FALSE(found);
  // At 249 ms the 250 ms delay is one short, so the tag stays unfound; the last millisecond
  // releases it.
  timers.advance(std::chrono::milliseconds(249));
  loop.runUntilIdle();
  EXPECT_FALSE(found);
  timers.advance(std::chrono::milliseconds(1));
  loop.runUntilIdle();
  EXPECT_TRUE(found);
}

// Every shipped NFC model of the dummy flavour: read over NFC, then written and read back.
TEST(NfcShippedModels, ReadAndWriteRoundTripThroughTheMachine) {
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(IXA_TEST_ASSET_ROOT) / "assets/configs/devs/dummy")) {
    // The file stem has to be a number, since std::stoll throws on anything else.
    const std::int64_t modelId = std::stoll(entry.path().stem().string());
    SCOPED_TRACE(modelId);
    auto dev = simulatedDeviceOf(modelId, DummyDefaults());
    ASSERT_NE(dev, nullptr);
    const auto model = OrvDevice::getFromJsonAsset(
        "assets/configs/devs/" + std::to_string(modelId) + ".json", DummyDefaults());
    const cfg_version& layout = versions.getVersionFromName(model->cfgversion);

    // Loop, timers, reader, headers and machine are built anew for each model, so no state passes
    // from one to the next.
    EventLoop loop;
    VirtualTimers timers{loop.poster()};
    auto reader = std::make_shared<SimulatedNfcReader>(loop.poster(), timers.poster());
    auto headers = std::make_shared<NfcCommandHeaders>(0);
    // The header takes the index of the last image byte and adds 3, which makes layout.end + 1
    // image bytes plus two of CRC.
    headers->writecfgHeader.SetCFGsize(layout.end);
    NfcBloc bloc(loop.poster(), {reader,
                                 timers.poster(),
                                 std::make_shared<NfcWorkingData>(),
                                 headers,
                                 DummyDefaults(),
                                 {}});
    std::vector<NfcState> seen;
    bloc.listen([&](const NfcState& s) { seen.push_back(s); });
    // A fired timer may post new work, so the loop runs again after each one until no timer is
    // left.
    const auto settle = [&] {
      loop.runUntilIdle();
      while (timers.advanceToNext()) loop.runUntilIdle();
    };
    reader->present(dev);

    bloc.add(NfcEvent_ReadDirect{model->deviceId, model->jumpNfcAck, model->newLib.support,
                                 model->newLib.fwmin});
    settle();
    ASSERT_TRUE(seen.back().is<NfcState_ReadedContent>()) << seen.back().toString();
    const auto map =
        NfcMemoryMap::generateFromBuffer(seen.back().as<NfcState_ReadedContent>()->bytes);
    ASSERT_TRUE(map);
    std::vector<std::uint8_t> read = map->parameters.payload;
    // The payload still carries the two CRC bytes, which dev->image() does not have.
    read.resize(read.size() - 2);
    EXPECT_EQ(read, dev->image());

    std::vector<std::uint8_t> changed = dev->image();
    // Flipping every bit of the last byte makes the new image differ from the one held, whatever
    // it was, so the final comparison cannot pass without a write.
    changed[layout.end] ^= 0xFF;
    bloc.add(NfcEvent_GoToIdle{});
    bloc.add(NfcEvent_WriteDirect{model->deviceId, changed, model->jumpNfcAck,
                                  model->newLib.support, model->newLib.fwmin});
    settle();
    EXPECT_EQ(seen.back(), NfcState(NfcState_WrittenContent{changed})) << seen.back().toString();
    EXPECT_EQ(dev->image(), changed);
    ++models;
  }
  // An empty folder would run no iteration and pass unnoticed; the lower bound prevents that and
  // still allows more models.
  EXPECT_GE(models, 7);
}

}  // namespace
}  // namespace ixa::nfc_test
