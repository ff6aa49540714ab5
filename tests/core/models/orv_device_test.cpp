/*
 * Tests the common head of a device and the loader that turns an asset file into a full model. The
 * loader puts the flavour's folder into the path, logs the file with its passwords masked, reads
 * the head and then decodes the whole description if the type is handled. Failures come out in two
 * ways: an unreadable file, a bad head or an unhandled type gives null and a log line, while an
 * error in the rest of the description is thrown. The loader tests make a temporary asset folder
 * and capture the log before they call it.
 */
#include "models/orv_device.h"

#include <gtest/gtest.h>

#include "core/models/model_fixtures.h"
#include "models/orv_device_dsp.h"

namespace ixa {
namespace {

using model_test::CapturedLog;
using model_test::TempAssetRoot;
using model_test::validDescription;

// These three build the complete expected line through the real formatter, so the tests do not
// repeat its layout. The tag must match the one the loader logs with.
std::string warning(const std::string& m) { return formatLogLine(LogLevel::Warning, m, "orv_device"); }
std::string info(const std::string& m) { return formatLogLine(LogLevel::Info, m, "orv_device"); }
std::string error(const std::string& m) { return formatLogLine(LogLevel::Error, m, "orv_device"); }

// Changes the type and name but leaves the rest valid, so any difference in outcome comes from
// these two.
Json withType(const char* type, const char* name = "DSP 4IN") {
  Json json = validDescription();
  json["type"] = type;
  json["name"] = name;
  return json;
}

TEST(OrvDevice, TypeTextFormNamesTheEnumeration) {
  EXPECT_EQ(orvDeviceTypeText(OrvDeviceType::DSPUSB), "OrvDeviceType.DSPUSB");
  EXPECT_EQ(orvDeviceTypeText(OrvDeviceType::Filter), "OrvDeviceType.Filter");
  // The list form has bare names without the "OrvDeviceType." prefix, and its order is fixed by
  // this comparison.
  EXPECT_EQ(orvDeviceTypeNames(), (std::vector<std::string>{"DSPNFC", "KMXNFC", "Filter", "DSPZEPD", "DSPUSB"}));
}

TEST(OrvDevice, HeadRoundTripsThroughJson) {
  const Json head{{"name", "KMX 2"}, {"deviceId", 7}, {"type", "KMXNFC"}};
  const OrvDevice d = OrvDevice::fromJson(head);
  EXPECT_EQ(d, (OrvDevice{.name = "KMX 2", .deviceId = 7, .type = OrvDeviceType::KMXNFC}));
  EXPECT_EQ(d.toJson(), head);
}

TEST(OrvDeviceGetFromJsonAsset, KmxDescriptionLoadsFromTheFlavoursFolderAsADspModel) {
  TempAssetRoot assets;
  // Both flavours hold a file with the same number, so only the name inside shows which one was
  // read.
  assets.write("assets/configs/devs/ixa/77.json", withType("KMXNFC", "KMX IXA").dump());
  assets.write("assets/configs/devs/dummy/77.json", withType("KMXNFC", "KMX DUMMY").dump());
  CapturedLog log;
  // The caller's path has no flavour in it; the defaults turn "devs/77.json" into
  // "devs/ixa/77.json".
  const auto ixa = OrvDevice::getFromJsonAsset("assets/configs/devs/77.json", IxaUsbDefaults());
  ASSERT_NE(ixa, nullptr);
  EXPECT_EQ(ixa->name, "KMX IXA");
  EXPECT_EQ(ixa->type, OrvDeviceType::KMXNFC);
  // A KMX file goes through the same decoder as a DSP one, so the full models can be compared.
  EXPECT_EQ(*ixa, OrvDeviceDsp::fromJson(withType("KMXNFC", "KMX IXA")));
  const auto dummy = OrvDevice::getFromJsonAsset("assets/configs/devs/77.json", DummyDefaults());
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->name, "KMX DUMMY");

