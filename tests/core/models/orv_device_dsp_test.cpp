/*
 * Tests the complete device description: decoding from JSON, writing back, and the lookups built
 * on it. Most decoding tests take the valid fixture, alter one place through a JSON pointer and
 * look at the loaded model or at the exact error text. Reading and writing are deliberately not
 * symmetrical, and separate tests pin down what gets lost. The password tests need no description;
 * they read raw image bytes at the offsets a layout gives.
 */
#include "models/orv_device_dsp.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "core/models/model_fixtures.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

using model_test::CapturedLog;
using model_test::validDescription;

// Marks a key for removal in a mutation table.
struct Erase {};

// Returns the valid description with one place changed. The pointer uses slashes, as in
// "/inputs/1/att/min".
Json mutated(const std::string& pointer, const std::variant<Json, Erase>& change) {
  Json json = validDescription();
  const Json::json_pointer ptr(pointer);
  if (std::holds_alternative<Erase>(change)) {
    // Splits the pointer into container and key: "/info/hw" erases "hw" from "/info". The key is
    // passed as text, so this works for object members but not for array elements.
    json[ptr.parent_pointer()].erase(ptr.back());
  } else {
    // A JSON null is a value like any other here, which keeps "key is null" apart from "key is
    // missing".
    json[ptr] = std::get<Json>(change);
  }
  return json;
}

TEST(OrvDeviceDsp, ValidDescriptionLoadsEveryFieldInOrder) {
  const OrvDeviceDsp d = OrvDeviceDsp::fromJson(validDescription());
  EXPECT_EQ(d.name, "DSP 4IN");
  EXPECT_EQ(d.deviceId, 42);
  EXPECT_EQ(d.type, OrvDeviceType::DSPUSB);
  ASSERT_EQ(d.inputs.size(), 3u);
  // Checking index 1 as well as the sizes shows that array order is kept, which matters because
  // slots refer to inputs by number.
  EXPECT_EQ(d.inputs[1].name, "VHF/DAB");
  EXPECT_EQ(d.inputs[1].type, InputType::VHF);
  EXPECT_EQ(d.inputs[1].att.type, InputAttenuationType::VALUES4);
  EXPECT_EQ(d.inputs[0].thres, (Input::_Threshold{.support = true, .userChange = false, .min = 40, .max = 80, .value = 55}));
  EXPECT_EQ(d.slotAvailableBands, (std::vector<std::int64_t>{1, 2, 3, 4}));
  ASSERT_EQ(d.slots.size(), 2u);
  ASSERT_TRUE(d.slots[0].flags.has_value());
  EXPECT_EQ(d.slots[0].flags->fshift, (Slot::_Item{.min = 0, .max = 16, .zero = 8, .value = 9}));
  EXPECT_EQ(d.outputs.at(0).att.type, OutputAttenuationType::LEVEL);
  EXPECT_EQ(d.outputs.at(0).att.floor, 90);
  EXPECT_EQ(d.extras.lte.availables, (std::vector<std::string>{"OFF", "4G", "5G"}));
  EXPECT_EQ(d.extras.remoteDC.availables, (std::vector<std::int64_t>{12, 24}));
  EXPECT_EQ(d.extras.threshold.step, 2);
  EXPECT_EQ(d.info.psw_gbl, 731);
  EXPECT_EQ(d.cfgversion, "versione5");
  EXPECT_TRUE(d.jumpNfcAck);
  EXPECT_EQ(d.dsqCfgAddress, "0x0100");
  EXPECT_EQ(d.newLib.slotdab, (std::vector<std::int64_t>{1, 255}));
  EXPECT_EQ(d.newLib.inWithDab, 1);
  // Plans are not part of the JSON; they stay unset until setChannelPlans is called.
  EXPECT_EQ(d.channelPlans, nullptr);
}

