// Layout versions: strict decoding, lookup by name and the image accessors.
#include "utils/cfg_versions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/debug_console.h"

namespace ixa {
namespace {

// A small but complete layout: identity bytes first, then one input, one output and two
// slot records. Optional keys are left out except where a test needs them.
Json smallVersion(const std::string& name) {
  // Numbers under most keys are byte offsets into an image, so the tests below depend on them:
  // pswUser sits at 10 and 11, serialNbr at 6 and 7, and "end" is 40. Changing one means changing
  // the bytes and expected values that go with it.
  Json v = Json::parse(R"({
    "index": 2, "start": 0, "relHW": 2, "relFW": 3, "cfgver": 4,
    "pswUser": [10, 11], "pswGlobal": [12, 13], "serialNbr": [6, 7],
    "inputs": {"nbytes": 5, "nelements": 1, "type": 20, "lte": 21, "thres": 22, "atten": 23, "remsupp": 24},
    "bifm": {"nbytes": 0, "nelements": 1, "type": 25, "lte": 26, "atten": 27, "remsupp": 28},
    "output": {"nbytes": 3, "nelements": 1, "interstage": 29, "slope": 30, "attenvhf": 31},
    "monitor": 14, "agcspeed": 15, "tuningmode": 16, "filtershape": 17,
    "css": {"nbytes": 4, "nelements": 2, "enabled": 32, "inputNbr": 33,
            "inputFreq": [34], "outputFreq": [35], "bandwidth": [36]},
    "end": 40
  })");
  v["name"] = name;
  return v;
}

// Keeps the given order, which matters because a failed lookup falls back to the first entry.
Json versionFile(std::initializer_list<std::string> names) {
  Json list = Json::array();
  for (const auto& n : names) list.push_back(smallVersion(n));
  return Json{{"versions", list}};
}

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so a capture must stay where it was built and must not
    // be copied or moved.
    setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  // Runs before lines is destroyed, so no later log call can reach a dead vector.
  ~LogCapture() { resetLogSink(); }
  // Matches a part of the line, so the tag and colour codes around a message need not be spelled
  // out.
  bool anyContains(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// A key that is missing must come back as an empty optional and not as 0, because 0 is itself a
// usable offset ("start" is 0 here).
TEST(CfgVersionJson, ReadsRequiredKeysAndKeepsMissingOptionalsAbsent) {
  const auto v = cfg_version::fromJson(smallVersion("versione3"));
  EXPECT_EQ(v.name, "versione3");
  EXPECT_EQ(v.end, 40);
  EXPECT_EQ(v.pswUser, (std::vector<std::int64_t>{10, 11}));
  EXPECT_EQ(v.inputs.thres, 22);
  EXPECT_FALSE(v.inputs.enabled.has_value());
  EXPECT_FALSE(v.model.has_value());
  EXPECT_FALSE(v.gthres.has_value());
  EXPECT_FALSE(v.barcode.has_value());
  EXPECT_FALSE(v.css.flags.has_value());
  EXPECT_FALSE(v.dab.has_value());
}

// An explicit null must read the same as a missing key, while a key with a value fills its
// optional.
TEST(CfgVersionJson, NullOptionalsAreAbsentAndPresentOnesAreRead) {
  Json j = smallVersion("versione5");
  j["model"] = nullptr;
  j["gthres"] = 18;
  j["barcode"] = Json{{"start", 36}, {"nbytes", 4}};
  j["css"]["flags"] = Json::array({36, 37});
  j["dab"] =
      Json{{"nbytes", 0}, {"nelements", 1}, {"type", 1}, {"lte", 2}, {"atten", 3}, {"remsupp", 4}};
  const auto v = cfg_version::fromJson(j);
  EXPECT_FALSE(v.model.has_value());
  // Comparing an optional with a plain value is false when it is empty, so this checks presence
  // and value at once. The dereferences further down need their own ASSERT first.
  EXPECT_EQ(v.gthres, 18);
  ASSERT_TRUE(v.barcode.has_value());
  EXPECT_EQ(v.barcode->nbytes, 4);
  EXPECT_EQ(v.css.flags, (std::vector<std::int64_t>{36, 37}));
  ASSERT_TRUE(v.dab.has_value());
  EXPECT_EQ(v.dab->remsupp, 4);
}

TEST(CfgVersionJson, ToJsonWritesAbsentOptionalsAsNullAndReadsBackTheSame) {
  const auto v = cfg_version::fromJson(smallVersion("versione2"));
  const Json j = v.toJson();
  EXPECT_TRUE(j.at("model").is_null());
  EXPECT_TRUE(j.at("barcode").is_null());
  EXPECT_TRUE(j.at("css").at("agcPower").is_null());
  EXPECT_TRUE(j.at("inputs").at("enabled").is_null());
  // The comparison is with j and not with the input, since j has nulls where the input had no key
  // at all. It also proves that the written nulls can be decoded again.
  EXPECT_EQ(cfg_version::fromJson(j).toJson(), j);
}

// Each case spoils one key of an otherwise good file and expects the error to carry the full path
// to it.
TEST(CfgVersionJson, DecodingErrorsNameTheKeyPath) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"missing nested key", [](Json& v) { v["css"].erase("inputNbr"); },
       "versions[1].css.inputNbr"},
      {"integer written as real", [](Json& v) { v["end"] = 8.0; }, "versions[1].end"},
      {"null required key", [](Json& v) { v["relHW"] = nullptr; }, "versions[1].relHW"},
      {"text in an offset list", [](Json& v) { v["pswUser"][1] = "11"; }, "versions[1].pswUser[1]"},
      {"real in an optional list",
       [](Json& v) {
         // Element 0 is a good integer and element 1 is not, so the path has to end in [1].
         v["css"]["flags"] = Json::array({1, 2.5});
       },
       "versions[1].css.flags[1]"},
  };
  for (const auto& c : cases) {
    Json file = versionFile({"versione2", "versione3"});
    // Only the second version is spoilt, so the path must start with versions[1]; a decoder that
    // reported a fixed 0 would fail.
    c.spoil(file["versions"][1]);
    try {
      CFG_versions::fromJson(file);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const JsonDecodeError& e) {
      EXPECT_EQ(e.path(), c.path) << c.what;
    }
  }
}

