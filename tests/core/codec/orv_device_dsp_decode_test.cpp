// Decoding hand-built images of the three layout generations (layouts in codec_fixtures.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "codec/codec_error.h"
#include "codec_fixtures.h"

namespace ixa {
namespace {

using namespace codec_test;
using ::testing::HasSubstr;

using Image = std::vector<std::uint8_t>;

// Passwords 0x1F2E (7982, global) and 0x5A3C (23100, user) in every image; no log line may
// show them.
constexpr const char* kGlobalPsw = "7982";
constexpr const char* kUserPsw = "23100";

// An 81-byte image, offsets 0 to 80, returned by value so that each test changes its own copy.
// Tests patch it by absolute offset (2, 5, 10, 16, 28, 48), so a byte added or removed here shifts
// what they change. Numbers wider than a byte are stored low byte first: 0x39, 0x30 is 0x3039 =
// 12345, and 0x90, 0x3B, 0x07, 0 is 0x00073B90 = 474000.
Image imageV5() {
  return {
      // 0: start, model, hw, fw, cfgver, chplan, serial 12345, global password
      0x79, 0x2C, 21, 33, 5, 0, 0x39, 0x30, 0x2E, 0x1F,
      // 10: monitor, agcspeed (fast), tuningmode, filtershape, gthres, dc1224, usedDAB, pswUser
      1, 20, 2, 1, 70, 1, 1, 0x3C, 0x5A,
      // 19: barcode "AB", 0, "C", 0, 0
      'A', 'B', 0, 'C', 0, 0,
      // 25: input 0 (type lte atten remsupp), input 1 (remote supply byte 2 = off)
      3, 2, 7, 1, 2, 1, 9, 2,
      // 33: FM, DAB, AUX (type 6 is no type)
      4, 0, 1, 0, 4, 0, 5, 1, 6, 0, 3, 1,
      // 45: output: interstage, slope, attenvhf
      12, 3, 4,
      // 48: slot 0: enabled, input 0, flags 0x0785, bandwidth 8000, in 474000 kHz, out 482000 kHz
      1, 0, 0x85, 0x07, 0x40, 0x1F, 0, 0, 0x90, 0x3B, 0x07, 0, 0xD0, 0x5A, 0x07, 0,
      // 64: slot 1: input number 255, a record not in use
      0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      // 80: end
      0x79};
}

// A 79-byte image whose slot records hold one-byte channel indexes in place of frequencies. The
// thresholds 60 to 64 in the input records and 66 at gthres all differ, so an expected value shows
// which byte it was read from.
Image imageV3() {
  return {// 0: start, model, hw, fw, cfgver, chplan 1, serial 513, global password
          0x79, 0x2C, 12, 40, 3, 1, 0x01, 0x02, 0x2E, 0x1F,
          // 10: monitor (2 = off), agcspeed (normal), tuningmode, filtershape, gthres, usedDAB,
          // user password
          2, 29, 0, 1, 66, 0, 0x3C, 0x5A,
          // 18: barcode "X1Y", 0, 0
          'X', '1', 'Y', 0, 0,
          // 23: input 0 and input 1 (enabled type lte thres atten remsupp)
          1, 1, 0, 60, 4, 1, 1, 2, 2, 61, 5, 0,
          // 35: FM, DAB, AUX records
          1, 4, 0, 62, 1, 1, 1, 4, 0, 63, 2, 0, 1, 4, 0, 64, 3, 1,
          // 53: output
          7, 8, 9,
          // 56: slot 0: enabled, input 1, in 20, out 21, width 0x32 (low 4 bits: 2), AGC bytes
          1, 1, 20, 21, 0x32, 0, 0x20, 0x0F, 0, 1, 0,
          // 67: slot 1: input channel 255 disables it, whatever the output channel
          1, 0, 255, 3, 0x01, 0, 0x20, 0x0F, 0, 1, 0,
          // 78: end
          0x79};
}

// A 64-byte image without barcode, gthres, DAB switch, or DAB and AUX records. Its slots hold
// frequencies in kHz over four bytes, low byte first: 0xB4, 0xD0, 0x02, 0 is 0x0002D0B4 = 184500.
// The bandwidth follows the same order: 0x58, 0x1B is 0x1B58 = 7000.
Image imageV2() {
  return {// 0: start, model, hw 10, fw 10, cfgver, chplan, serial 258, global password
          0x79, 0x2C, 10, 10, 2, 0, 0x02, 0x01, 0x2E, 0x1F,
          // 10: monitor, agcspeed, tuningmode, filtershape, user password
          1, 20, 1, 0, 0x3C, 0x5A,
          // 16: input 0, input 1 (enabled type lte thres atten remsupp), FM
          1, 1, 0, 50, 3, 0, 1, 2, 1, 51, 4, 1, 1, 4, 0, 52, 1, 0,
          // 34: output
          5, 6, 7,
          // 37: slot 0: E06 (184500 kHz) to E07 (191500 kHz), bandwidth 7000
          1, 0, 0xB4, 0xD0, 0x02, 0, 0x0C, 0xEC, 0x02, 0, 0x58, 0x1B, 0,
          // 50: slot 1: two UHF channels stored by their common centre, 478000 kHz, bandwidth 16000
          1, 1, 0x30, 0x4B, 0x07, 0, 0x30, 0x4B, 0x07, 0, 0x80, 0x3E, 0,
          // 63: end
          0x79};
}

// Decodes with the test plans, or `plans`; the image's plan byte picks the plan.
void decode(OrvDeviceDsp& device, const Image& image, const cfg_version& version,
            std::shared_ptr<const Channel_Plans> plans = nullptr) {
  // The span only borrows the image, which outlives this call. testPlans() is built just when no
  // plans were passed; a passed pointer is moved on, as it is not used again here.
  device.fromBufferToDevice(std::span<const std::uint8_t>(image), version,
                            plans ? std::move(plans) : testPlans());
}

// The numbers come as lte, att, dc, thres, while setInput in the encoder's tests takes lte, thres,
// att, dc. Integers and bool convert into each other, so a mixed-up order compiles and shows only
// as a failing check.
void expectInput(const Input& input, InputType type, std::int64_t lte, std::int64_t att, bool dc,
                 std::int64_t thres) {
  // A failing check reports a line of this helper, so the trace adds which input it was called
  // for.
  SCOPED_TRACE(input.name);
  EXPECT_EQ(input.type, type);
  EXPECT_EQ(input.lte.value, lte);
  EXPECT_EQ(input.att.value, att);
  EXPECT_EQ(input.dc.value, dc);
  EXPECT_EQ(input.thres.value, thres);
}

// This is a plain search for the decimal digits, so an image used with it must not produce 7982 or
// 23100 inside some other logged value.
void expectNoPasswordLogged(const LogLines& log) {
  EXPECT_FALSE(log.anyContains(kGlobalPsw));
  EXPECT_FALSE(log.anyContains(kUserPsw));
}

TEST(DecodeV5, HandBuiltImageFillsEveryValue) {
  OrvDeviceDsp device = modelV5();
  // Slot 1 gets values unlike the image's second record, which is zero but for the input number
  // 255. If the decoder wrote that unused record into the model, the comparison with the copy
  // taken below, before decoding, would fail.
  device.slots[1] = slotWith(1, true, 1, 30, 31, 2, device.slots[1].flags);
  const Slot untouched = device.slots[1];
  const LogLines log;
  decode(device, imageV5(), layoutV5());

  EXPECT_EQ(device.info.hw, 21);
  EXPECT_EQ(device.info.fw, 33);
  EXPECT_EQ(device.info.serial, 12345);
  EXPECT_EQ(device.info.psw_gbl, 0x1F2E);
  EXPECT_EQ(device.info.psw_usr, 0x5A3C);
  // Zero bytes come back as spaces, inside the text as well as after it, so the string keeps the
  // six characters of the field.
  EXPECT_EQ(device.info.barcode, "AB C  ");

  // Version 5 keeps one threshold for every input, at gthres.
  expectInput(device.inputs[0], InputType::VHFUHF, 2, 7, true, 70);
  expectInput(device.inputs[1], InputType::UHF, 1, 9, false, 70);
  expectInput(device.inputs[2], InputType::BAND, 0, 1, false, 70);
  expectInput(device.inputs[3], InputType::BAND, 0, 5, true, 70);
  expectInput(device.inputs[4], InputType::BAND, 0, 3, true, 70);  // type byte 6 leaves the type
  EXPECT_TRUE(device.inputs[3].switchdab->value);

  EXPECT_EQ(device.outputs[0].att.value, 12);
  EXPECT_EQ(device.outputs[0].slope.value, 3);
  EXPECT_EQ(device.outputs[0].attvhf.value, 4);

  EXPECT_EQ(device.extras.plans.value, 0);
  EXPECT_TRUE(device.extras.monitor.value);
  EXPECT_TRUE(device.extras.fastagc.value);
  EXPECT_EQ(device.extras.autotuning.value, 2);
  EXPECT_EQ(device.extras.fir.value, 1);
  EXPECT_EQ(device.extras.threshold.value, 70);
  EXPECT_EQ(device.extras.remoteDC.value, 1);

  // The record stores kHz but the slot stores indexes into the channel plan, so 474000 becomes 9
  // and 482000 becomes 10. The bandwidth of 8000, one UHF channel, becomes bandIndex 0.
  const Slot& slot = device.slots[0];
  EXPECT_TRUE(slot.enable);
  EXPECT_EQ(slot.inNum, 0);
  EXPECT_EQ(slot.inIndex, 9);    // E21, 474 MHz
  EXPECT_EQ(slot.outIndex, 10);  // E22, 482 MHz
  EXPECT_EQ(slot.bandIndex, 0);
  // The flag word is 0x85, 0x07 low byte first, so 0x0785. Its set bits are 0 and 2, which make
  // levshift 5, and 7 to 10, four ones that make fshift 15.
  EXPECT_EQ(slot.flags->levshift.value, 5);
  EXPECT_EQ(slot.flags->bwshift.value, 0);
  EXPECT_EQ(slot.flags->fshift.value, 15);
  EXPECT_EQ(device.slots[1], untouched);  // input number 255: the record is not in use

  EXPECT_TRUE(log.has(LogLevel::NewLib, "fromBufferToDevice -> NEW LIB NOT SUPPORTED"));
  EXPECT_TRUE(log.has(LogLevel::Info, "<<< CFG Versione 5 >>>"));
  EXPECT_TRUE(log.has(LogLevel::Info, "HW=21 FW=33 serial=12345"));
  EXPECT_TRUE(log.has(LogLevel::Info, "BARCODE: <AB C  >"));
  // The switch is on at input 3 while the model names input 0 as the one with DAB. The mismatch is
  // logged at Info level and the values checked above are filled in all the same.
  EXPECT_TRUE(
      log.has(LogLevel::Info, "Input with switch DAB is 3 (value=true) but input with DAB is 0"));
  EXPECT_FALSE(log.anyContains("HW or FW error"));
  EXPECT_FALSE(log.anyContains("remoteDC_1224 not present"));
  expectNoPasswordLogged(log);
}

TEST(DecodeV3, HandBuiltImageFillsEveryValue) {
  OrvDeviceDsp device = modelV3();
  const LogLines log;
  decode(device, imageV3(), layoutV3());

  EXPECT_EQ(device.info.hw, 12);
  EXPECT_EQ(device.info.fw, 40);
  EXPECT_EQ(device.info.serial, 513);
  EXPECT_EQ(device.info.psw_gbl, 7982);
  EXPECT_EQ(device.info.psw_usr, 23100);
  EXPECT_EQ(device.info.barcode, "X1Y  ");

  // Per-record thresholds; the DAB and AUX inputs take theirs from gthres.
  expectInput(device.inputs[0], InputType::VHF, 0, 4, true, 60);
  expectInput(device.inputs[1], InputType::UHF, 2, 5, false, 61);
  expectInput(device.inputs[2], InputType::BAND, 0, 1, true, 62);
  // The DAB and AUX records carry 63 and 64 as their own thresholds; finding 66 for both shows
  // that these bytes are passed over.
  expectInput(device.inputs[3], InputType::BAND, 0, 2, false, 66);
  expectInput(device.inputs[4], InputType::BAND, 0, 3, true, 66);
  EXPECT_FALSE(device.inputs[3].switchdab->value);

  EXPECT_EQ(device.outputs[0].att.value, 7);
  EXPECT_EQ(device.extras.plans.value, 1);
  EXPECT_FALSE(device.extras.monitor.value);  // byte 2 is off
  EXPECT_FALSE(device.extras.fastagc.value);  // 29 is normal speed
  EXPECT_EQ(device.extras.fir.value, 1);
  // The threshold of the whole device is 60, the one in input 0's record, and not the 66 stored at
  // gthres.
  EXPECT_EQ(device.extras.threshold.value, 60);
  EXPECT_EQ(device.extras.remoteDC.value, 0);

  EXPECT_EQ(device.slots[0], slotWith(0, true, 1, 20, 21, 2));
  // The in-use byte of this record is 1, but the input channel 255 overrules it: the slot is off
  // and its input index becomes 0. The output channel 3 and the width 1 are still taken over.
  EXPECT_EQ(device.slots[1], slotWith(1, false, 0, 0, 3, 1));

  EXPECT_TRUE(log.has(LogLevel::Info, "<<< CFG Versione 3 >>>"));
  // A layout without dc1224 costs version 3 a warning and remoteDC reads 0. In version 5 the same
  // gap stops the decoding, as the "no dc1224" row of NameFieldRecordAndOffset shows.
  EXPECT_TRUE(log.has(LogLevel::Warning, "remoteDC_1224 not present"));
  expectNoPasswordLogged(log);
}

TEST(DecodeV2, HandBuiltImageFillsEveryValue) {
  OrvDeviceDsp device = modelV2();
  const LogLines log;
  decode(device, imageV2(), layoutV2());

  EXPECT_EQ(device.info.serial, 258);
  EXPECT_EQ(device.info.psw_gbl, 7982);
  EXPECT_EQ(device.info.psw_usr, 23100);
  EXPECT_EQ(device.info.barcode, "");  // the layout has none: left as described
  expectInput(device.inputs[0], InputType::VHF, 0, 3, false, 50);
  expectInput(device.inputs[1], InputType::UHF, 1, 4, true, 51);
  expectInput(device.inputs[2], InputType::BAND, 0, 1, false, 52);
  EXPECT_EQ(device.outputs[0].attvhf.value, 7);
  EXPECT_TRUE(device.extras.fastagc.value);
  EXPECT_EQ(device.extras.autotuning.value, 1);
  // This layout has no gthres, and the device threshold equals the 50 of input 0's record.
  EXPECT_EQ(device.extras.threshold.value, 50);

  // 184500 kHz becomes index 1 and 191500 kHz index 2. Here bandIndex 0 stands for 7000 kHz, while
  // in the version 5 image it stood for 8000, so bandIndex alone does not give a width.
  EXPECT_EQ(device.slots[0], slotWith(0, true, 0, 1, 2, 0));
  // 478 MHz is no channel; with the width of two UHF channels it is their common centre, so
  // the slot starts on E21 and keeps its width of two channels.
  EXPECT_EQ(device.slots[1], slotWith(1, true, 1, 9, 9, 1));

  EXPECT_TRUE(log.has(LogLevel::Info, "<<< CFG Versione 2 >>>"));
  EXPECT_TRUE(log.has(LogLevel::Warning, "barcode not present"));
  EXPECT_FALSE(log.anyContains("HW or FW error"));                  // 10 is a valid release
  // This line has Error level, yet the decoding ends normally with the values checked above in
  // place.
  EXPECT_TRUE(log.has(LogLevel::Error, "SupportDAB not present"));  // no input has a DAB switch
  expectNoPasswordLogged(log);
}

// Only the byte value 1 means "on".
TEST(DecodeOnOffBytes, OnlyOneReadsAsOn) {
  // Each row ties a byte of imageV5() to the model value decoded from it; read fetches that value,
  // so one loop can serve all rows.
  struct Case {
    const char* what;
    std::size_t offset;
    std::function<bool(const OrvDeviceDsp&)> read;
  };
  const std::vector<Case> cases{
      {"monitor", 10, [](const OrvDeviceDsp& d) { return d.extras.monitor.value; }},
      {"input remote supply", 28, [](const OrvDeviceDsp& d) { return d.inputs[0].dc.value; }},
      {"DAB switch", 16, [](const OrvDeviceDsp& d) { return d.inputs[3].switchdab->value; }},
      {"slot in use", 48, [](const OrvDeviceDsp& d) { return d.slots[0].enable; }},
  };
  const QuietLog quiet;
  for (const Case& c : cases) {
    // 2 and 255 are the telling values: a decoder that took any non-zero byte as "on" would pass
    // with 0 and 1 and fail with these.
    for (const std::uint8_t byte : {0, 1, 2, 255}) {
      SCOPED_TRACE(std::string(c.what) + " byte " + std::to_string(byte));
      Image image = imageV5();
      image[c.offset] = byte;
      // A new model for each byte, so that a value left by the round before cannot pass for a
      // decoded one.
      OrvDeviceDsp device = modelV5();
      decode(device, image, layoutV5());
      EXPECT_EQ(c.read(device), byte == 1);
    }
  }
}

TEST(DecodeV3, ChannelByte255DisablesTheSlot) {
  struct Case {
    std::uint8_t in, out;
    bool enable;
    std::int64_t inIndex, outIndex;
  };
  // The in-use byte of slot 0 stays 1 in all rows, so the channel bytes alone decide. A 255 on
  // either side switches the slot off and turns its own index into 0, while the other side keeps
  // its channel: 255, 21 gives 0, 21.
  const std::vector<Case> cases{
      {20, 21, true, 20, 21},
      {255, 21, false, 0, 21},
      {20, 255, false, 20, 0},
      {255, 255, false, 0, 0},
  };
  const QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + "," + std::to_string(c.out));
    Image image = imageV3();
    // Slot 0's record starts at 56 with the in-use byte and the input number, so its input channel
    // is at 58 and its output channel at 59.
    image[58] = c.in;
    image[59] = c.out;
    OrvDeviceDsp device = modelV3();
    decode(device, image, layoutV3());
    EXPECT_EQ(device.slots[0].enable, c.enable);
    EXPECT_EQ(device.slots[0].inIndex, c.inIndex);
    EXPECT_EQ(device.slots[0].outIndex, c.outIndex);
  }
}