TEST(OrvDeviceDsp, InvalidValuesAreRejectedWithTheKeyPathAndTheProblem) {
  struct Case {
    const char* pointer;
    std::variant<Json, Erase> change;
    const char* message;
  };
  // Errors give the place in dotted form, so "/slots/0/flags/fshift/value" is reported as
  // "slots[0].flags.fshift.value". Types are strict: 8.0 is refused as an integer although it is
  // whole, and 1 is refused as a boolean. A missing key and a null one have different texts. Names
  // of enumerated values must match in case, so "uhf" fails.
  const std::vector<Case> cases = {
      {"/inputs/1/att/min", 8.0, "inputs[1].att.min: expected an integer, got real 8.0"},
      {"/deviceId", "42", "deviceId: expected an integer, got string \"42\""},
      {"/slotAvailableBands/2", 3.0, "slotAvailableBands[2]: expected an integer, got real 3.0"},
      {"/slots/0/flags/fshift/value", 1.5, "slots[0].flags.fshift.value: expected an integer, got real 1.5"},
      {"/freqOffset", 8.0, "freqOffset: expected an integer, got real 8.0"},
      {"/extras/threshold/step", 2.0, "extras.threshold.step: expected an integer, got real 2.0"},
      {"/cfgversion", Erase{}, "cfgversion: required key is missing"},
      {"/info/hw", nullptr, "info.hw: required key is null"},
      {"/newLib/inWithDab", Erase{}, "newLib.inWithDab: required key is missing"},
      {"/outputs/0/slope", nullptr, "outputs[0].slope: required key is null"},
      {"/inputs/0/dc/value", 1, "inputs[0].dc.value: expected a boolean, got integer 1"},
      {"/slots/1/overlap", 0, "slots[1].overlap: expected a boolean, got integer 0"},
      {"/supportUBflags", "true", "supportUBflags: expected a boolean, got string \"true\""},
      {"/dsqCfgAddress", 256, "dsqCfgAddress: expected a string, got integer 256"},
      {"/extras/lte/availables/1", 4, "extras.lte.availables[1]: expected a string, got integer 4"},
      {"/inputs/0/switchdab", 5, "inputs[0].switchdab: expected an object, got integer 5"},
      {"/inputs", Json::object(), "inputs: expected an array, got object"},
      {"/slots/0", 3, "slots[0]: expected an object, got integer 3"},
      {"/inputs/0/type", "uhf",
       "inputs[0].type: string \"uhf\" is not one of the supported values: UNDEFINED, VHF, UHF, VHFUHF, BAND, SAT"},
      // VALUES4 is an input presentation only.
      {"/outputs/0/att/type", "VALUES4",
       "outputs[0].att.type: string \"VALUES4\" is not one of the supported values: ONOFF, ATTEN, AMPLIF, LEVEL"},
      {"/inputs/2/att/type", Erase{},
       "inputs[2].att.type: required value is missing (supported: ONOFF, ATTEN, AMPLIF, LEVEL, VALUES4)"},
      {"/type", "Toaster",
       "type: string \"Toaster\" is not one of the supported values: DSPNFC, KMXNFC, Filter, DSPZEPD, DSPUSB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    const Json json = mutated(c.pointer, c.change);
    // A case that is wrongly accepted is recorded as a failure without stopping the loop, so the
    // remaining cases still run.
    try {
      (void)OrvDeviceDsp::fromJson(json);
      ADD_FAILURE() << "accepted";
    } catch (const JsonDecodeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(OrvDeviceDsp, OptionalKeysMissingOrNullLoadAsAbsent) {
  struct Case {
    const char* pointer;
    std::function<bool(const OrvDeviceDsp&)> absent;
  };
  // The fixture has a real value in each of these places, so an absent field can only result from
  // the change made.
  const std::vector<Case> cases = {
      {"/dsqCfgAddress", [](const OrvDeviceDsp& d) { return !d.dsqCfgAddress; }},
      {"/supportUBflags", [](const OrvDeviceDsp& d) { return !d.supportUBflags; }},
      {"/freqOffset", [](const OrvDeviceDsp& d) { return !d.freqOffset; }},
      {"/extras/threshold/step", [](const OrvDeviceDsp& d) { return !d.extras.threshold.step; }},
      {"/inputs/1/switchdab", [](const OrvDeviceDsp& d) { return !d.inputs[1].switchdab; }},
      {"/slots/0/flags", [](const OrvDeviceDsp& d) { return !d.slots[0].flags; }},
      {"/slots/0/overlap", [](const OrvDeviceDsp& d) { return !d.slots[0].overlap; }},
  };
  for (const auto& c : cases) {
    // Each key is tried both removed and set to null; the two must load alike.
    for (const auto& change : {std::variant<Json, Erase>(Erase{}), std::variant<Json, Erase>(Json(nullptr))}) {
      SCOPED_TRACE(std::string(c.pointer) + (std::holds_alternative<Erase>(change) ? " missing" : " null"));
      EXPECT_TRUE(c.absent(OrvDeviceDsp::fromJson(mutated(c.pointer, change))));
    }
  }
}

TEST(OrvDeviceDsp, ZeroAndFalseStayPresentAndDistinctFromAbsent) {
  // Guards against treating false or 0 as "not given", which a plain truth test on the value would
  // do.
  Json json = validDescription();
  json["supportUBflags"] = false;
  json["freqOffset"] = 0;
  json["inputs"][1]["switchdab"] = Json{{"support", false}, {"value", false}};
  const OrvDeviceDsp d = OrvDeviceDsp::fromJson(json);
  // Comparing with a filled optional fails for an absent field as well as for a wrong value.
  EXPECT_EQ(d.supportUBflags, std::optional<bool>(false));
  EXPECT_EQ(d.freqOffset, std::optional<std::int64_t>(0));
  ASSERT_TRUE(d.inputs[1].switchdab.has_value());
  EXPECT_FALSE(d.inputs[1].switchdab->value);
  EXPECT_EQ(d.slots[0].overlap, std::optional<bool>(false));
  EXPECT_FALSE(d.inputs[0].switchdab.has_value());
}

TEST(OrvDeviceDsp, ToJsonDropsInWithDabAndThresholdStepAndWritesAbsentRecordsAsNull) {
  const OrvDeviceDsp d = OrvDeviceDsp::fromJson(validDescription());
  // The expected form is the fixture less the two keys that are not written. The comparison can
  // cover the whole document because the fixture spells out absent records as null.
  Json expected = validDescription();
  expected["newLib"].erase("inWithDab");
  expected["extras"]["threshold"].erase("step");
  EXPECT_EQ(d.toJson(), expected) << d.toJson().dump(1);

  // The keys are removed from the input but must reappear in the output with null, so a reader of
  // the output finds them in either case.
  Json noOptionals = validDescription();
  for (const char* key : {"dsqCfgAddress", "supportUBflags", "freqOffset"}) noOptionals.erase(key);
  const Json written = OrvDeviceDsp::fromJson(noOptionals).toJson();
  for (const char* key : {"dsqCfgAddress", "supportUBflags", "freqOffset"}) {
    // The presence check has to stop the test on failure, because indexing a constant JSON object
    // with a missing key is not allowed.
    ASSERT_TRUE(written.contains(key)) << key;
    EXPECT_TRUE(written[key].is_null()) << key;
  }
}

TEST(OrvDeviceDsp, ToJsonFormCannotBeLoadedBackBecauseInWithDabIsLost) {
  const Json written = OrvDeviceDsp::fromJson(validDescription()).toJson();
  // inWithDab is required on reading but dropped on writing, so the load fails. The step is
  // dropped too, but being optional it would not prevent loading.
  EXPECT_THROW((void)OrvDeviceDsp::fromJson(written), JsonDecodeError);
}

TEST(OrvDeviceDsp, InputIndexFromNameIsTheFirstInputWhoseNameContainsTheText) {
  const OrvDeviceDsp d = OrvDeviceDsp::fromJson(validDescription());  // "UHF 1", "VHF/DAB", "FM"
  EXPECT_EQ(d.getInputIndexFromName("DAB"), 1);
  EXPECT_EQ(d.getInputIndexFromName("FM"), 2);
  // "HF" occurs in both "UHF 1" and "VHF/DAB"; the lower index wins.
  EXPECT_EQ(d.getInputIndexFromName("HF"), 0);
  // 255 stands for "not found", so callers must test for it before using the result as an index.
  // The search respects case, which is why "dab" finds nothing.
  EXPECT_EQ(d.getInputIndexFromName("AUX"), 255);
  EXPECT_EQ(d.getInputIndexFromName("dab"), 255);
}

TEST(OrvDeviceDsp, SetChannelPlansAttachesTheSharedList) {
  OrvDeviceDsp d = OrvDeviceDsp::fromJson(validDescription());
  auto plans = std::make_shared<Channel_Plans>();
  Plan plan;
  plan.id = 7;
  plans->plans.push_back(plan);
  // The model takes a shared pointer to the list, not a list of its own.
  d.setChannelPlans(plans);
  ASSERT_NE(d.channelPlans, nullptr);
  EXPECT_EQ(d.channelPlans->plans.at(0).id, 7);
  // The attached list must not leak into the written JSON.
  EXPECT_FALSE(d.toJson().contains("channelPlans"));
}

// Builds a layout with the user password at offsets 2 and 3 and the global one at 4 and 5. The
// name alone decides whether the layout is recognised.
cfg_version layout(const std::string& name) {
  cfg_version v;
  v.name = name;
  v.pswUser = {2, 3};
  v.pswGlobal = {4, 5};
  return v;
}

TEST(OrvDeviceDspPasswords, ReadSixteenBitsLowByteAtTheFirstOffsetAndLogNothing) {
  // The first offset gives the low byte: 0x34 and 0x12 make 0x1234, which is 4660, and 0xE7 and
  // 0x03 make 0x03E7, which is 999.
  const std::vector<std::uint8_t> image{0x79, 0, 0x34, 0x12, 0xE7, 0x03, 0x79};
  for (const char* name : {"versione2", "versione3", "versione5"}) {
    SCOPED_TRACE(name);
    CapturedLog log;
    EXPECT_EQ(OrvDeviceDsp::getPswUsrOnly(layout(name), image), 4660);
    EXPECT_EQ(OrvDeviceDsp::getPswGblOnly(layout(name), image), 999);
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(OrvDeviceDspPasswords, EmptyImageOrUnknownLayoutMeansNoPassword) {
  const std::vector<std::uint8_t> image{0x79, 0, 0x34, 0x12, 0xE7, 0x03, 0x79};
  {
    // This block ends the first capture before the second one starts, so the two do not compete
    // for the sink.
    CapturedLog log;
    // 100000 lies above 65535, the largest 16-bit value, so it cannot be mistaken for a password
    // that was read.
    EXPECT_EQ(OrvDeviceDsp::getPswUsrOnly(layout("versione5"), {}), 100000);
    // The layout name is unknown here, yet nothing is logged: the empty image is dealt with before
    // the name is looked at.
    EXPECT_EQ(OrvDeviceDsp::getPswGblOnly(layout("versione4"), {}), 100000);
    EXPECT_TRUE(log.lines.empty());
  }
  CapturedLog log;
  EXPECT_EQ(OrvDeviceDsp::getPswUsrOnly(layout("versione4"), image), 100000);
  // The capital letter is enough to make the layout unknown.
  EXPECT_EQ(OrvDeviceDsp::getPswGblOnly(layout("Versione5"), image), 100000);
  const std::string line = formatLogLine(LogLevel::Error, "<<< CFG Versione NON riconosciuta >>>", "orv_device_dsp");
  // One line per call, with the same text for both passwords.
  EXPECT_EQ(log.lines, (std::vector<std::string>{line, line}));
}

TEST(OrvDeviceDspPasswords, OffsetOutsideTheImageIsAnErrorNamingFieldAndOffset) {
  // Four bytes allow offsets 0 to 3, so the user password would fit while the global one starts
  // just past the end. The number in brackets in the message is the position in the offset list,
  // not the offset.
  const std::vector<std::uint8_t> shortImage{0x79, 0, 0x34, 0x12};
  try {
    (void)OrvDeviceDsp::getPswGblOnly(layout("versione5"), shortImage);
    ADD_FAILURE() << "read beyond the image";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "pswGlobal[0]: offset 4 is outside the image of 4 bytes");
  }
  cfg_version negative = layout("versione3");
  // The first offset is valid, so the error has to come from the second; a negative offset must be
  // refused and not wrap round to a large index.
  negative.pswUser = {2, -1};
  EXPECT_THROW((void)OrvDeviceDsp::getPswUsrOnly(negative, shortImage), std::out_of_range);
  cfg_version oneOffset = layout("versione2");
  // With one offset listed, the high byte has no place to be read from. The error says so instead
  // of building a value from a single byte.
  oneOffset.pswUser = {2};
  try {
    (void)OrvDeviceDsp::getPswUsrOnly(oneOffset, shortImage);
    ADD_FAILURE() << "read a missing offset";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "pswUser[1]: no such offset in the layout (1 listed)");
  }
}

}  // namespace
}  // namespace ixa
