// The names of the image's bytes, read from the shipped layouts: single offsets, offset lists,
// records of the record arrays, the barcode's characters and the bytes no field claims.
#include "codec/layout_fields.h"

#include <gtest/gtest.h>

#include "utils/asset_root.h"
#include "utils/cfg_versions.h"

namespace ixa {
namespace {

TEST(LayoutFieldMap, NamesEveryKindOfOffsetOfTheShippedLayouts) {
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const struct {
    const char* layout;
    std::size_t offset;
    const char* name;
  } cases[] = {
      {"versione5", 0, "start (offset 0)"},
      {"versione5", 1, "model (offset 1)"},
      {"versione5", 23, "pswUser (offset 23)"},  // the high byte of a two-byte list
      {"versione5", 40, "barcode (offset 40)"},  // inside the 20 characters from 24
      {"versione5", 104, "css.inputFreq (record 0, offset 104)"},
      {"versione5", 104 + 2 * 16 + 3, "css.inputFreq (record 2, offset 139)"},
      {"versione5", 96 + 29 * 16, "css.enabled (record 29, offset 560)"},
      {"versione5", 50 + 3 * 4, "inputs.atten (record 3, offset 62)"},
      {"versione5", 70, "dab.atten (offset 70)"},
      {"versione5", 85, "sat.atten (offset 85)"},
      {"versione5", 45, "offset 45"},  // claimed by no field
      {"versione5", 576, "end (offset 576)"},
      {"versione2", 90, "css.bandwidth (record 0, offset 90)"},
      {"versione2", 92 + 13, "css.lowlevel (record 1, offset 105)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.offset));
    const LayoutFieldMap map(versions.requireVersion(c.layout));
    EXPECT_EQ(map.nameAt(c.offset), c.name);
  }
  const LayoutFieldMap v5(versions.requireVersion("versione5"));
  EXPECT_EQ(v5.offsetsOf("serialNbr"), (std::vector<std::size_t>{6, 7}));
  EXPECT_EQ(v5.offsetsOf("barcode").size(), 20u);
  EXPECT_EQ(v5.offsetsOf("css").size(), 30u * 16u);  // 16 offsets a filter record
}

}  // namespace
}  // namespace ixa
