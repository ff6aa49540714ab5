// The device content tracker and the write preview: unknown until a read or a write, the same
// configuration told as such, changes told as difference lines.
#include "diff/device_content_tracker.h"

#include <gtest/gtest.h>

#include "core/codec/shipped_models.h"
#include "core/editor/editor_fixtures.h"

namespace ixa {
namespace {

using codec_test::shippedData;
using editor_test::English;
using editor_test::QuietLog;

// Members are built in the order they are declared, and `version` needs both `data` and
// `description`, so it has to stay below them.
struct TrackerTest : ::testing::Test {
  QuietLog quiet;
  English english;
  const codec_test::ShippedData& data = shippedData();
  // Runs the lambda at once to start from a copy of the shipped model, which a test can use
  // without touching the shared data.
  OrvDeviceDsp description = [] {
    for (const auto& model : shippedData().models)
      if (model.label == "ixa/4410") return model.device;
    throw std::invalid_argument("no model 4410");
  }();
  const cfg_version& version = data.versions.getVersionFromName(description.cfgversion);

  // By value, because encoding may change the device it works on. The plan is the one selected in
  // that device.
  std::vector<std::uint8_t> imageOf(OrvDeviceDsp device) const {
    return device.encodeImage(version, data.plans->getPlan(device.extras.plans.value));
  }
  // The tracker gets the plain description as its model; the shown configuration reaches it as an
  // image, the same form in which it remembers the device.
  WritePreview preview(const DeviceContentTracker& tracker, const OrvDeviceDsp& shown) const {
    return tracker.preview(description, imageOf(shown), version, data.plans);
  }
};

TEST_F(TrackerTest, UnknownUntilTheDeviceIsRead) {
  DeviceContentTracker tracker;
  // Nothing has been remembered yet, so even a configuration equal to the shipped one must not be
  // reported as the same.
  const WritePreview unknown = preview(tracker, description);
  EXPECT_EQ(unknown.status, WritePreview::Status::Unknown);
  EXPECT_EQ(unknown.lines(), std::vector<std::string>{
                                 "The device's current content is unknown: read it first to see "
                                 "the changes"});
  EXPECT_EQ(WritePreview::writeText(), "Write");
  EXPECT_EQ(WritePreview::cancelText(), "Cancel");

  // Asking for a preview does not count as a read: the tracker stays unknown until `remember` is
  // called.
  EXPECT_FALSE(tracker.known());
  tracker.remember(imageOf(description));
  EXPECT_TRUE(tracker.known());
}

TEST_F(TrackerTest, TellsTheChangesAgainstTheLastReadThenTheLastWrite) {
  DeviceContentTracker tracker;
  OrvDeviceDsp device = description;
  device.info.hw = 23;
  device.info.fw = 31;
  device.info.psw_usr = 123;
  // The remembered image carries the releases and the password as well, so the comparison below
  // covers them.
  tracker.remember(imageOf(device));  // READ

  const WritePreview same = preview(tracker, device);
  EXPECT_EQ(same.status, WritePreview::Status::Same);
  EXPECT_EQ(same.lines(), std::vector<std::string>{"The device already holds this configuration"});

  // Raising the attenuation from 0 to 6 lowers the amplifier reading from 40 to 34dB. The password
  // is edited second but told first.
  device.inputs[1].att.value = 6;
  device.info.psw_usr = 321;
  const WritePreview changes = preview(tracker, device);
  EXPECT_EQ(changes.status, WritePreview::Status::Changes);
  EXPECT_EQ(changes.lines(),
            (std::vector<std::string>{"User password changed", "UHF 1 AMPLI: +40dB \u2192 +34dB"}));

  // Remembering again replaces the earlier image: the configuration that had two changes a moment
  // ago is now the same.
  tracker.remember(imageOf(device));  // WRITE acknowledged
  EXPECT_EQ(preview(tracker, device).status, WritePreview::Status::Same);
}

TEST_F(TrackerTest, AContentThatCannotBeReadIsUnknown) {
  DeviceContentTracker tracker;
  // `remember` accepts the short content; it is the preview that finds it unreadable, and it
  // answers Unknown instead of throwing.
  tracker.remember(std::vector<std::uint8_t>(10, 0x79));  // far shorter than the layout
  EXPECT_EQ(preview(tracker, description).status, WritePreview::Status::Unknown);
}

TEST_F(TrackerTest, PreviewTextsFollowTheLanguage) {
  // A default-built preview has the Unknown status, so its text can be checked without a tracker.
  // The locale is switched after the fixture has set up its English guard.
  LocaleSettings::setLocale(AppLocale::it);
  EXPECT_EQ(WritePreview{}.lines(),
            std::vector<std::string>{"Il contenuto attuale del dispositivo \u00e8 sconosciuto: "
                                     "leggilo prima per vedere le modifiche"});
  EXPECT_EQ(WritePreview::writeText(), "Scrivi");
}

}  // namespace
}  // namespace ixa
