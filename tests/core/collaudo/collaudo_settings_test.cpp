/*
 * Checks how the bench settings are loaded and validated. load reads the asset under the current
 * asset root and decodes it as fromJson does. Keys left out take their defaults, and so does the
 * whole set when the asset is missing, but an invalid value or broken JSON is an error. The asset
 * root is shared state, so it has to be set before load is called.
 */
#include "collaudo/collaudo_settings.h"

#include <gtest/gtest.h>

#include "core/models/model_fixtures.h"
#include "core/nfc_management/log_capture.h"
#include "utils/asset_root.h"

namespace ixa {
namespace {

class CollaudoSettingsTest : public ::testing::Test {
 protected:
  // The root is set again before each test, because some tests point it at a temporary folder.
  void SetUp() override { setAssetRoot(IXA_TEST_ASSET_ROOT); }
};

TEST_F(CollaudoSettingsTest, ShippedAssetHoldsTheDefaultsAndRoundTrips) {
  const CollaudoSettings shipped = CollaudoSettings::load();
  // A missing asset falls back to the defaults, so they must be what ships.
  EXPECT_EQ(shipped, CollaudoSettings::defaults());
  EXPECT_EQ(shipped.operators.size(), 10u);
  EXPECT_EQ(shipped.brands.size(), 6u);
  EXPECT_EQ(shipped.products.size(), 6u);
  EXPECT_EQ(shipped.operators.front().label(), "[A] Andrea");
  EXPECT_EQ(CollaudoSettings::fromJson(shipped.toJson()), shipped);
}

TEST_F(CollaudoSettingsTest, KeysLeftOutTakeTheDefaults) {
  const CollaudoSettings& d = CollaudoSettings::defaults();
  EXPECT_EQ(CollaudoSettings::fromJson(Json::object()), d);

  // Objects are merged key by key, so the scale and bound keep their defaults, but a list that is
  // given replaces the default list whole.
  const CollaudoSettings s = CollaudoSettings::fromJson(Json::parse(R"({
    "globalPsw": {"fallback": 123},
    "operators": [{"code": "Z", "name": "Zeno"}]
  })"));
  EXPECT_EQ(s.globalPsw.fallback, 123);
  EXPECT_EQ(s.globalPsw.scaleFactor, d.globalPsw.scaleFactor);
  EXPECT_EQ(s.globalPsw.upperBound, d.globalPsw.upperBound);
  EXPECT_EQ(s.operators, (std::vector<CodeEntry>{{"Z", "Zeno"}}));
  EXPECT_EQ(s.products, d.products);
}

TEST_F(CollaudoSettingsTest, ValuesThatWouldBreakTheBarcodeOrThePasswordAreRefusedByKey) {
  struct Case {
    const char* json;
    const char* path;
  };
  // The password is sent in two bytes, so a fallback may reach 65535 at most. Operator and brand
  // codes have one character, and product codes have two and may not repeat. The sample barcode
  // here has 20 characters, one more than the field holds.
  const Case cases[] = {
      {R"({"globalPsw": {"upperBound": 65537}})", "globalPsw.upperBound"},
      {R"({"globalPsw": {"upperBound": 0}})", "globalPsw.upperBound"},
      {R"({"globalPsw": {"fallback": 65536}})", "globalPsw.fallback"},
      {R"({"globalPsw": {"fallback": -1}})", "globalPsw.fallback"},
      {R"({"globalPsw": {"scaleFactor": 0}})", "globalPsw.scaleFactor"},
      {R"({"globalPsw": {"scaleFactor": "big"}})", "globalPsw.scaleFactor"},
      {R"({"operators": [{"code": "AB", "name": "Two"}]})", "operators[0].code"},
      {R"({"brands": [{"code": "-", "name": "Dash"}]})", "brands[0].code"},
      {R"({"products": [{"code": "D", "name": "Short"}]})", "products[0].code"},
      {R"({"products": [{"code": "D1", "name": "A"}, {"code": "D1", "name": "B"}]})",
       "products[1].code"},
      {R"({"brands": []})", "brands"},
      {R"({"operators": [{"code": "A"}]})", "operators[0].name"},
      {R"({"cardSampleBarcode": "D21655350126-A1010IX"})", "cardSampleBarcode"},
  };
  for (const Case& c : cases) {
    try {
      CollaudoSettings::fromJson(Json::parse(c.json));
      // Reached only when decoding did not throw. It records a failure without ending the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const JsonDecodeError& e) {
      EXPECT_EQ(e.path(), c.path) << c.json << ": " << e.what();
    }
  }
}

TEST_F(CollaudoSettingsTest, MissingAssetGivesTheDefaultsWithAWarning) {
  model_test::TempAssetRoot root;
  const ixa::testing::LogCapture log;
  EXPECT_EQ(CollaudoSettings::load(), CollaudoSettings::defaults());
  EXPECT_TRUE(log.anyContains("not found: using the built-in bench settings"));
}

TEST_F(CollaudoSettingsTest, InvalidAssetIsAnErrorNotTheDefaults) {
  model_test::TempAssetRoot root;
  // Falling back to the defaults here would hide a mistake in an edited asset, so 70000, which
  // does not fit in two bytes, must stop the load.
  root.write(CollaudoSettings::kAsset, R"({"globalPsw": {"fallback": 70000}})");
  EXPECT_THROW(CollaudoSettings::load(), JsonDecodeError);
  root.write(CollaudoSettings::kAsset, "{ not json");
  EXPECT_THROW(CollaudoSettings::load(), JsonDecodeError);
}

}  // namespace
}  // namespace ixa
