// The differences between two configurations of one model, in the editor's words: a table of
// pairs built on the shipped models, each with its exact lines, which also hold once both
// configurations went through an image (encode, then decode as a device read does).
#include "diff/config_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/codec/shipped_models.h"
#include "core/editor/editor_fixtures.h"

namespace ixa {
namespace {

using codec_test::shippedData;
using editor_test::English;
using editor_test::QuietLog;

// Looks the label up in the shared shipped data and returns a reference into it, so callers copy
// the device before editing it. An unknown label throws, naming the label, instead of letting a
// case run on the wrong model.
const OrvDeviceDsp& shipped(const std::string& label) {
  for (const auto& model : shippedData().models) {
    if (model.label == label) return model.device;
  }
  throw std::invalid_argument("no shipped model " + label);
}

// E21 is index 9 of the EUROPE plan.
constexpr std::int64_t E(std::int64_t channel) { return channel - 12; }

// Enables the slot and sets its input and channels, leaving its `id` and `flags` as they were.
// `position` counts from 0 while the lines count from 1, so position 5 reads as "Filter 6". `in`
// and `out` are plan indices, not channel numbers: E(40) is 28. The default band of 0 means a
// single channel.
void useFilter(OrvDeviceDsp& device, std::size_t position, std::int64_t input, std::int64_t in,
               std::int64_t out, std::int64_t band = 0) {
  Slot& slot = device.slots[position];
  slot.enable = true;
  slot.inNum = input;
  slot.inIndex = in;
  slot.outIndex = out;
  slot.bandIndex = band;
}

// A read installation: Filter 1 E40 on UHF 2, Filter 3 E32 -> E37 on UHF 1.
OrvDeviceDsp installed(const std::string& label) {
  // A copy, so the shared shipped model stays as shipped for the other cases.
  OrvDeviceDsp device = shipped(label);
  // Releases are held as two digits in one number: 23 is shown as 2.3, and 31 as 3.1.
  device.info.hw = 23;
  device.info.fw = 31;
  device.info.serial = 12;
  device.info.barcode = "D21000010226-A1010I";
  // Both passwords start at known values, so that the password test can search the lines for the
  // old values as well as the new ones.
  device.info.psw_usr = 123;
  device.info.psw_gbl = 4711;
  // Index 28 in and out, so this filter does not convert; the next one goes from index 20 to 25
  // and does.
  useFilter(device, 0, 2, E(40), E(40));
  useFilter(device, 2, 1, E(32), E(37));
  return device;
}

// One pair of configurations: `edit` is applied to a copy of `installed(model)`, and `lines` is
// the full expected result, in order. `name` becomes the test's name, so it must be unique and
// made of letters and digits.
struct DiffCase {
  std::string name;
  std::string model;
  std::function<void(OrvDeviceDsp&)> edit;
  std::vector<std::string> lines;
  bool survivesImage = true;  // the edit is one the image can hold
};

// The cases start from the same installation, so an expected line's left side comes from
// `installed` or from the shipped model's own values.
std::vector<DiffCase> cases() {
  return {
      {"Equal", "ixa/4410", [](OrvDeviceDsp&) {}, {}},
      {"Releases",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The two digits split at the decimal point: 24 reads 2.4 and 32 reads 3.2.
         d.info.hw = 24;
         d.info.fw = 32;
       },
       {"Info HW: 2.3 \u2192 2.4", "Info FW: 3.1 \u2192 3.2"}},
      {"SerialAndBarcode",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         d.info.serial = 13;
         d.info.barcode = "D21000010226-A1010J";
       },
       {"Info SERIAL: 12 \u2192 13",
        "Info BARCODE: D21000010226-A1010I \u2192 D21000010226-A1010J"}},
      {"UserPassword",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.info.psw_usr = 456; },
       {"User password changed"}},
      {"GlobalPassword",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.info.psw_gbl = 4712; },
       {"Global password changed"}},
      {"InputAmplifier",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.inputs[1].att.value = 6; },
       {"UHF 1 AMPLI: +40dB \u2192 +34dB"}},
      {"InputSupplyAndSteps",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The same kind of field reads differently from input to input: attenuation 1 on FM turns
         // HIGH into MID, while 5 on DAB reads as -5dB.
         d.inputs[0].dc.value = true;
         d.inputs[4].att.value = 1;
         d.inputs[5].att.value = 5;
       },
       {"VHF/UHF DC: OFF \u2192 ON", "FM AMPLI: HIGH \u2192 MID", "DAB ATTEN: -0dB \u2192 -5dB"}},
      {"InputThresholdPerInput",
       "ixa/44",
       [](OrvDeviceDsp& d) { d.inputs[1].thres.value = 60; },
       {"UHF 1 THRES: 75dBuV \u2192 60dBuV"}},
      {"Outputs",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The level shown falls as the attenuation rises: 115dBuV with 5 taken off gives 110dBuV.
         d.outputs[0].att.value = 5;
         d.outputs[1].slope.value = 4;
         d.outputs[1].attvhf.value = 3;
       },
       {"OUT 1 LEVEL: 115dBuV \u2192 110dBuV", "OUT 2 SLOPE: -0dB \u2192 -4dB",
        "OUT 2 VHF ATT: -0dB \u2192 -3dB"}},
      {"Extras",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The expected lines follow the editor's order, not the order of these edits: LTE is
         // changed last here but is told second.
         d.extras.remoteDC.value = 1;
         d.extras.fastagc.value = true;
         d.extras.monitor.value = true;
         d.extras.fir.value = 1;
         // LTE is stored per input on this model but told once, under Extras, so the inputs are
         // changed together and one line is expected.
         for (Input& input : d.inputs) input.lte.value = 2;
       },
       {"Extras REMOTE SUPPLY: 12V \u2192 24V", "Extras LTE: OFF \u2192 4G",
        "Extras FAST AGC: OFF \u2192 ON", "Extras MONITOR: OFF \u2192 ON",
        "Extras FILTER SHAPE: AUTO \u2192 MAN"}},
      {"ThresholdSetOnce",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The threshold is written to the extras and to the inputs alike; the result must be one
         // Extras line, with no further line per input.
         d.extras.threshold.value = 60;
         for (Input& input : d.inputs) input.thres.value = 60;
       },
       {"Extras THRES: 75dBuV \u2192 60dBuV"}},
      {"FilterAdded",
       "ixa/4410",
       [](OrvDeviceDsp& d) { useFilter(d, 5, 3, E(45), E(45)); },
       {"Filter 6: NOT ASSIGNED \u2192 E45 -> E45"}},
      {"FilterRemoved",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.slots[2].enable = false; },
       {"Filter 3: E32 -> E37 \u2192 NOT ASSIGNED"}},
      {"FilterChannel",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.slots[2].inIndex = E(33); },
       {"Filter 3: E32 -> E37 \u2192 E33 -> E37"}},
      {"FilterConvertedToAnotherChannel",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.slots[0].outIndex = E(45); },
       {"Filter 1: E40 -> E40 \u2192 E40 -> E45"}},
      {"FilterConvertedToABand",
       "ixa/44",
       [](OrvDeviceDsp& d) { d.slots[0].bandIndex = 2; },
       {"Filter 1: E40 -> E40 \u2192 E40<->E42 --> E40<->E42"}},
      {"FilterOnAnotherInput",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.slots[2].inNum = 3; },
       {"Filter 3: UHF 1 E32 -> E37 \u2192 UHF 3 E32 -> E37"}},
      {"FilterMoved",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The filter is copied to position 7 and switched off at position 2. This must read as
         // one move, not as a removal plus an addition.
         d.slots[7] = d.slots[2];
         // The copy brought along the id of position 2; a slot's id has to match its new place.
         d.slots[7].id = 7;
         d.slots[2].enable = false;
       },
       {"Filter 3 \u2192 Filter 8: E32 -> E37"}},
      {"FilterMovedAndItsSlotReused",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // As in the plain move, but position 2 is then filled again. The move is still
         // recognised, and the new filter is told as an addition to an unassigned slot.
         d.slots[7] = d.slots[2];
         d.slots[7].id = 7;
         useFilter(d, 2, 1, E(50), E(50));
       },
       {"Filter 3 \u2192 Filter 8: E32 -> E37", "Filter 3: NOT ASSIGNED \u2192 E50 -> E50"}},
      {"FiltersSwapped",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // Swapping whole slots also swaps their ids, so the next line swaps the ids back: the
         // contents trade places while ids 0 and 2 stay at positions 0 and 2.
         std::swap(d.slots[0], d.slots[2]);
         std::swap(d.slots[0].id, d.slots[2].id);
       },
       {"Filter 1 \u2192 Filter 3: E40 -> E40", "Filter 3 \u2192 Filter 1: E32 -> E37"}},
      {"FilterAdjustments",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The stored numbers are settings, not the units shown: level 10 reads as +2dB and
         // frequency 6 as -250KHz. The slots of this model must carry `flags` for this edit.
         d.slots[2].flags->levshift.value = 10;
         d.slots[2].flags->fshift.value = 6;
       },
       {"Filter 3 FREQ ADJ: 0KHz \u2192 -250KHz", "Filter 3 LEV ADJ: 0dB \u2192 +2dB"}},
      // The plan changes the channels' names and frequencies: the filters read in each plan.
      {"PlanChange",
       "ixa/4410",
       [](OrvDeviceDsp& d) { d.extras.plans.value = 1; },
       {"Extras PLAN: EUROPE \u2192 OIRT", "Filter 1: E40 -> E40 \u2192 R41 -> R41",
        "Filter 3: E32 -> E37 \u2192 R33 -> R38"},
       false},
      // The input's DAB switch puts the reserved filters on the DAB band.
      {"DabSwitchOfAnInput",
       "ixa/4410",
       [](OrvDeviceDsp& d) {
         // The switch and the reserved slots are changed together. Index 8 is the DAB entry of the
         // plan, and the two reserved positions, 28 and 29, read as Filters 29 and 30.
         d.inputs[5].switchdab->value = true;
         for (const std::int64_t m : d.newLib.slotdab) useFilter(d, m, 5, 8, 8);
       },
       {"DAB DAB: OFF \u2192 ON", "Filter 29: NOT ASSIGNED \u2192 DAB -> DAB",
        "Filter 30: NOT ASSIGNED \u2192 DAB -> DAB"}},
      // Without an input switch, DAB is on while the reserved filters sit on the DAB band.
      {"DabOfTheExtras",
       "ixa/440",
       [](OrvDeviceDsp& d) {
         // No switch is set here: filling the reserved slots with index 8 is enough for the Extras
         // line to turn ON. On this model they read as Filters 23 and 24.
         for (const std::int64_t m : d.newLib.slotdab) useFilter(d, m, 0, 8, 8);
       },
       {"Extras DAB: OFF \u2192 ON", "Filter 23: NOT ASSIGNED \u2192 DAB -> DAB",
        "Filter 24: NOT ASSIGNED \u2192 DAB -> DAB"}},
  };
}

