#pragma once
// Small layouts, models and a plan for the codec tests, written out so a test can state its
// image byte for byte. The layouts follow the three generations' rules but are packed tight
// (64 to 81 bytes) so a whole image fits on a screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "models/orv_device_dsp.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/json_helper.h"

namespace ixa::codec_test {

// Version 2: no barcode, no global threshold, no DAB or AUX records; 4-byte frequencies and a
// 2-byte bandwidth per slot.
//   0 start  1 model  2 hw  3 fw  4 cfgver  5 chplan  6-7 serial  8-9 pswGlobal  10 monitor
//   11 agcspeed  12 tuningmode  13 filtershape  14-15 pswUser
//   16-21, 22-27 input records (enabled type lte thres atten remsupp)  28-33 FM record
//   34-36 output (interstage slope attenvhf)
//   37-49, 50-62 slot records (enabled inputNbr inFreq x4 outFreq x4 bandwidth x2 lowlevel)
//   63 end
inline Json layoutV2Json() {
  return Json::parse(R"({
    "name": "versione2", "index": 2, "start": 0, "model": 1, "relHW": 2, "relFW": 3, "cfgver": 4,
    "pswUser": [14, 15], "pswGlobal": [8, 9], "serialNbr": [6, 7],
    "inputs": {"nbytes": 6, "nelements": 2, "enabled": 16, "type": 17, "lte": 18, "thres": 19, "atten": 20, "remsupp": 21},
    "bifm": {"nbytes": 0, "nelements": 1, "enabled": 28, "type": 29, "lte": 30, "thres": 31, "atten": 32, "remsupp": 33},
    "output": {"nbytes": 3, "nelements": 1, "interstage": 34, "slope": 35, "attenvhf": 36},
    "chplan": 5, "monitor": 10, "agcspeed": 11, "tuningmode": 12, "filtershape": 13,
    "css": {"nbytes": 13, "nelements": 2, "enabled": 37, "inputNbr": 38,
            "inputFreq": [39, 40, 41, 42], "outputFreq": [43, 44, 45, 46], "bandwidth": [47, 48], "lowlevel": 49},
    "end": 63
  })");
}

// Version 3: one-byte channel indices per slot, AGC bytes, DAB and AUX records.
//   0 start  1 model  2 hw  3 fw  4 cfgver  5 chplan  6-7 serial  8-9 pswGlobal  10 monitor
//   11 agcspeed  12 tuningmode  13 filtershape  14 gthres  15 usedDAB  16-17 pswUser
//   18-22 barcode  23-28, 29-34 input records (enabled type lte thres atten remsupp)
//   35-40 FM  41-46 DAB  47-52 AUX  53-55 output
//   56-66, 67-77 slot records (enabled inputNbr inIndex outIndex width agcPower x4 agcEnabled
//   lowlevel) 78 end
inline Json layoutV3Json() {
  return Json::parse(R"({
    "name": "versione3", "index": 3, "start": 0, "model": 1, "relHW": 2, "relFW": 3, "cfgver": 4,
    "pswUser": [16, 17], "pswGlobal": [8, 9], "serialNbr": [6, 7],
    "barcode": {"start": 18, "nbytes": 5},
    "inputs": {"nbytes": 6, "nelements": 2, "enabled": 23, "type": 24, "lte": 25, "thres": 26, "atten": 27, "remsupp": 28},
    "bifm": {"nbytes": 0, "nelements": 1, "enabled": 35, "type": 36, "lte": 37, "thres": 38, "atten": 39, "remsupp": 40},
    "dab": {"nbytes": 0, "nelements": 1, "enabled": 41, "type": 42, "lte": 43, "thres": 44, "atten": 45, "remsupp": 46},
    "aux": {"nbytes": 0, "nelements": 1, "enabled": 47, "type": 48, "lte": 49, "thres": 50, "atten": 51, "remsupp": 52},
    "output": {"nbytes": 3, "nelements": 1, "interstage": 53, "slope": 54, "attenvhf": 55},
    "chplan": 5, "monitor": 10, "agcspeed": 11, "tuningmode": 12, "filtershape": 13, "gthres": 14, "usedDAB": 15,
    "css": {"nbytes": 11, "nelements": 2, "enabled": 56, "inputNbr": 57, "inputFreq": [58], "outputFreq": [59],
            "bandwidth": [60], "agcPower": [61, 62, 63, 64], "agcEnabled": 65, "lowlevel": 66},
    "end": 78
  })");
}