TEST(DecodeV3, NewLibraryModelsIgnoreTheWidthByte) {
  const QuietLog quiet;
  OrvDeviceDsp device = modelV3();
  // Without this flag the same image gives bandIndex 2, from 0x32 & 0x0F, as
  // HandBuiltImageFillsEveryValue checks. It has to be set before decoding, where the choice is
  // made.
  device.newLib.support = true;
  decode(device, imageV3(), layoutV3());
  EXPECT_EQ(device.slots[0].bandIndex, 0);
}

TEST(DecodeThreshold, WithoutAnyUsableInputItIs255) {
  const QuietLog quiet;
  OrvDeviceDsp device = modelV5();
  for (Input& input : device.inputs) {
    // The types tested here are those of the model before decoding. The FM, DAB and AUX inputs are
    // of type BAND and keep their support, so the test also shows that they do not count as usable
    // for the threshold.
    if (input.type != InputType::BAND) input.support = false;
  }
  decode(device, imageV5(), layoutV5());
  // The image still holds 70 at gthres, and that value does not stand in when no input qualifies.
  EXPECT_EQ(device.extras.threshold.value, 255);
}

TEST(DecodeIdentity, LowReleasesAreReportedAndDecodingGoesOn) {
  Image image = imageV5();
  // Offset 2 is the hardware release. 9 is one below the lowest release these tests show to be
  // accepted, the 10 of imageV2().
  image[2] = 9;
  OrvDeviceDsp device = modelV5();
  const LogLines log;
  decode(device, image, layoutV5());
  EXPECT_TRUE(log.has(LogLevel::Error, "HW or FW error"));
  EXPECT_EQ(device.outputs[0].att.value, 12);
}