// Both tests below run once for each entry of `cases()`.
class ConfigDiffTable : public ::testing::TestWithParam<DiffCase> {};

// Compares the two models directly in memory. The vectors must match whole, so an extra line, a
// missing one or another order fails the case.
TEST_P(ConfigDiffTable, GivesTheEditorsLines) {
  const QuietLog quiet;
  const English english;
  const DiffCase& c = GetParam();
  const OrvDeviceDsp before = installed(c.model);
  OrvDeviceDsp after = before;
  c.edit(after);
  EXPECT_EQ(differenceLines(configDifferences(before, after, shippedData().plans)), c.lines);
}

// Sends both configurations through encode and decode before comparing them, to show that the
// image keeps what the lines are built from.
TEST_P(ConfigDiffTable, GivesTheSameLinesThroughAnImage) {
  const QuietLog quiet;
  const English english;
  const DiffCase& c = GetParam();
  // PlanChange is the case that stops here: its slots keep their indices while the plan changes
  // under them, which an image that stores frequencies cannot reproduce.
  if (!c.survivesImage) GTEST_SKIP() << "the image keeps frequencies, not channel numbers";
  const auto& data = shippedData();
  // Takes the device by value, so that encoding works on its own copy. The image is encoded with
  // the plan the device itself has selected.
  const auto throughImage = [&](OrvDeviceDsp device) {
    const cfg_version& version = data.versions.getVersionFromName(device.cfgversion);
    const std::vector<std::uint8_t> image =
        device.encodeImage(version, data.plans->getPlan(device.extras.plans.value));
    // Decoding starts from a fresh shipped model, not from the edited device. A value that the
    // image fails to carry then falls back to the shipped one and shows up as a wrong line.
    OrvDeviceDsp read = shipped(c.model);
    read.fromBufferToDevice(image, version, data.plans);
    return read;
  };
  OrvDeviceDsp after = installed(c.model);
  c.edit(after);
  // Both sides make the same trip, so anything the image changes in both alike does not appear as
  // a difference.
  EXPECT_EQ(differenceLines(configDifferences(throughImage(installed(c.model)), throughImage(after),
                                              data.plans)),
            c.lines);
}