// Version 5: global threshold, remote supply selection, 4-byte frequencies and bandwidth and
// a flags word per slot.
//   0 start  1 model  2 hw  3 fw  4 cfgver  5 chplan  6-7 serial  8-9 pswGlobal  10 monitor
//   11 agcspeed  12 tuningmode  13 filtershape  14 gthres  15 dc1224  16 usedDAB  17-18 pswUser
//   19-24 barcode  25-28, 29-32 input records (type lte atten remsupp)  33-36 FM  37-40 DAB
//   41-44 AUX  45-47 output
//   48-63, 64-79 slot records (enabled inputNbr flags x2 bandwidth x4 inFreq x4 outFreq x4)
//   80 end
inline Json layoutV5Json() {
  return Json::parse(R"({
    "name": "versione5", "index": 5, "start": 0, "model": 1, "relHW": 2, "relFW": 3, "cfgver": 4,
    "pswUser": [17, 18], "pswGlobal": [8, 9], "serialNbr": [6, 7],
    "barcode": {"start": 19, "nbytes": 6},
    "inputs": {"nbytes": 4, "nelements": 2, "type": 25, "lte": 26, "atten": 27, "remsupp": 28},
    "bifm": {"nbytes": 0, "nelements": 1, "type": 33, "lte": 34, "atten": 35, "remsupp": 36},
    "dab": {"nbytes": 0, "nelements": 1, "type": 37, "lte": 38, "atten": 39, "remsupp": 40},
    "aux": {"nbytes": 0, "nelements": 1, "type": 41, "lte": 42, "atten": 43, "remsupp": 44},
    "output": {"nbytes": 3, "nelements": 1, "interstage": 45, "slope": 46, "attenvhf": 47},
    "chplan": 5, "monitor": 10, "agcspeed": 11, "tuningmode": 12, "filtershape": 13, "gthres": 14,
    "dc1224": 15, "usedDAB": 16,
    "css": {"nbytes": 16, "nelements": 2, "enabled": 48, "inputNbr": 49, "flags": [50, 51],
            "bandwidth": [52, 53, 54, 55], "inputFreq": [56, 57, 58, 59], "outputFreq": [60, 61, 62, 63]},
    "end": 80
  })");
}

inline cfg_version layoutV2() { return cfg_version::fromJson(layoutV2Json()); }
inline cfg_version layoutV3() { return cfg_version::fromJson(layoutV3Json()); }
inline cfg_version layoutV5() { return cfg_version::fromJson(layoutV5Json()); }

// EUROPE: VHF E05.. at 177.5 MHz step 7 (indices 0-7), DAB index 8 (174-240 MHz), UHF E21.. at
// 474 MHz step 8 (indices 9-57). OIRT: VHF 0-6, DAB 7, UHF 8-56.
inline std::shared_ptr<const Channel_Plans> testPlans() {
  return std::make_shared<const Channel_Plans>(Channel_Plans::fromJson(Json::parse(R"({"plans": [
    {"id": 0, "name": "EUROPE",
     "vhf": {"floor": 5, "freqStart": 177.5, "freqStep": 7, "lower": 0, "prefix": "E", "upper": 7},
     "dab": {"index": 8, "values": [174.0, 240.0]},
     "uhf": {"floor": 21, "freqStart": 474, "freqStep": 8, "lower": 9, "prefix": "E", "upper": 57},
     "lte": {"index4G": 48, "index5G": 36}},
    {"id": 1, "name": "OIRT",
     "vhf": {"floor": 6, "freqStart": 178, "freqStep": 8, "lower": 0, "prefix": "R", "upper": 6},
     "dab": {"index": 7, "values": [174.0, 240.0]},
     "uhf": {"floor": 21, "freqStart": 474, "freqStep": 8, "lower": 8, "prefix": "R", "upper": 56},
     "lte": {"index4G": 47, "index5G": 35}}
  ]})")));
}