TEST(DecodeAbsentImage, ChangesNothing) {
  OrvDeviceDsp device = modelV5();
  const OrvDeviceDsp before = device;
  const LogLines log;
  // Called directly because the decode() helper cannot pass an absent image. An absent image is
  // logged and leaves the model as it was; an empty one is another case and throws, see the "empty
  // image" row of NameFieldRecordAndOffset.
  device.fromBufferToDevice(std::nullopt, layoutV5(), testPlans());
  EXPECT_EQ(device, before);
  EXPECT_TRUE(log.has(LogLevel::Error, "fromBufferToDevice has null parameters"));
}

TEST(DecodeUnknownVersion, KeepsSlotContentsAndReadsPerRecordThresholds) {
  // The version 3 layout under an unknown name: the offsets still fit imageV3(), so what differs
  // from DecodeV3 comes from the name alone.
  cfg_version version = layoutV3();
  version.name = "versione9";
  OrvDeviceDsp device = modelV3();
  // 44 is none of the bytes in slot 0's record, so finding it after decoding shows that the
  // channel was left alone.
  device.slots[0].inIndex = 44;
  const LogLines log;
  decode(device, imageV3(), version);
  EXPECT_TRUE(log.has(LogLevel::Error, "<<< CFG Versione NON riconosciuta >>>"));
  EXPECT_EQ(device.inputs[1].thres.value, 61);
  EXPECT_EQ(device.info.serial, 513);
  // The input number is read even for an unknown version. The in-use byte is not: it is 1 in the
  // image, yet the slot stays off.
  EXPECT_EQ(device.slots[0].inNum, 1);
  EXPECT_EQ(device.slots[0].inIndex, 44);
  EXPECT_FALSE(device.slots[0].enable);
  EXPECT_TRUE(log.has(LogLevel::Info, "Slot 0: <enable> value not managed"));
  EXPECT_TRUE(log.has(LogLevel::Info, "Slot 0: <inputFreq>,<outputFreq>,<bandwidth> not managed"));
}