// An unknown name is not an error: any name without an exact match gives versione2 here, simply
// because it stands first in the list.
TEST(CfgVersionsLookup, FindsTheExactNameAndFallsBackToTheFirstVersion) {
  const auto versions =
      CFG_versions::fromJson(versionFile({"versione2", "versione3", "versione5"}));
  EXPECT_EQ(versions.getVersionFromName("versione5").name, "versione5");
  EXPECT_EQ(versions.getVersionFromName("versione9").name, "versione2");
  EXPECT_EQ(versions.getVersionFromName("Versione3").name, "versione2");  // case matters
  EXPECT_EQ(versions.getVersionFromName("").name, "versione2");
}

TEST(CfgVersionsLookup, LogsTheNameItLooksFor) {
  const auto versions = CFG_versions::fromJson(versionFile({"versione2"}));
  LogCapture log;
  // The line must hold the name asked for, although versione2 is what this lookup returns.
  versions.getVersionFromName("versione3");
  EXPECT_TRUE(log.anyContains(">getting version <versione3>"));
}

// Decoding accepts an empty list. The error comes at lookup, when there is no first version to
// fall back to.
TEST(CfgVersionsLookup, AnEmptyListIsAnError) {
  const auto versions = CFG_versions::fromJson(Json{{"versions", Json::array()}});
  EXPECT_THROW(versions.getVersionFromName("versione2"), std::out_of_range);
}

class CfgVersionImage : public ::testing::Test {
 protected:
  cfg_version v = cfg_version::fromJson(smallVersion("versione2"));
  // 41 bytes cover offsets 0 to 40, so the layout's "end" is the last one inside the image.
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(41, 0);
};