  // The second load adds lines of its own, hence "at least". The first five belong to the first
  // load, and the indexing below needs them to exist.
  ASSERT_GE(log.lines.size(), 5u);
  EXPECT_EQ(log.lines[0], warning("Opening <assets/configs/devs/ixa/77.json> ..."));
  EXPECT_EQ(log.lines[1], formatLogLine(LogLevel::Info,
                                        "JsonHelper.getJsonFromAssets -> Parse json from <assets/configs/devs/ixa/77.json>",
                                        "json_helper"));
  // Only the two password values are replaced by asterisks in the logged text; the remaining
  // content must match the file.
  Json logged = withType("KMXNFC", "KMX IXA");
  logged["info"]["psw_gbl"] = "***";
  logged["info"]["psw_usr"] = "***";
  EXPECT_EQ(log.lines[2],
            warning("OrvDevice.getFromJsonAsset from file <assets/configs/devs/ixa/77.json>: " + logged.dump()));
  EXPECT_EQ(log.lines[3], warning("FINE FILE"));
  EXPECT_EQ(log.lines[4], info("device type is OrvDeviceType.KMXNFC"));
}

TEST(OrvDeviceGetFromJsonAsset, LoggedDescriptionHidesThePasswords) {
  TempAssetRoot assets;
  Json json = validDescription();
  // Neither number occurs elsewhere in the fixture, so finding one in a log line points to a
  // password.
  json["info"]["psw_gbl"] = 4917;
  json["info"]["psw_usr"] = 8263;
  assets.write("assets/configs/devs/ixa/5.json", json.dump());
  CapturedLog log;
  const auto device = OrvDevice::getFromJsonAsset("assets/configs/devs/5.json", IxaUsbDefaults());
  ASSERT_NE(device, nullptr);
  // Masking is confined to the log: the returned model must carry the real numbers, which are
  // needed later for comparison.
  EXPECT_EQ(device->info.psw_gbl, 4917);
  EXPECT_EQ(device->info.psw_usr, 8263);
  for (const auto& line : log.lines) {
    EXPECT_EQ(line.find("4917"), std::string::npos) << line;
    EXPECT_EQ(line.find("8263"), std::string::npos) << line;
  }
}

TEST(OrvDeviceGetFromJsonAsset, FilterYieldsNothingWithTheUnknownTypeError) {
  TempAssetRoot assets;
  assets.write("assets/configs/devs/ixa/9.json", withType("Filter").dump());
  CapturedLog log;
  EXPECT_EQ(OrvDevice::getFromJsonAsset("assets/configs/devs/9.json", IxaUsbDefaults()), nullptr);
  ASSERT_GE(log.lines.size(), 2u);
  // Counted from the end, because the lines about opening and parsing the file come first.
  EXPECT_EQ(log.lines[log.lines.size() - 2], info("device type is OrvDeviceType.Filter"));
  EXPECT_EQ(log.lines.back(), error("device type OrvDeviceType.Filter is unknown"));
}

TEST(OrvDeviceGetFromJsonAsset, UnreadableFileOrInvalidHeadYieldsNothing) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nullopt: no file at all
  };
  const Json badHead = withType("Toaster");
  Json noId = validDescription();
  noId.erase("deviceId");
  // These fail at different stages: finding the file, parsing it, and decoding the head. The
  // caller sees the same null for each.
  const Case cases[] = {
      {"missing file", std::nullopt},
      {"not JSON", "{\"name\": "},
      {"not an object", "[1, 2]"},
      {"unknown type", badHead.dump()},
      {"no deviceId", noId.dump()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the file of one case is not found by another.
    TempAssetRoot assets;
    if (c.content) assets.write("assets/configs/devs/ixa/3.json", *c.content);
    CapturedLog log;
    EXPECT_EQ(OrvDevice::getFromJsonAsset("assets/configs/devs/3.json", IxaUsbDefaults()), nullptr);
    ASSERT_FALSE(log.lines.empty());
    // Only the last line is compared, since the lines before it depend on how far loading got.
    EXPECT_EQ(log.lines.back(), error("ERRORE json"));
  }
}

TEST(OrvDeviceGetFromJsonAsset, InvalidDspPartReachesTheCallerNamingTheFile) {
  TempAssetRoot assets;
  Json json = validDescription();
  // The head stays valid, so loading gets past the stage that would return null. Callers therefore
  // have to handle an exception as well as a null result.
  json["inputs"][1]["att"]["min"] = 8.0;
  assets.write("assets/configs/devs/ixa/4.json", json.dump());
  CapturedLog log;
  try {
    (void)OrvDevice::getFromJsonAsset("assets/configs/devs/4.json", IxaUsbDefaults());
    ADD_FAILURE() << "no error";
  } catch (const JsonDecodeError& e) {
    // The error names the file as well as the key.
    EXPECT_STREQ(
        e.what(),
        "assets/configs/devs/ixa/4.json: inputs[1].att.min: expected an integer, got real 8.0");
  }
}

}  // namespace
}  // namespace ixa
