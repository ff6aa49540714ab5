// Parsing every JSON input: where a broken document stopped, and a nesting limit that keeps a
// hostile file from exhausting the stack, for each kind of data file the program reads.
#include "utils/json_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

std::string nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

TEST(ParseJsonText, BrokenDocumentSaysWhereParsingStoppedAndNamesTheSource) {
  const struct {
    const char* text;
    const char* where;
  } cases[] = {
      {"{\"a\": [1, 2", "line 1, column 12"},                    // the end of the text
      {"{\n  \"a\": 1,\n  \"b\": nope\n}", "line 3, column 9"},  // nope: no such literal
      {"", "line 1, column 1"},
  };
  for (const auto& c : cases) {
    try {
      parseJsonText(c.text, "model.json");
      ADD_FAILURE() << c.text;
    } catch (const JsonDecodeError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("model.json: not valid JSON at ", 0), 0u) << what;
      EXPECT_NE(what.find(c.where), std::string::npos) << what;
      EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
    }
  }
}

TEST(ParseJsonText, NumberBeyondADoubleIsABrokenDocumentNamingTheSource) {
  for (const char* text : {"1e400", "{\"plans\": [-1e400]}", "{\"freqStart\": 2e308}"}) {
    try {
      parseJsonText(text, "channel_plans.json");
      ADD_FAILURE() << text;
    } catch (const JsonDecodeError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("channel_plans.json: not valid JSON: number overflow", 0), 0u) << what;
      EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
    }
  }
}

TEST(ParseJsonText, NestingIsLimitedFarAboveWhatTheFormatsNeed) {
  EXPECT_NO_THROW(parseJsonText(nested(kMaxJsonDepth), "ok.json"));
  for (const std::size_t levels : {std::size_t(kMaxJsonDepth) + 1, std::size_t(50000)}) {
    try {
      parseJsonText("{\"deep\": " + nested(levels) + "}", "deep.json");
      ADD_FAILURE() << levels;
    } catch (const JsonDecodeError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("deep.json: nested deeper than", 0), 0u) << e.what();
    }
  }
}

// A copy of the shipped data in which one file gains a key nested 50,000 levels deep.
class DeepDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() / ("ixa-deep-" + std::to_string(random()));
    std::filesystem::create_directories(root_ / "assets");
    std::filesystem::copy(std::filesystem::path(IXA_TEST_ASSET_ROOT) / "assets" / "configs",
                          root_ / "assets" / "configs", std::filesystem::copy_options::recursive);
    setAssetRoot(root_);
    setLogSink([](LogLevel, const std::string&) {});
  }
  void TearDown() override {
    resetLogSink();
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  void deepen(const std::string& relative) {
    const auto file = root_ / relative;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto brace = text.find('{');
    text.insert(brace + 1, "\"extra\": " + nested(50000) + ",");
    std::ofstream(file) << text;
  }

  std::filesystem::path root_;
};

TEST_F(DeepDataFile, LayoutFileIsRefusedNamingIt) {
  deepen("assets/configs/cfg_versions.json");
  try {
    CFG_versions::getFromJsonAsset();
    ADD_FAILURE();
  } catch (const JsonDecodeError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("assets/configs/cfg_versions.json: nested deeper", 0), 0u)
        << e.what();
  }
}

TEST_F(DeepDataFile, PlanFileIsRefusedNamingIt) {
  deepen("assets/configs/channel_plans.json");
  try {
    Channel_Plans::getFromJsonAsset();
    ADD_FAILURE();
  } catch (const JsonDecodeError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("assets/configs/channel_plans.json: nested deeper", 0),
              0u)
        << e.what();
  }
}

TEST_F(DeepDataFile, DescriptionIsRefusedNamingIt) {
  deepen("assets/configs/devs/ixa/4410.json");
  const DescriptionLoad load =
      OrvDevice::loadFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
  EXPECT_EQ(load.device, nullptr);
  EXPECT_EQ(load.error.rfind("assets/configs/devs/ixa/4410.json: nested deeper", 0), 0u)
      << load.error;
  EXPECT_EQ(OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults()),
            nullptr);
}

TEST_F(DeepDataFile, CatalogueIsRefusedNamingIt) {
  deepen("assets/configs/device_list_ixausb.json");
  try {
    JsonHelper::getJsonFromAssets("assets/configs/device_list_ixausb.json");
    ADD_FAILURE();
  } catch (const JsonDecodeError& e) {
    EXPECT_NE(std::string(e.what()).find("device_list_ixausb.json: nested deeper"),
              std::string::npos)
        << e.what();
  }
}

TEST(DescriptionLoad, BrokenOrMissingDescriptionSaysWhichFileAndWhy) {
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  setLogSink([](LogLevel, const std::string&) {});
  const DescriptionLoad missing =
      OrvDevice::loadFromJsonAsset("assets/configs/devs/9999.json", IxaUsbDefaults());
  EXPECT_EQ(missing.device, nullptr);
  EXPECT_NE(missing.error.find("assets/configs/devs/ixa/9999.json"), std::string::npos)
      << missing.error;
  const DescriptionLoad fine =
      OrvDevice::loadFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
  EXPECT_NE(fine.device, nullptr);
  EXPECT_TRUE(fine.error.empty());
  resetLogSink();
}

}  // namespace
}  // namespace ixa
