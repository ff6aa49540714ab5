#pragma once
// A machine over a simulated reader, on a headless loop with virtual timers, with its own
// working data and command headers; descriptions and layouts are the shipped ones (flavour dummy).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nfc/bloc_nfc.h"
#include "nfc/sim/nfc_sim_device.h"
#include "nfc/sim/nfc_sim_reader.h"
#include "nfc/virtual_timers.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/event_loop.h"
#include "utils/global_var.h"

namespace ixa::nfc_test {

inline CFG_versions shippedVersions() {
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  return CFG_versions::getFromJsonAsset();
}

class NfcBlocFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device manager sizes every configuration transfer from the device's layout.
    headers->writecfgHeader.SetCFGsize(layout.end);
    headers->WritecfgZEPDHeader.SetCFGsize(layout.end);
    bloc = makeBloc(DummyDefaults());
  }

  std::unique_ptr<NfcBloc> makeBloc(const CustomDefaults& flavor) {
    auto made = std::make_unique<NfcBloc>(
        loop.poster(), NfcBlocServices{reader, timers.poster(), data, headers, flavor, {}});
    made->listen([this](const NfcState& s) { seen.push_back(s); });
    return made;
  }

  // Runs the loop, moving the virtual clock on whenever only timers are left.
  void settle() {
    loop.runUntilIdle();
    while (timers.advanceToNext()) loop.runUntilIdle();
  }

  // A device whose image differs from a zeroed one, so that a write shows.
  std::shared_ptr<SimulatedNfcDevice> device(std::uint8_t id = 44) {
    auto made = std::make_shared<SimulatedNfcDevice>(id, layout);
    made->setReleases(3, 20);
    return made;
  }

  // An image of the layout's size, releases set, no user password.
  std::vector<std::uint8_t> image(std::uint8_t fill = 0x5A) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.end + 1), fill);
    bytes[layout.relHW] = 3;
    bytes[layout.relFW] = 20;
    bytes[layout.pswUser[0]] = 0;
    bytes[layout.pswUser[1]] = 0;
    return bytes;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.name());
    return out;
  }
  const NfcState& last() const { return seen.back(); }
  std::size_t frameSize() const { return 16 + headers->writecfgHeader.payloadLenght(); }

  const CFG_versions versions = shippedVersions();
  const cfg_version layout = versions.getVersionFromName("versione3");
  EventLoop loop;
  VirtualTimers timers{loop.poster()};
  std::shared_ptr<SimulatedNfcReader> reader =
      std::make_shared<SimulatedNfcReader>(loop.poster(), timers.poster());
  std::shared_ptr<NfcWorkingData> data = std::make_shared<NfcWorkingData>();
  std::shared_ptr<NfcCommandHeaders> headers = std::make_shared<NfcCommandHeaders>(0);
  std::vector<NfcState> seen;
  std::unique_ptr<NfcBloc> bloc;
};

}  // namespace ixa::nfc_test