// The first listed offset holds the low byte: 0x34 and 0x12 make 0x1234 = 4660, and 0xE7 and 0x03
// make 0x03E7 = 999.
TEST_F(CfgVersionImage, PasswordsAreLittleEndianOverTheirOffsets) {
  image[10] = 0x34;
  image[11] = 0x12;
  image[12] = 0xE7;
  image[13] = 0x03;
  EXPECT_EQ(v.getUserPsw(image), 4660);
  EXPECT_EQ(v.getGblPsw(image), 999);
}

TEST_F(CfgVersionImage, SerialOfAnImageTooShortForItIsZero) {
  image[6] = 0x39;
  image[7] = 0x30;
  EXPECT_EQ(v.getSerial(image), 12345);
  // Two bytes too short to hold offsets 6 and 7: no serial yet, not an error.
  EXPECT_EQ(v.getSerial(std::span(image).first(6)), 0);
  EXPECT_EQ(v.getUserPsw(std::span<const std::uint8_t>{}), 0);
}

TEST_F(CfgVersionImage, ShortImageRuleComparesWithFirstOffsetPlusEntryCount) {
  image[6] = 0x01;
  image[7] = 0x01;
  // serialNbr [6, 7]: a value needs more than 6 + 2 bytes.
  EXPECT_EQ(v.getSerial(std::span(image).first(8)), 0);
  // 9 is more than 6 + 2, so the value is read: 1 + 1 * 256 = 257. The 8-byte image above does
  // contain offsets 6 and 7 but still yields 0.
  EXPECT_EQ(v.getSerial(std::span(image).first(9)), 257);
}

TEST_F(CfgVersionImage, OffsetListsThatCannotBeReadAreErrorsNamingTheField) {
  // With no entries there is no first offset to compare the image size with, so the reader must
  // throw instead of returning 0.
  v.pswGlobal.clear();
  try {
    v.getGblPsw(image);
    ADD_FAILURE() << "empty list accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("pswGlobal"), std::string::npos) << e.what();
  }
  // The short-image rule only looks at the first offset; a later one beyond the image must
  // not be read from outside it.
  v.pswUser = {10, 300};
  try {
    v.getUserPsw(image);
    ADD_FAILURE() << "offset 300 read from a 41-byte image";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("pswUser[1]"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("300"), std::string::npos) << e.what();
  }
}

// Passwords must not reach the log, whereas the serial is logged byte by byte: 2 + 1 * 256 = 258.
// The empty-log check has to come before getSerial, which adds lines of its own.
TEST_F(CfgVersionImage, PasswordReadersLogNothingAndSerialLogsItsBytes) {
  image[10] = 0x7B;
  image[6] = 0x02;
  image[7] = 0x01;
  LogCapture log;
  v.getUserPsw(image);
  v.getGblPsw(image);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(v.getSerial(image), 258);
  EXPECT_TRUE(log.anyContains("getSerial -> byte0: 2"));
  EXPECT_TRUE(log.anyContains("getSerial -> byte1: 1"));
  EXPECT_TRUE(log.anyContains("getSerial -> serial=258"));
}

// The stored bytes 23 and 31 appear only in the log. The return values are the offsets 2 and 3
// taken from relHW and relFW in the layout.
TEST_F(CfgVersionImage, ReleaseReadersLogTheByteAndYieldTheOffset) {
  image[2] = 23;
  image[3] = 31;
  LogCapture log;
  EXPECT_EQ(v.getRelHW(image), 2);
  EXPECT_EQ(v.getRelFW(image), 3);
  EXPECT_TRUE(log.anyContains("getrelHW -> relHW=23"));
  EXPECT_TRUE(log.anyContains("getrelFW -> relFW=31"));
  // Three bytes end at offset 2, so offset 3 is out of reach. Unlike a serial in a short image,
  // this throws and does not give 0.
  EXPECT_THROW(v.getRelFW(std::span(image).first(3)), std::out_of_range);
}

}  // namespace
}  // namespace ixa