// The last argument replaces the numeric suffix with the case's name, so a failure reports for
// example "FilterMoved".
INSTANTIATE_TEST_SUITE_P(Pairs, ConfigDiffTable, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ConfigDiff, NoPasswordValueIsEverShown) {
  const QuietLog quiet;
  const English english;
  const OrvDeviceDsp before = installed("ixa/4410");
  OrvDeviceDsp after = before;
  // Old and new values differ for both passwords, so both lines must appear, telling that there
  // was a change and nothing more.
  after.info.psw_usr = 987;
  after.info.psw_gbl = 65432;
  after.info.serial = 77;  // other lines stay
  const std::vector<std::string> lines =
      differenceLines(configDifferences(before, after, shippedData().plans));
  EXPECT_EQ(lines, (std::vector<std::string>{"Info SERIAL: 12 \u2192 77", "User password changed",
                                             "Global password changed"}));
  // Searches for the old and the new value of both passwords. The serial line, 12 to 77, contains
  // none of the four numbers, so a match could come from a password alone.
  for (const std::string& line : lines) {
    for (const char* secret : {"123", "4711", "987", "65432"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

// Compares one unchanged pair under two locales. The differences are computed again after each
// switch, so the texts must follow the locale in force at that time.
TEST(ConfigDiff, SpeaksTheCurrentLanguage) {
  const QuietLog quiet;
  const English restore;
  const OrvDeviceDsp before = installed("ixa/4410");
  OrvDeviceDsp after = before;
  // Clearing a password to 0 counts as a change too.
  after.info.psw_usr = 0;
  useFilter(after, 5, 3, E(45), E(45));
  LocaleSettings::setLocale(AppLocale::fr);
  EXPECT_EQ(differenceLines(configDifferences(before, after, shippedData().plans)),
            (std::vector<std::string>{"Mot de passe utilisateur modifi\u00e9",
                                      "FILTRE 6: NON ATTRIBU\u00c9 \u2192 E45 -> E45"}));
  LocaleSettings::setLocale(AppLocale::it);
  // The filter line comes after the password line, so `back()` picks it out.
  EXPECT_EQ(differenceLines(configDifferences(before, after, shippedData().plans)).back(),
            "Filtro 6: NON ASSEGNATO \u2192 E45 -> E45");
}

// Lines are defined between configurations of one model, so two models throw instead of giving a
// misleading list.
TEST(ConfigDiff, RefusesConfigurationsOfTwoModels) {
  const QuietLog quiet;
  EXPECT_THROW(configDifferences(installed("ixa/4410"), installed("ixa/4210"), shippedData().plans),
               std::invalid_argument);
  // The models match here, which leaves the empty plan list as the reason to throw: channels
  // cannot be named without a plan.
  EXPECT_THROW(configDifferences(installed("ixa/4410"), installed("ixa/4410"),
                                 std::make_shared<const Channel_Plans>()),
               std::invalid_argument);
}

}  // namespace
}  // namespace ixa
