/*
 * Supplies the model tests with input data and with control over two pieces of global state, the
 * log sink and the asset root. The description is the base that tests parse, alter and compare
 * with. The log capture and the asset folder change the global state in their constructors and
 * undo it in their destructors, so they belong in a test as local objects. Tests that load from
 * files write into the folder first, then start the capture and call the loader.
 */
#pragma once
// Shared pieces of the model tests: a small complete description, a log capture and a
// throw-away asset folder.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "utils/asset_root.h"
#include "utils/debug_console.h"
#include "utils/json_helper.h"

namespace ixa::model_test {

// Every key of the schema appears; the absent optional records are written as explicit nulls
// so that the toJson form can be compared with it.
inline Json validDescription() {
  // Parsed anew on each call, so a caller may change its result freely. Tests elsewhere depend on
  // these exact values, such as slot 0 having flags while slot 1 has null, or input 1 being the
  // only one with a dab switch; a change here must be followed there.
  return Json::parse(R"({
    "name": "DSP 4IN",
    "deviceId": 42,
    "type": "DSPUSB",
    "inputs": [
      {"id": 0, "name": "UHF 1", "type": "UHF", "support": true,
       "lte": {"support": true, "userChange": true, "value": 1},
       "thres": {"support": true, "userChange": false, "min": 40, "max": 80, "value": 55},
       "att": {"support": true, "userChange": true, "type": "ATTEN", "min": 0, "max": 20, "step": 1, "floor": 0, "value": 6},
       "dc": {"support": false, "userChange": false, "value": false},
       "switchdab": null},
      {"id": 1, "name": "VHF/DAB", "type": "VHF", "support": true,
       "lte": {"support": false, "userChange": false, "value": 0},
       "thres": {"support": true, "userChange": true, "min": 40, "max": 80, "value": 60},
       "att": {"support": true, "userChange": true, "type": "VALUES4", "min": 0, "max": 2, "step": 1, "floor": 0, "value": 0},
       "dc": {"support": true, "userChange": true, "value": true},
       "switchdab": {"support": true, "value": true}},
      {"id": 2, "name": "FM", "type": "BAND", "support": false,
       "lte": {"support": false, "userChange": false, "value": 0},
       "thres": {"support": false, "userChange": false, "min": 0, "max": 0, "value": 0},
       "att": {"support": true, "userChange": true, "type": "ONOFF", "min": 0, "max": 1, "step": 1, "floor": 0, "value": 1},
       "dc": {"support": false, "userChange": false, "value": false},
       "switchdab": null}
    ],
    "slotAvailableBands": [1, 2, 3, 4],
    "slots": [
      {"id": 0, "enable": true, "inNum": 0, "inIndex": 20, "outIndex": 21, "bandIndex": 1, "overlap": false,
       "flags": {"bwshift": {"min": 0, "max": 8, "zero": 4, "value": 4},
                 "fshift": {"min": 0, "max": 16, "zero": 8, "value": 9},
                 "levshift": {"min": 0, "max": 10, "zero": 5, "value": 3}}},
      {"id": 1, "enable": false, "inNum": 1, "inIndex": 0, "outIndex": 0, "bandIndex": 0, "overlap": null,
       "flags": null}
    ],
    "outputs": [
      {"id": 0, "name": "OUT",
       "att": {"support": true, "userChange": true, "type": "LEVEL", "min": 0, "max": 30, "step": 1, "floor": 90, "value": 10},
       "slope": {"support": true, "userChange": true, "min": 0, "max": 15, "step": 1, "value": 3},
       "attvhf": {"support": false, "userChange": false, "min": 0, "max": 10, "step": 1, "value": 0}}
    ],
    "extras": {
      "name": "EXTRA",
      "remoteDC": {"support": true, "userChange": true, "availables": [12, 24], "value": 1},
      "fastagc": {"support": true, "userChange": false, "value": false},
      "monitor": {"support": false, "userChange": false, "value": true},
      "autotuning": {"support": true, "userChange": true, "value": 2},
      "lte": {"support": true, "userChange": true, "singleSet": true, "availables": ["OFF", "4G", "5G"], "takefrom": 0},
      "plans": {"support": true, "userChange": true, "availables": ["EU", "IT"], "value": 1},
      "fir": {"support": true, "userChange": true, "availables": ["AUTO", "MAN"], "value": 0},
      "threshold": {"support": true, "userChange": true, "singleSet": false, "min": 40, "max": 80, "value": 58, "step": 2}
    },
    "info": {"name": "INFO", "hw": 0, "fw": 0, "serial": 0, "barcode": "", "psw_gbl": 731, "psw_usr": 0},
    "cfgversion": "versione5",
    "nfconboard": false,
    "link2manual": "https://manuals.example/dsp4in",
    "jumpNfcAck": true,
    "supportDAB": true,
    "dsqCfgAddress": "0x0100",
    "supportUBflags": true,
    "freqOffset": 0,
    "newLib": {"support": true, "hwmin": 3, "fwmin": 20, "slotdab": [1, 255], "inWithDab": 1}
  })");
}

// Collects the log lines written while it lives.
struct CapturedLog {
  // The sink keeps a pointer to this object, so the object must stay in place for as long as the
  // sink is set.
  CapturedLog() {
    setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  // Runs before the member list is destroyed, so the sink is detached while the list it writes to
  // still exists.
  ~CapturedLog() { resetLogSink(); }
  // A copy would not receive any lines, as the sink points at the source, and its destructor would
  // end the capture early.
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  std::vector<std::string> lines;
};

// A fresh asset folder for the life of a test; the previous asset root comes back afterwards.
class TempAssetRoot {
 public:
  TempAssetRoot() {
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one program: process 812 gets names ending in 812_0, then 812_1.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("ixa_model_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "assets");
    // Asking for the root may throw, which is taken to mean that none has been set. The question
    // must come before setAssetRoot below, or the folder would record itself as the previous root.
    try {
      previous_ = assetRoot();
    } catch (const std::exception&) {
      previous_.reset();
    }
    setAssetRoot(root_);
  }
  // The root is switched back before the folder is deleted, so it does not point at a folder that
  // is gone.
  ~TempAssetRoot() {
    // The root cannot be unset; without a previous one the shipped data is the sane default.
    setAssetRoot(previous_.value_or(std::filesystem::path(IXA_TEST_ASSET_ROOT)));
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor. A folder that cannot be removed is left behind and the test result is
    // unaffected.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Two objects owning one folder would each delete it and each reset the root.
  TempAssetRoot(const TempAssetRoot&) = delete;
  TempAssetRoot& operator=(const TempAssetRoot&) = delete;

  // Writes `text` at `relative` ("assets/configs/devs/ixa/7.json").
  void write(const std::string& relative, const std::string& text) const {
    // The path must not start with a slash: joining an absolute path would discard root_ and write
    // outside the folder.
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads it. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path root_;
  // Empty if no root was set when the object was made.
  std::optional<std::filesystem::path> previous_;
};

}  // namespace ixa::model_test