TEST(DecodeDabRemap, PutsTheReservedSlotsOnTheDabIndexOfTheLoadsPlans) {
  OrvDeviceDsp device = modelV5();
  // The image's hardware 21 and firmware 33 lie above hwmin and fwmin. slotdab reserves slot 1;
  // its entry 255 causes no error line, unlike the entry 7 in
  // FailuresOnlyLogAndDecodingEndsNormally.
  device.newLib =
      Newlib{.support = true, .hwmin = 20, .fwmin = 30, .slotdab = {1, 255}, .inWithDab = 3};
  const LogLines log;
  decode(device, imageV5(), layoutV5(), testPlans());
  // The image marks slot 1 as not in use, so these values come from the remap: enabled, on input
  // 3, with DAB index 8 in both directions. Passing the slot's own flags leaves them out of the
  // comparison.
  EXPECT_EQ(device.slots[1], slotWith(1, true, 3, 8, 8, 0, device.slots[1].flags));
  EXPECT_TRUE(log.has(LogLevel::Info, "REMAP Slot 1: inIndex=8 outIndex=8 inNum=3"));
  EXPECT_FALSE(log.anyContains("SupportDAB not present"));
}

TEST(DecodeDabRemap, PrefersTheAttachedPlansAndTheirSelectedPlan) {
  OrvDeviceDsp device = modelV5();
  device.newLib =
      Newlib{.support = true, .hwmin = 20, .fwmin = 30, .slotdab = {1, 255}, .inWithDab = 3};
  device.setChannelPlans(testPlans());
  Image image = imageV5();
  image[5] = 1;  // OIRT, whose DAB index is 7
  // The plans handed to the load hold one plan, at index 0, so plan byte 1 can be resolved only in
  // the attached set. The result 7 therefore shows both that the attached plans win and that the
  // image's plan byte selects among them.
  auto europeOnly = std::make_shared<Channel_Plans>();
  europeOnly->plans.push_back(europe());
  const QuietLog quiet;
  decode(device, image, layoutV5(), europeOnly);
  EXPECT_EQ(device.slots[1].inIndex, 7);
}

