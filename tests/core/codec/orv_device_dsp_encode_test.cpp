// Encoding known models to known bytes (layouts in codec_fixtures.h), and the encoder's
// failure rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "codec/codec_error.h"
#include "codec_fixtures.h"

namespace ixa {
namespace {

using namespace codec_test;
using ::testing::HasSubstr;

using Values = std::vector<std::int64_t>;

// The numbers come as lte, thres, att, dc, which differs from the order of expectInput in the
// decoder's tests.
void setInput(Input& input, InputType type, std::int64_t lte, std::int64_t thres, std::int64_t att,
              bool dc) {
  input.type = type;
  input.lte.value = lte;
  input.thres.value = thres;
  input.att.value = att;
  input.dc.value = dc;
}

// The passwords are fixed here for all three models. In the images they appear low byte first, as
// 0x2E, 0x1F and 0x3C, 0x5A, and the log check of EncodeV5 looks for them in decimal.
void setIdentity(OrvDeviceDsp& device, std::int64_t hw, std::int64_t fw, std::int64_t serial,
                 const std::string& barcode) {
  device.info.hw = hw;
  device.info.fw = fw;
  device.info.serial = serial;
  device.info.psw_gbl = 0x1F2E;
  device.info.psw_usr = 0x5A3C;
  device.info.barcode = barcode;
}

// The inputs get the thresholds 70, 61, 62, 63 and 64, though a version 5 image has room for one.
// With all of them different, the expected 70 at gthres shows that input 0 supplies it.
OrvDeviceDsp knownModelV5() {
  OrvDeviceDsp d = modelV5();
  setIdentity(d, 21, 33, 12345, "AB C");
  setInput(d.inputs[0], InputType::VHF, 2, 70, 7, true);  // becomes VHFUHF while encoding
  setInput(d.inputs[1], InputType::UHF, 1, 61, 9, false);
  setInput(d.inputs[2], InputType::BAND, 0, 62, 1, false);
  setInput(d.inputs[3], InputType::BAND, 0, 63, 5, true);
  d.inputs[3].switchdab->value = true;
  setInput(d.inputs[4], InputType::SAT, 0, 64, 3, true);  // SAT is stored as 0
  d.outputs[0].att.value = 12;
  d.outputs[0].slope.value = 3;
  d.outputs[0].attvhf.value = 4;
  d.extras.monitor.value = true;
  d.extras.fastagc.value = true;
  d.extras.autotuning.value = 2;
  d.extras.fir.value = 1;
  d.extras.remoteDC.value = 1;
  // Channel indexes 9 and 10 are written as frequencies, 474000 and 482000 kHz, and bandIndex 0 as
  // the bandwidth 8000.
  d.slots[0] = slotWith(0, true, 0, 9, 10, 0, d.slots[0].flags);
  d.slots[0].flags->levshift.value = 5;
  d.slots[0].flags->bwshift.value = 0;
  d.slots[0].flags->fshift.value = 15;
  d.slots[1] = slotWith(1, true, 3, 8, 8, 0, d.slots[1].flags);  // DAB slot, flags at their zero
  return d;
}

// Held as 64-bit values because fromDeviceToBuffer returns the model's numbers before they are cut
// to bytes. The DAB slot's 0xD0, 0x01, 0x01, 0 is 0x000101D0 = 66000, low byte first like the
// other numbers.
const Values kImageV5{
    // 0: start, model (300 & 0xFF), hw, fw, cfgver, chplan, serial 12345, global password
    0x79, 0x2C, 21, 33, 5, 0, 0x39, 0x30, 0x2E, 0x1F,
    // 10: monitor, agcspeed, tuningmode, filtershape, gthres (input 0), dc1224, usedDAB, pswUser
    1, 20, 2, 1, 70, 1, 1, 0x3C, 0x5A,
    // 19: barcode: at most 5 characters, the rest 0
    'A', 'B', ' ', 'C', 0, 0,
    // 25: input 0 (type VHF), input 1
    1, 2, 7, 1, 2, 1, 9, 0,
    // 33: FM, DAB, AUX (SAT written as 0)
    4, 0, 1, 0, 4, 0, 5, 1, 0, 0, 3, 1,
    // 45: output
    12, 3, 4,
    // 48: slot 0: enabled, input 0, flags 0x85 0x07, bandwidth 8000, in 474000, out 482000
    1, 0, 0x85, 0x07, 0x40, 0x1F, 0, 0, 0x90, 0x3B, 0x07, 0, 0xD0, 0x5A, 0x07, 0,
    // 64: slot 1: the DAB band's width (66000 kHz) as frequencies and bandwidth; flags 0x0428
    1, 3, 0x28, 0x04, 0xD0, 0x01, 0x01, 0, 0xD0, 0x01, 0x01, 0, 0xD0, 0x01, 0x01, 0,
    // 80: end
    0x79};

OrvDeviceDsp knownModelV3() {
  OrvDeviceDsp d = modelV3();
  setIdentity(d, 12, 40, 513, "X1YZW");
  setInput(d.inputs[0], InputType::VHF, 0, 60, 4, true);
  setInput(d.inputs[1], InputType::UHF, 2, 61, 5, false);
  // An input without support still has its whole record written; only the in-use byte at offset 29
  // turns 0.
  d.inputs[1].support = false;
  setInput(d.inputs[2], InputType::BAND, 0, 62, 1, true);
  setInput(d.inputs[3], InputType::BAND, 0, 63, 2, false);
  d.inputs[3].switchdab->value = true;
  setInput(d.inputs[4], InputType::BAND, 0, 64, 3, true);
  d.outputs[0].att.value = 7;
  d.outputs[0].slope.value = 8;
  d.outputs[0].attvhf.value = 9;
  d.extras.monitor.value = false;
  d.extras.fastagc.value = false;
  d.extras.fir.value = 1;
  d.extras.plans.value = 1;
  d.slots[0] = slotWith(0, true, 1, 20, 21, 2);
  // The channels 5 and 3 are set on purpose although the slot is off: the expected image has 255
  // in both places, so they must not reach it.
  d.slots[1] = slotWith(1, false, 0, 5, 3, 1);
  return d;
}

// The AGC power is four bytes, low byte first: 0x00, 0x20, 0x0F, 0x00 is 0x000F2000 = 991232. The
// byte at gthres is 60, the threshold of input 0, and the records keep their own thresholds beside
// it.
const Values kImageV3{
    // 0: start, model, hw, fw, cfgver, chplan, serial 513, global password
    0x79, 0x2C, 12, 40, 3, 1, 0x01, 0x02, 0x2E, 0x1F,
    // 10: monitor, agcspeed (normal), tuningmode, filtershape, gthres, usedDAB, user password
    0, 29, 0, 1, 60, 1, 0x3C, 0x5A,
    // 18: barcode: four characters, the fifth byte 0
    'X', '1', 'Y', 'Z', 0,
    // 23: input 0, input 1 (not supported: in-use byte 0)
    1, 1, 0, 60, 4, 1, 0, 2, 2, 61, 5, 0,
    // 35: FM, DAB, AUX
    1, 4, 0, 62, 1, 1, 1, 4, 0, 63, 2, 0, 1, 4, 0, 64, 3, 1,
    // 53: output
    7, 8, 9,
    // 56: slot 0: enabled, input 1, in 20, out 21, width 2, AGC power 991232, AGC on, low level 0
    1, 1, 20, 21, 2, 0x00, 0x20, 0x0F, 0x00, 1, 0,
    // 67: slot 1 not in use: 255 as both channels
    0, 0, 255, 255, 1, 0x00, 0x20, 0x0F, 0x00, 1, 0,
    // 78: end
    0x79};

// The barcode text is there to be dropped, as the version 2 layout has no field for it and the
// encoder just logs a warning.
OrvDeviceDsp knownModelV2() {
  OrvDeviceDsp d = modelV2();
  setIdentity(d, 10, 10, 258, "IGNORED");
  setInput(d.inputs[0], InputType::VHF, 0, 50, 3, false);
  setInput(d.inputs[1], InputType::UHF, 1, 51, 4, true);
  setInput(d.inputs[2], InputType::BAND, 0, 52, 1, false);
  d.outputs[0].att.value = 5;
  d.outputs[0].slope.value = 6;
  d.outputs[0].attvhf.value = 7;
  d.extras.monitor.value = true;
  d.extras.fastagc.value = true;
  d.extras.autotuning.value = 1;
  d.slots[0] = slotWith(0, true, 0, 1, 2, 0);
  d.slots[1] = slotWith(1, true, 1, 9, 9, 1);  // on the UHF input: absolute index 9 is E21
  return d;
}

// Slot 1 is written with the frequency of its first channel, 474000 kHz, whereas the decoder's
// imageV2() stores the centre of the pair, 478000. Both read back as index 9 with a width of two
// channels.
const Values kImageV2{// 0: start, model, hw, fw, cfgver, chplan, serial 258, global password
                      0x79, 0x2C, 10, 10, 2, 0, 0x02, 0x01, 0x2E, 0x1F,
                      // 10: monitor, agcspeed, tuningmode, filtershape, user password
                      1, 20, 1, 0, 0x3C, 0x5A,
                      // 16: input 0, input 1, FM
                      1, 1, 0, 50, 3, 0, 1, 2, 1, 51, 4, 1, 1, 4, 0, 52, 1, 0,
                      // 34: output
                      5, 6, 7,
                      // 37: slot 0: E06 184500 kHz to E07 191500 kHz, bandwidth 7000
                      1, 0, 0xB4, 0xD0, 0x02, 0, 0x0C, 0xEC, 0x02, 0, 0x58, 0x1B, 0,
                      // 50: slot 1: E21 474000 kHz both ways, two UHF channels 16000
                      1, 1, 0x90, 0x3B, 0x07, 0, 0x90, 0x3B, 0x07, 0, 0x80, 0x3E, 0,
                      // 63: end
                      0x79};

TEST(EncodeV5, KnownModelGivesKnownBytes) {
  OrvDeviceDsp device = knownModelV5();
  const LogLines log;
  EXPECT_EQ(device.fromDeviceToBuffer(layoutV5(), europe()), kImageV5);
  EXPECT_TRUE(log.has(LogLevel::Info, "<<< CFG Versione 5 >>>"));
  EXPECT_TRUE(log.has(LogLevel::NewLib, "fromDeviceToBuffer -> NEW LIB NOT SUPPORTED"));
  // The section names are logged at Error level in a run that succeeds, so an Error line alone
  // does not mean that the encoding failed.
  for (const char* section : {"CORE", "INPUTS", "OUTPUT", "EXTRAS", "CSS"}) {
    EXPECT_TRUE(log.has(LogLevel::Error, section)) << section;
  }
  EXPECT_TRUE(
      log.has(LogLevel::Warning, "barcode not preset"));  // the text is shorter than the field
  EXPECT_FALSE(log.anyContains("7982"));
  EXPECT_FALSE(log.anyContains("23100"));
}

TEST(EncodeV3, KnownModelGivesKnownBytes) {
  OrvDeviceDsp device = knownModelV3();
  const LogLines log;
  EXPECT_EQ(device.fromDeviceToBuffer(layoutV3(), europe()), kImageV3);
  EXPECT_TRUE(log.has(LogLevel::Warning, "dc1224 not present"));
  // The five characters of the model's barcode fill the five-byte field, so the warning for a
  // short text must not appear, even though the last character gives way to the closing 0.
  EXPECT_FALSE(log.anyContains("barcode not preset"));
}

TEST(EncodeV2, KnownModelGivesKnownBytes) {
  OrvDeviceDsp device = knownModelV2();
  const LogLines log;
  EXPECT_EQ(device.fromDeviceToBuffer(layoutV2(), europe()), kImageV2);
  for (const char* warning : {"barcode not preset", "dc1224 not present", "gthres not present"}) {
    EXPECT_TRUE(log.has(LogLevel::Warning, warning)) << warning;
  }
}

// The decoder reads back what the encoder wrote, in each generation.
TEST(EncodeThenDecode, KnownModelsComeBack) {
  const QuietLog quiet;
  {
    OrvDeviceDsp device = knownModelV5();
    OrvDeviceDsp back = modelV5();
    back.fromBufferToDevice(device.encodeImage(layoutV5(), europe()), layoutV5(), testPlans());
    // The identity is compared as a whole, passwords included; the barcode is the one value that
    // does not come back as it was.
    Info expected = device.info;
    expected.barcode = "AB C  ";  // the two unwritten bytes read as spaces
    EXPECT_EQ(back.info, expected);
    // A type byte of 0 sets UNDEFINED, unlike the byte 6 in the decoder's tests, which leaves the
    // type as it was.
    EXPECT_EQ(back.inputs[4].type, InputType::UNDEFINED);  // SAT went out as 0
    EXPECT_EQ(back.slots[0], device.slots[0]);
    // The DAB slot carries 66000 in place of real channel frequencies, and the decoder has to turn
    // that back into input 3 and index 8.
    EXPECT_EQ(back.slots[1], device.slots[1]);  // the DAB slot
    EXPECT_EQ(back.outputs, device.outputs);
  }
  {
    OrvDeviceDsp device = knownModelV3();
    OrvDeviceDsp back = modelV3();
    back.fromBufferToDevice(device.encodeImage(layoutV3(), europe()), layoutV3(), testPlans());
    EXPECT_EQ(back.info.barcode, "X1YZ ");  // the last byte is always 0, read as a space
    EXPECT_FALSE(back.extras.fastagc.value);
    EXPECT_TRUE(back.inputs[3].switchdab->value);
    EXPECT_EQ(back.slots[0], device.slots[0]);
    // The original channels 5 and 3 are lost, since 255 reads back as index 0, but the width 1
    // survives in its own byte.
    EXPECT_EQ(back.slots[1], slotWith(1, false, 0, 0, 0, 1));  // disabled: both channels 255
  }
  {
    OrvDeviceDsp device = knownModelV2();
    OrvDeviceDsp back = modelV2();
    back.fromBufferToDevice(device.encodeImage(layoutV2(), europe()), layoutV2(), testPlans());
    EXPECT_EQ(back.slots[0], device.slots[0]);
    // A slot on a UHF input comes back on the channel it was on, with its width.
    EXPECT_EQ(back.slots[1], slotWith(1, true, 1, 9, 9, device.slots[1].bandIndex));
  }
}

TEST(EncodeV5, FirstInputBecomesVhfUhfInTheModelAndTheNextImage) {
  const QuietLog quiet;
  OrvDeviceDsp device = knownModelV5();
  // Encoding changes the model: the first image still has type 1, VHF, because the byte is taken
  // before the input becomes VHFUHF, and the second image has type 3. Code that encodes twice
  // therefore cannot expect equal images for such a model.
  EXPECT_EQ(device.fromDeviceToBuffer(layoutV5(), europe())[25], 1);
  EXPECT_EQ(device.inputs[0].type, InputType::VHFUHF);
  EXPECT_EQ(device.fromDeviceToBuffer(layoutV5(), europe())[25], 3);
}

TEST(EncodeV5, FreqOffsetIsTakenFromEveryBandwidth) {
  const QuietLog quiet;
  OrvDeviceDsp device = knownModelV5();
  // Slot 0's bandwidth becomes 8000 - 500 = 7500 = 0x1D4C, which gives the bytes 0x4C, 0x1D, 0, 0
  // at offsets 52 to 55.
  device.freqOffset = 500;
  const Values image = device.fromDeviceToBuffer(layoutV5(), europe());
  EXPECT_EQ(Values(image.begin() + 52, image.begin() + 56), (Values{0x4C, 0x1D, 0, 0}));  // 7500
}

TEST(EncodeIdentity, PasswordsAreLittleEndianOverTheirOffsets) {
  const QuietLog quiet;
  OrvDeviceDsp device = knownModelV5();
  // The two passwords share no byte, so a swapped byte order as well as swapped fields would show.
  device.info.psw_usr = 0x1234;
  device.info.psw_gbl = 0xBEEF;
  const Values image = device.fromDeviceToBuffer(layoutV5(), europe());
  EXPECT_EQ(image[17], 0x34);
  EXPECT_EQ(image[18], 0x12);
  EXPECT_EQ(image[8], 0xEF);
  EXPECT_EQ(image[9], 0xBE);
}

TEST(EncodeBarcode, TenByteFieldTakesNineCharactersAndEndsWithZero) {
  const QuietLog quiet;
  cfg_version version = layoutV5();
  // Ten bytes from 64 reach 73 and lie inside the second slot record, 64 to 79. That record has to
  // go, by way of nelements below, or slot and barcode would write the same bytes.
  version.barcode = _cfg_barcode{.start = 64, .nbytes = 10};  // over the second slot record
  version.css.nelements = 1;
  OrvDeviceDsp device = knownModelV5();
  // The encoder and the decoder refuse a model with more slots than the layout has records, so the
  // model, and later back, is cut to one slot.
  device.slots.resize(1);  // a model of one slot, as its layout
  device.info.barcode = "ABCDEFGHIJKL";
  const auto image = device.encodeImage(version, europe());
  // The tenth byte must be 0 although the text has more characters. The zero is appended as a char
  // because a string made from a literal would end before it.
  EXPECT_EQ(std::string(image.begin() + 64, image.begin() + 74), std::string("ABCDEFGHI") + '\0');
  OrvDeviceDsp back = modelV5();
  back.slots.resize(1);
  back.fromBufferToDevice(image, version, testPlans());
  EXPECT_EQ(back.info.barcode, "ABCDEFGHI ");
}

TEST(EncodeBarcode, LatinOneCharactersTravelAsOneByte) {
  const QuietLog quiet;
  OrvDeviceDsp device = knownModelV5();
  // The text is UTF-8, where U+00E8 takes the two bytes 0xC3, 0xA8. The literal is split because
  // the letter A is a hex digit and would otherwise be read as part of the escape.
  device.info.barcode =
      "\xC3\xA8"
      "A";  // "èA"
  const auto image = device.encodeImage(layoutV5(), europe());
  // Two bytes of UTF-8 become the one byte 0xE8, the character's Latin-1 code, and the decoder
  // turns it back into two. The six-byte field is therefore counted in characters and not in UTF-8
  // bytes.
  EXPECT_EQ(image[19], 0xE8);
  OrvDeviceDsp back = modelV5();
  back.fromBufferToDevice(image, layoutV5(), testPlans());
  EXPECT_EQ(back.info.barcode,
            "\xC3\xA8"
            "A    ");  // six characters
}

TEST(EncodeOneByteFields, ValueTooLargeKeepsItsLowBitsWithOneWarning) {
  OrvDeviceDsp device = knownModelV5();
  // 300 is 0x12C, so its low 8 bits are 0x2C = 44. Offset 31 is the attenuation in input 1's
  // record, which starts at 29.
  device.inputs[1].att.value = 300;
  const LogLines log;
  const auto image = device.encodeImage(layoutV5(), europe());
  EXPECT_EQ(image[31], 300 & 0xFF);
  EXPECT_EQ(
      log.count(
          LogLevel::Warning,
          "inputs.atten (record 1): value 300 does not fit one byte, its low 8 bits are written"),
      1u);
  // fromDeviceToBuffer keeps the model's value for its callers.
  EXPECT_EQ(device.fromDeviceToBuffer(layoutV5(), europe())[31], 300);
}

TEST(EncodeOneByteFields, ModelNumberIsTheLowByteOfTheIdWithoutWarning) {
  OrvDeviceDsp device = knownModelV5();
  // 4410 is 0x113A, so the model byte is 0x3A = 58. It is reduced in fromDeviceToBuffer already,
  // whereas an attenuation of 300 passes through that method whole.
  device.deviceId = 4410;
  const LogLines log;
  EXPECT_EQ(device.fromDeviceToBuffer(layoutV5(), europe())[1], 4410 & 0xFF);
  EXPECT_FALSE(log.anyContains("does not fit"));
  EXPECT_FALSE(log.anyContains("model not preset"));
}

TEST(EncodeUnknownVersion, YieldsZeroAndEncodeImageRefuses) {
  cfg_version version = layoutV5();
  version.name = "versione4";
  OrvDeviceDsp device = knownModelV5();
  const LogLines log;
  // For an unknown version fromDeviceToBuffer logs an error and returns a single 0 rather than
  // throwing, so its callers have to tell this from an image. encodeImage turns the same case into
  // an exception.
  EXPECT_EQ(device.fromDeviceToBuffer(version, europe()), Values{0});
  EXPECT_TRUE(log.has(LogLevel::Error, "<<< CFG Versione NON riconosciuta >>>"));
  EXPECT_THROW(device.encodeImage(version, europe()), CodecError);
}

// Failures that stop the encoding: no image at all.
TEST(EncodeErrors, StopTheEncodingNamingTheField) {
  // layout and model are plain functions, so each row picks its generation and gets new objects
  // from them before change damages these.
  struct Case {
    const char* what;
    cfg_version (*layout)();
    OrvDeviceDsp (*model)();
    std::function<void(cfg_version&, OrvDeviceDsp&)> change;
    const char* message;
  };
  // Both directions of a count mismatch are refused for outputs and slots. An image reaches from 0
  // to end, 81 bytes for end 80, so relFW at 81 is the first offset outside it.
  const std::vector<Case> cases{
      {"version 5 without freqOffset", layoutV5, knownModelV5,
       [](cfg_version&, OrvDeviceDsp& d) { d.freqOffset.reset(); },
       "freqOffset: a version-5 model needs freqOffset"},
      {"version-5 slot without flags", layoutV5, knownModelV5,
       [](cfg_version&, OrvDeviceDsp& d) { d.slots[1].flags.reset(); },
       "slots.flags (record 1): a version-5 slot needs its flags"},
      {"too few outputs", layoutV5, knownModelV5,
       [](cfg_version& v, OrvDeviceDsp&) { v.output.nelements = 2; },
       "output (record 1): the layout has 2 output records, the model only 1 outputs"},
      {"too few slots", layoutV3, knownModelV3,
       [](cfg_version& v, OrvDeviceDsp&) { v.css.nelements = 3; },
       "css (record 2): the layout has 3 slot records, the model only 2 slots"},
      {"more outputs than records", layoutV5, knownModelV5,
       [](cfg_version&, OrvDeviceDsp& d) { d.outputs.push_back(d.outputs[0]); },
       "output (record 1): the model has 2 outputs, the layout only 1 output records"},
      {"more slots than records", layoutV2, knownModelV2,
       [](cfg_version&, OrvDeviceDsp& d) { d.slots.push_back(d.slots[0]); },
       "css (record 2): the model has 3 slots, the layout only 2 slot records"},
      {"version-2 slot on a missing input", layoutV2, knownModelV2,
       [](cfg_version&, OrvDeviceDsp& d) { d.slots[0].inNum = 9; },
       "css.inputNbr (record 0): the slot's input 9 is not in the model"},
      {"version 2 without lowlevel", layoutV2, knownModelV2,
       [](cfg_version& v, OrvDeviceDsp&) { v.css.lowlevel.reset(); },
       "css.lowlevel: the layout versione2 has no such key"},
      {"version 3 without agcPower", layoutV3, knownModelV3,
       [](cfg_version& v, OrvDeviceDsp&) { v.css.agcPower.reset(); },
       "css.agcPower: the layout versione3 has no such key"},
      {"version 3 without agcEnabled", layoutV3, knownModelV3,
       [](cfg_version& v, OrvDeviceDsp&) { v.css.agcEnabled.reset(); },
       "css.agcEnabled: the layout versione3 has no such key"},
      {"core field outside the image", layoutV5, knownModelV5,
       [](cfg_version& v, OrvDeviceDsp&) { v.relFW = 81; },
       "relFW (offset 81): outside the image of 81 bytes"},
      {"negative end", layoutV5, knownModelV5, [](cfg_version& v, OrvDeviceDsp&) { v.end = -1; },
       "end (offset -1)"},
  };
  const QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cfg_version version = c.layout();
    OrvDeviceDsp device = c.model();
    c.change(version, device);
    EXPECT_THAT([&] { device.fromDeviceToBuffer(version, europe()); },
                ::testing::ThrowsMessage<CodecError>(HasSubstr(c.message)));
  }
}

// Failures in input records and special records are logged; the rest of the image is written.
TEST(EncodeErrors, InputRecordFailuresAreLoggedAndEncodingGoesOn) {
  // level and line give the log entry that stands in for the exception: Error for records of the
  // input array, Warning for the FM, DAB and AUX records.
  struct Case {
    const char* what;
    cfg_version (*layout)();
    OrvDeviceDsp (*model)();
    std::function<void(cfg_version&, OrvDeviceDsp&)> change;
    LogLevel level;
    const char* line;
  };
  // Records are counted from 0 in these lines, so "input 5" is the first record for which the five
  // inputs of the model have no partner, however large nelements is.
  const std::vector<Case> cases{
      {"array record without its threshold key", layoutV3, knownModelV3,
       [](cfg_version& v, OrvDeviceDsp&) { v.inputs.thres.reset(); }, LogLevel::Error,
       "something went wrong with input 1"},
      {"FM record without its in-use key", layoutV3, knownModelV3,
       [](cfg_version& v, OrvDeviceDsp&) { v.bifm.enabled.reset(); }, LogLevel::Warning, "no fm"},
      {"no AUX record", layoutV3, knownModelV3,
       [](cfg_version& v, OrvDeviceDsp&) { v.aux.reset(); }, LogLevel::Warning, "no aux"},
      {"DAB input without switch", layoutV5, knownModelV5,
       [](cfg_version&, OrvDeviceDsp& d) { d.inputs[3].switchdab.reset(); }, LogLevel::Warning,
       "no dab"},
      {"more records than inputs", layoutV5, knownModelV5,
       [](cfg_version& v, OrvDeviceDsp&) { v.inputs.nelements = 1000000000; }, LogLevel::Error,
       "something went wrong with input 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cfg_version version = c.layout();
    OrvDeviceDsp device = c.model();
    c.change(version, device);
    // Created inside the loop so that the count of exactly one line below covers this row alone.
    const LogLines log;
    Values image;
    ASSERT_NO_THROW(image = device.fromDeviceToBuffer(version, europe()));
    // The full length and the end marker in the last byte show that the encoder went on past the
    // failed record.
    EXPECT_EQ(image.size(), static_cast<std::size_t>(version.end + 1));
    EXPECT_EQ(image.back(), 0x79);
    EXPECT_EQ(log.count(c.level, c.line), 1u);
  }
}

TEST(EncodeInputs, OffsetsAtOrBeyondEndAreFieldsTheLayoutDoesNotHave) {
  const QuietLog quiet;
  cfg_version version = layoutV5();
  // Record 0's LTE byte would fall on end itself and record 1's, four bytes on, beyond it. In
  // input records this means that the field is absent, while a core field outside the image stops
  // the encoding, as relFW does in StopTheEncodingNamingTheField.
  version.inputs.lte = 80;  // == end
  OrvDeviceDsp device = knownModelV5();
  Values expected = kImageV5;
  // These bytes were 2 and 1 in kImageV5. With nothing written to them they read 0, and the end
  // marker at 80 must not be overwritten by the LTE value.
  expected[26] = 0;  // the LTE bytes of both input records are simply not written
  expected[30] = 0;
  EXPECT_EQ(device.fromDeviceToBuffer(version, europe()), expected);
}

}  // namespace
}  // namespace ixa