inline const Plan& europe() {
  static const auto plans = testPlans();
  return plans->plans[0];
}

inline Json inputJson(int id, const std::string& name, const std::string& type,
                      bool withDabSwitch = false) {
  Json input = {
      {"id", id},
      {"name", name},
      {"type", type},
      {"support", true},
      {"lte", {{"support", true}, {"userChange", true}, {"value", 0}}},
      {"thres",
       {{"support", true}, {"userChange", false}, {"min", 45}, {"max", 100}, {"value", 75}}},
      {"att",
       {{"support", true},
        {"userChange", true},
        {"type", "ATTEN"},
        {"min", 0},
        {"max", 20},
        {"step", 1},
        {"floor", 0},
        {"value", 0}}},
      {"dc", {{"support", true}, {"userChange", true}, {"value", false}}},
      {"switchdab", nullptr},
  };
  if (withDabSwitch) input["switchdab"] = {{"support", true}, {"value", false}};
  return input;
}

inline Json slotJson(int id, bool withFlags) {
  Json slot = {{"id", id},      {"enable", false}, {"inNum", 0},         {"inIndex", 0},
               {"outIndex", 0}, {"bandIndex", 0},  {"overlap", nullptr}, {"flags", nullptr}};
  if (withFlags) {
    slot["flags"] = {{"bwshift", {{"min", 0}, {"max", 4}, {"zero", 2}, {"value", 2}}},
                     {"fshift", {{"min", 0}, {"max", 15}, {"zero", 8}, {"value", 8}}},
                     {"levshift", {{"min", 0}, {"max", 15}, {"zero", 8}, {"value", 8}}}};
  }
  return slot;
}

// A complete description; `inputs` and the slot count and flags vary with the generation.
inline Json modelJson(const std::string& cfgversion, Json inputs, int slotCount, bool slotFlags) {
  Json slots = Json::array();
  for (int i = 0; i < slotCount; ++i) slots.push_back(slotJson(i, slotFlags));
  return Json{
      {"name", "DSP TEST"},
      {"deviceId", 300},
      {"type", "DSPUSB"},
      {"inputs", std::move(inputs)},
      {"slotAvailableBands", {1, 2, 3, 4}},
      {"slots", std::move(slots)},
      {"outputs",
       {{{"id", 0},
         {"name", "OUT"},
         {"att",
          {{"support", true},
           {"userChange", true},
           {"type", "LEVEL"},
           {"min", 0},
           {"max", 20},
           {"step", 1},
           {"floor", 95},
           {"value", 0}}},
         {"slope",
          {{"support", true},
           {"userChange", true},
           {"min", 0},
           {"max", 10},
           {"step", 1},
           {"value", 0}}},
         {"attvhf",
          {{"support", true},
           {"userChange", true},
           {"min", 0},
           {"max", 15},
           {"step", 1},
           {"value", 0}}}}}},
      {"extras",
       {{"name", "Extras"},
        {"remoteDC",
         {{"support", true}, {"userChange", true}, {"availables", {12, 24}}, {"value", 0}}},
        {"fastagc", {{"support", true}, {"userChange", true}, {"value", false}}},
        {"monitor", {{"support", true}, {"userChange", true}, {"value", false}}},
        {"autotuning", {{"support", false}, {"userChange", false}, {"value", 0}}},
        {"lte",
         {{"support", true},
          {"userChange", true},
          {"singleSet", true},
          {"availables", {"OFF", "5G", "4G"}},
          {"takefrom", 0}}},
        {"plans",
         {{"support", true},
          {"userChange", true},
          {"availables", {"EUROPE", "OIRT"}},
          {"value", 0}}},
        {"fir",
         {{"support", true}, {"userChange", true}, {"availables", {"AUTO", "MAN"}}, {"value", 0}}},
        {"threshold",
         {{"support", true},
          {"userChange", true},
          {"singleSet", true},
          {"min", 45},
          {"max", 100},
          {"value", 75},
          {"step", 1}}}}},
      {"info",
       {{"name", "Info"},
        {"hw", 0},
        {"fw", 0},
        {"serial", 0},
        {"barcode", ""},
        {"psw_gbl", 0},
        {"psw_usr", 0}}},
      {"cfgversion", cfgversion},
      {"nfconboard", false},
      {"link2manual", "https://manuals.example/test"},
      {"jumpNfcAck", false},
      {"supportDAB", true},
      {"dsqCfgAddress", nullptr},
      {"supportUBflags", slotFlags},
      {"freqOffset", 0},
      {"newLib",
       {{"support", false},
        {"hwmin", 10},
        {"fwmin", 20},
        {"slotdab", {255, 255}},
        {"inWithDab", 0}}},
  };
}

