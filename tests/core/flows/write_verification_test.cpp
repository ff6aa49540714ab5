// The read-back check of a write: what it leaves out (the device's own releases, serial and
// barcode), and how a difference is named without showing a byte of either image.
#include "flows/write_verification.h"

#include <gtest/gtest.h>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

// Encodes one model into an image, then plays the device by altering copies of it and passing each
// copy with the original to verifyWrittenImage. Each table row states which fields must be
// reported and how many bytes differ. The rows share the sent image, so every read-back starts as
// a fresh copy of it.
TEST(WriteVerification, LeavesOutOnlyTheDevicesOwnBytesAndNamesEachDifferingFieldOnce) {
  // Comes before the loads below, which read their JSON from the asset root.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
  auto model = OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
  ASSERT_TRUE(model);
  // Both bytes, 0x0A and 0x0B, are non-zero, so the row that zeroes offsets 22 and 23 changes two
  // bytes within one field.
  model->info.psw_usr = 0x0A0B;  // 2571: must never show
  const cfg_version& version = versions.requireVersion(model->cfgversion);
  const std::vector<std::uint8_t> sent = model->encodeImage(version, plans.getPlan(0));

  using Changes = std::vector<std::pair<std::size_t, std::uint8_t>>;
  const struct {
    const char* name;
    // Each value must differ from the encoded byte, or the row's expected count is wrong. Offsets
    // 77 and 45 are given in reverse to show that the result follows the image, not the table.
    Changes changes;  // bytes of the read-back set to other values
    std::size_t length;
    std::vector<std::string> fields;
    // Counts bytes, not fields: the password row expects 1 field but 2 bytes, and a missing byte
    // counts as a difference.
    std::size_t bytes;
  } cases[] = {
      {"same", {}, sent.size(), {}, 0},
      {"the device keeps its releases, serial and barcode",
       {{2, 0x21}, {3, 0x17}, {6, 0x39}, {7, 0x30}, {30, 'Q'}},
       sent.size(),
       {},
       0},
      {"one byte of a filter", {{104 + 16 * 2, 0xEE}}, sent.size(),
       {"css.inputFreq (record 2, offset 136)"}, 1},
      {"both bytes of the user password: one field",
       {{22, 0x00}, {23, 0x00}},
       sent.size(),
       {"pswUser (offset 22)"},
       2},
      {"in image order, a byte no field claims included",
       {{77, 0x55}, {45, 0x66}},
       sent.size(),
       {"offset 45", "output.slope (record 0, offset 77)"},
       2},
      {"a read-back one byte short lacks the end marker", {}, sent.size() - 1,
       {"end (offset 576)"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> back = sent;
    for (const auto& [offset, value] : c.changes) back[offset] = value;
    // Cuts after the changes, so their offsets index the full-length copy. Dropping the last byte
    // leaves 576, and offset 576 is then reported.
    back.resize(c.length);
    const WriteVerification check = verifyWrittenImage(version, sent, back);
    EXPECT_EQ(check.fields, c.fields);
    EXPECT_EQ(check.bytes, c.bytes);
    EXPECT_EQ(check.verified(), c.fields.empty());
    if (!check.verified()) {
      const std::string text = check.text();
      // With a start position of 0, rfind can match only at the beginning, so this is a prefix
      // check.
      EXPECT_EQ(text.rfind("WRITE NOT VERIFIED: the device holds other values in ", 0), 0u) << text;
      EXPECT_NE(text.find(c.fields.front()), std::string::npos) << text;
      EXPECT_EQ(text.find("2571"), std::string::npos) << text;
    }
  }
  // Vector equality also fixes the order of the names.
  EXPECT_EQ(deviceOwnedFields(),
            (std::vector<std::string_view>{"relHW", "relFW", "serialNbr", "barcode"}));
}

}  // namespace
}  // namespace ixa
