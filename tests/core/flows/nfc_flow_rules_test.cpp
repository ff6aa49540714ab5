// Rules of the device manager's NFC flows: events by device kind, password fields of a read
// frame, timing lines, relay addresses and the texts of the test screens.
#include "flows/nfc_flow_rules.h"

#include <gtest/gtest.h>

#include "utils/asset_root.h"

namespace ixa {
namespace {

// The address is empty unless a test gives one, so that the relay cases can tell an absent address
// from a malformed one.
OrvDeviceDsp model(bool nfconboard, std::optional<std::string> address = std::nullopt) {
  OrvDeviceDsp m;
  m.deviceId = 46;
  m.nfconboard = nfconboard;
  m.jumpNfcAck = true;
  m.newLib.support = true;
  m.newLib.fwmin = 29;
  m.cfgversion = "versione3";
  m.dsqCfgAddress = std::move(address);
  return m;
}

TEST(NfcFlowRules, ReadAndWriteEventsFollowTheDeviceKind) {
  NfcCommandHeaders headers(0);
  // The headers are given 399 while the image has 400 bytes: the relay events below carry the
  // stored size plus one.
  headers.writecfgHeader.SetCFGsize(399);
  headers.WritecfgZEPDHeader.SetCFGsize(399);
  const std::vector<std::uint8_t> image(400, 7);

  // Without NFC on board a session is started, whatever else the model says; with it, the device
  // kind chooses between the direct way and the relay.
  EXPECT_TRUE(
      nfcReadEvent(model(false), OrvDeviceType::DSPNFC, headers).as<NfcEvent_StartReadSession>());
  EXPECT_EQ(nfcReadEvent(model(true), OrvDeviceType::DSPNFC, headers),
            NfcEvent(NfcEvent_ReadDirect{46, true, true, 29}));
  // nfcReadEvent also changes the headers passed to it: the model's id is now in the read header.
  EXPECT_EQ(headers.readcfgHeader.deviceId(), 46);
  EXPECT_EQ(nfcReadEvent(model(true, "0x1A00"), OrvDeviceType::DSPZEPD, headers),
            NfcEvent(NfcEvent_ReadThroughZEPD{46, true, 400, 0x1A00}));

  EXPECT_EQ(nfcWriteEvent(model(false), OrvDeviceType::DSPNFC, 46, image, headers),
            NfcEvent(NfcEvent_StartWriteSession{image}));
  EXPECT_EQ(nfcWriteEvent(model(true), OrvDeviceType::KMXNFC, 46, image, headers),
            NfcEvent(NfcEvent_WriteDirect{46, image, true, true, 29}));
  // The address is given without 0x and in lower case, and still has to come out as 0x1A00.
  EXPECT_EQ(nfcWriteEvent(model(true, "1a00"), OrvDeviceType::DSPZEPD, 46, image, headers),
            NfcEvent(NfcEvent_WriteThroughZEPD{46, true, 400, 0x1A00, image}));
}

TEST(NfcFlowRules, RelayAddressIsHexadecimalElseZero) {
  EXPECT_EQ(dsqStartAddress(model(true, "0x08040000")), 0x08040000U);
  // One wrong character voids the whole text: "12G4" gives 0 and not 0x12, and a trailing space is
  // not skipped.
  for (const char* bad : {"", "0x", "12G4", "0x1 "}) {
    EXPECT_EQ(dsqStartAddress(model(true, bad)), 0U) << bad;
  }
  EXPECT_EQ(dsqStartAddress(model(true)), 0U);
}

TEST(NfcFlowRules, PasswordsComeFromTheImageAfterTheHeader) {
  // The asset root has to be set before the layouts are loaded from their JSON asset.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const cfg_version& layout = versions.getVersionFromName("versione3");
  // Sixteen header bytes, then the image, then two more bytes. layout.end is the last index of the
  // image, hence the + 1.
  std::vector<std::uint8_t> frame(16 + layout.end + 1 + 2, 0);
  frame[16 + layout.pswUser[0]] = 0x7B;  // 123
  // Passwords are stored low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300.
  frame[16 + layout.pswGlobal[0]] = 0x2C;
  frame[16 + layout.pswGlobal[1]] = 0x01;  // 300

  for (const NfcState& state :
       {NfcState(NfcState_ReadedContent{frame}), NfcState(NfcState_ReadForPsw{frame}),
        NfcState(NfcState_ReadForPsw_iOS{frame, {1, 2, 3}})}) {
    const auto passwords = passwordsOf(state, layout);
    ASSERT_TRUE(passwords) << state.name();
    EXPECT_TRUE(passwords->asked());
    EXPECT_TRUE(passwords->accepts(123));
    EXPECT_TRUE(passwords->accepts(300));
    EXPECT_FALSE(passwords->accepts(0));
  }
  // A state that reports a write gives no passwords, even with the same frame in it.
  EXPECT_FALSE(passwordsOf(NfcState_WrittenContent{frame}, layout));
  // Twenty bytes hold the header and only four of the image, too few for this layout, so there is
  // no result instead of a partly read one.
  EXPECT_FALSE(passwordsOf(NfcState_ReadedContent{std::vector<std::uint8_t>(20, 0)}, layout));
  frame[16 + layout.pswUser[0]] = 0;
  // The global password is still 300 here; with a user password of 0 the device does not ask at
  // all.
  EXPECT_FALSE(passwordsOf(NfcState_ReadedContent{frame}, layout)->asked());
}

TEST(NfcFlowRules, TimingLinesNeedEveryStamp) {
  const TimeStamp t0{};
  NfcWorkingData data;
  data.tagFound = t0;
  data.writeStarted = t0 + std::chrono::milliseconds(10);
  data.writeEnded = t0 + std::chrono::milliseconds(30);
  // ackRead is not set yet, and one absent stamp is enough to give no lines rather than wrong
  // times.
  EXPECT_TRUE(nfcTimingLines(data, t0 + std::chrono::milliseconds(100)).empty());
  data.ackRead = t0 + std::chrono::milliseconds(3060);
  // Each time is the distance to the stamp before it: 10 - 0, 30 - 10, 3060 - 30 and 3100 - 3060.
  // Together they make the total of 3100.
  EXPECT_EQ(nfcTimingLines(data, t0 + std::chrono::milliseconds(3100)),
            (std::vector<std::string>{"TIME: Request=10ms Read=20ms Write=3030ms Ack=40ms",
                                      "TIME TOTAL=3100ms"}));
}

TEST(NfcFlowRules, WrongDeviceAndWhoIsTargets) {
  EXPECT_EQ(wrongDeviceTarget("DSP 48 DAB", 48),
            (OrvDevice{"DSP 48 DAB", 48, OrvDeviceType::DSPNFC}));
  // The id is passed through unchanged; the kind follows from the name, with KMX giving the KMXNFC
  // type.
  EXPECT_EQ(wrongDeviceTarget("KMX 20", 20), (OrvDevice{"KMX 20", 20, OrvDeviceType::KMXNFC}));
  EXPECT_EQ(whoIsTarget("DSP 44", 44),
            (OrvDevice{"(ZEPD) --> DSP 44", 44, OrvDeviceType::DSPZEPD}));
}

}  // namespace
}  // namespace ixa