TEST(DecodeDabRemap, FailuresOnlyLogAndDecodingEndsNormally) {
  struct Case {
    const char* what;
    std::function<void(OrvDeviceDsp&)> change;
  };
  const std::vector<Case> cases{
      {"reserved slot beyond the model",
       [](OrvDeviceDsp& d) {
         // The model has two slots, so 7 names none of them. Replacing the list also drops slot 1
         // from it, which is why slot 1 must come out unchanged.
         d.newLib.slotdab = {7};
         d.setChannelPlans(testPlans());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrvDeviceDsp device = modelV5();
    device.newLib =
        Newlib{.support = true, .hwmin = 20, .fwmin = 30, .slotdab = {1, 255}, .inWithDab = 3};
    c.change(device);
    // Copied after change has run, so the comparison covers just what decoding does.
    const Slot before = device.slots[1];
    const LogLines log;
    EXPECT_NO_THROW(decode(device, imageV5(), layoutV5()));
    EXPECT_TRUE(log.has(LogLevel::Error, "SupportDAB not present"));
    EXPECT_EQ(device.slots[1], before);
  }
}

TEST(DecodeDabRemap, SwitchOffLeavesTheSlots) {
  Image image = imageV5();
  // Offset 16 is the DAB switch. The newLib values are the ones with which the remap succeeds
  // above, so the switch alone keeps the slots as they are.
  image[16] = 0;
  OrvDeviceDsp device = modelV5();
  device.newLib =
      Newlib{.support = true, .hwmin = 20, .fwmin = 30, .slotdab = {1, 255}, .inWithDab = 3};
  const Slot before = device.slots[1];
  const LogLines log;
  decode(device, image, layoutV5(), testPlans());
  EXPECT_EQ(device.slots[1], before);
  // A switch that is off is a normal state, so the error line of a failed remap must be missing.
  EXPECT_FALSE(log.anyContains("SupportDAB not present"));
}

// Every refusal names the field, and the record and offset where there are some.
TEST(DecodeErrors, NameFieldRecordAndOffset) {
  // change may damage the layout, the model or the image. message is looked for inside the
  // exception's text, so a row may give a part of it.
  struct Case {
    const char* what;
    std::function<void(cfg_version&, OrvDeviceDsp&, Image&)> change;
    const char* message;
  };
  // The offset in a message is the one that fails first. An image cut to 60 bytes still holds slot
  // 0's bandwidth at 52 and input frequency at 56, and the output frequency at 60 is the first one
  // outside. For the barcode it is the last byte of the run: 19 + 100 - 1 = 118.
  const std::vector<Case> cases{
      {"truncated image", [](cfg_version&, OrvDeviceDsp&, Image& i) { i.resize(60); },
       "css.outputFreq (record 0, offset 60): outside the image of 60 bytes"},
      {"empty image", [](cfg_version&, OrvDeviceDsp&, Image& i) { i.clear(); },
       "relHW (offset 2): outside the image of 0 bytes"},
      {"barcode beyond the image",
       [](cfg_version& v, OrvDeviceDsp&, Image&) { v.barcode->nbytes = 100; },
       "barcode (offset 118): outside the image of 81 bytes"},
      {"no gthres", [](cfg_version& v, OrvDeviceDsp&, Image&) { v.gthres.reset(); },
       "gthres: the layout versione5 has no such key"},
      {"no dab record", [](cfg_version& v, OrvDeviceDsp&, Image&) { v.dab.reset(); },
       "dab: the layout versione5 has no such key"},
      {"no usedDAB", [](cfg_version& v, OrvDeviceDsp&, Image&) { v.usedDAB.reset(); },
       "usedDAB: the layout versione5 has no such key"},
      {"no dc1224", [](cfg_version& v, OrvDeviceDsp&, Image&) { v.dc1224.reset(); },
       "dc1224: the layout versione5 has no such key"},
      {"no css.flags", [](cfg_version& v, OrvDeviceDsp&, Image&) { v.css.flags.reset(); },
       "css.flags: the layout versione5 has no such key"},
      {"one password offset", [](cfg_version& v, OrvDeviceDsp&, Image&) { v.pswUser = {17}; },
       "pswUser (offset 17): the layout lists 1 offsets, a 16-bit value needs 2"},
      {"short bandwidth run",
       [](cfg_version& v, OrvDeviceDsp&, Image&) {
         v.css.bandwidth = {52, 53};
       },
       "css.bandwidth (record 0, offset 52): the byte run from offset 52 to 53 is shorter than the "
       "4-byte number"},
      {"DAB input without switch",
       [](cfg_version&, OrvDeviceDsp& d, Image&) { d.inputs[3].switchdab.reset(); },
       "inputs.switchdab (record 3): the DAB input DAB has no DAB switch"},
      {"fewer inputs than records",
       [](cfg_version& v, OrvDeviceDsp&, Image&) { v.inputs.nelements = 6; },
       "inputs (record 5): the layout has 6 input records, the model only 5 inputs"},
      {"fewer outputs than records",
       [](cfg_version& v, OrvDeviceDsp&, Image&) { v.output.nelements = 2; },
       "output (record 1): the layout has 2 output records, the model only 1 outputs"},
      {"fewer slots than records",
       [](cfg_version& v, OrvDeviceDsp&, Image&) { v.css.nelements = 3; },
       "css (record 2): the layout has 3 slot records, the model only 2 slots"},
      {"more outputs than records",
       [](cfg_version&, OrvDeviceDsp& d, Image&) { d.outputs.push_back(d.outputs[0]); },
       "output (record 1): the model has 2 outputs, the layout only 1 output records"},
      {"more slots than records",
       [](cfg_version&, OrvDeviceDsp& d, Image&) { d.slots.push_back(d.slots[0]); },
       "css (record 2): the model has 3 slots, the layout only 2 slot records"},
      {"an input after the records that no single record holds",
       [](cfg_version&, OrvDeviceDsp& d, Image&) {
         // The model now has six inputs, but FM, DAB and AUX have records of their own. That
         // leaves three inputs for the two records of the array, and the copy, at index 5, is the
         // one without a place.
         d.inputs.push_back(d.inputs[1]);
         d.inputs.back().name = "UHF 9";
       },
       "inputs (record 5): the model has 3 inputs, the layout only 2 input records"},
      {"offset arithmetic overflows",
       [](cfg_version& v, OrvDeviceDsp& d, Image&) {
         // Record 0 adds nothing to the start offset 45, so a second record is needed before the
         // huge record size is added. The second output pushed below keeps the check for too few
         // outputs from refusing the layout first.
         v.output.nelements = 2;
         v.output.nbytes = std::numeric_limits<std::int64_t>::max();
         d.outputs.push_back(d.outputs[0]);
       },
       "output.interstage (record 1, offset 45): offset 45 + 9223372036854775807 does not fit a "
       "64-bit offset"},
  };
  const QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // change edits these in place, so each row starts from new ones and does not see the damage of
    // the row before.
    cfg_version version = layoutV5();
    OrvDeviceDsp device = modelV5();
    Image image = imageV5();
    c.change(version, device, image);
    // The matcher calls the lambda itself and fails when nothing is thrown or when the exception
    // is not a CodecError.
    EXPECT_THAT([&] { decode(device, image, version); },
                ::testing::ThrowsMessage<CodecError>(HasSubstr(c.message)));
  }
}

TEST(DecodeErrors, VersionKeysThatOnlyOtherGenerationsNeed) {
  const QuietLog quiet;
  // Version 5 takes its thresholds from gthres, so a missing per-record key has to be shown with
  // the older layouts: in the input array for version 3 and in the FM record for version 2.
  cfg_version v3 = layoutV3();
  v3.inputs.thres.reset();
  OrvDeviceDsp device = modelV3();
  EXPECT_THAT([&] { decode(device, imageV3(), v3); },
              ::testing::ThrowsMessage<CodecError>(
                  HasSubstr("inputs.thres: the layout versione3 has no such key")));
  cfg_version v2 = layoutV2();
  v2.bifm.thres.reset();
  OrvDeviceDsp device2 = modelV2();
  EXPECT_THAT([&] { decode(device2, imageV2(), v2); },
              ::testing::ThrowsMessage<CodecError>(
                  HasSubstr("bifm.thres: the layout versione2 has no such key")));
}

}  // namespace
}  // namespace ixa