// Inputs VHF, UHF (the two array records) and FM.
inline OrvDeviceDsp modelV2() {
  Json inputs = {inputJson(0, "VHF", "VHF"), inputJson(1, "UHF", "UHF"),
                 inputJson(2, "FM", "BAND")};
  return OrvDeviceDsp::fromJson(modelJson("versione2", std::move(inputs), 2, false));
}

// Inputs VHF, UHF, FM, DAB (with the switch) and AUX.
inline OrvDeviceDsp modelV3() {
  Json inputs = {inputJson(0, "VHF", "VHF"), inputJson(1, "UHF", "UHF"), inputJson(2, "FM", "BAND"),
                 inputJson(3, "DAB", "BAND", true), inputJson(4, "AUX", "BAND")};
  return OrvDeviceDsp::fromJson(modelJson("versione3", std::move(inputs), 2, false));
}

// Inputs VHF/UHF, UHF, FM, DAB (with the switch) and AUX; slots with flags.
inline OrvDeviceDsp modelV5() {
  Json inputs = {inputJson(0, "VHF/UHF", "VHFUHF"), inputJson(1, "UHF", "UHF"),
                 inputJson(2, "FM", "BAND"), inputJson(3, "DAB", "BAND", true),
                 inputJson(4, "AUX", "BAND")};
  return OrvDeviceDsp::fromJson(modelJson("versione5", std::move(inputs), 2, true));
}

// A slot with the given values, no overlap result and the given flags.
inline Slot slotWith(std::int64_t id, bool enable, std::int64_t inNum, std::int64_t inIndex,
                     std::int64_t outIndex, std::int64_t bandIndex,
                     std::optional<Slot::_Flags> flags = std::nullopt) {
  return Slot{.id = id,
              .enable = enable,
              .inNum = inNum,
              .inIndex = inIndex,
              .outIndex = outIndex,
              .bandIndex = bandIndex,
              .overlap = std::nullopt,
              .flags = std::move(flags)};
}

// The log lines written while it lives, as (level, message) pairs.
struct LogLines {
  LogLines() {
    setLogSink(
        [this](LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
  }
  ~LogLines() { resetLogSink(); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  bool has(LogLevel level, std::string_view message) const {
    const std::string line = formatLogLine(level, message, "orv_device_dsp");
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.first == level && l.second == line; });
  }
  bool anyContains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.second.find(text) != std::string::npos; });
  }
  std::size_t count(LogLevel level, std::string_view message) const {
    const std::string line = formatLogLine(level, message, "orv_device_dsp");
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == line; }));
  }

  std::vector<std::pair<LogLevel, std::string>> lines;
};

// A quiet console for tests that make many codec calls.
struct QuietLog {
  QuietLog() {
    setLogSink([](LogLevel, const std::string&) {});
  }
  ~QuietLog() { resetLogSink(); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace ixa::codec_test
