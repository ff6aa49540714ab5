// A saved configuration opened by itself finds its catalogue device by the model it holds.
#include "services/configuration_file_devices.h"

#include <gtest/gtest.h>

#include "../device_manager/device_manager_test_support.h"
#include "utils/asset_root.h"

namespace ixa {
namespace {

using namespace device_manager_test;

std::vector<std::int64_t> idsOf(const FileDevices& found) {
  std::vector<std::int64_t> ids;
  for (const OrvDevice& device : found.devices) ids.push_back(device.deviceId);
  return ids;
}

class ConfigurationFileDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { setAssetRoot(IXA_TEST_ASSET_ROOT); }
  TempFolder folder;
};

TEST_F(ConfigurationFileDevicesTest, FileOfEachShownModelFindsItsDevicesAndOnlyThose) {
  const CustomDefaults& usb = IxaUsbDefaults();
  const CustomDefaults& nfc = DummyDefaults();
  const struct {
    const CustomDefaults& saved;   // the flavour whose description made the file
    std::int64_t description;
    const CustomDefaults& opened;  // the flavour whose catalogue opens it
    std::vector<std::int64_t> devices;
  } cases[] = {
      {usb, 4210, usb, {4210}},
      {usb, 4410, usb, {4410}},
      {usb, 2410, usb, {2410}},
      // A model and its second generation share the model byte: the user picks.
      {nfc, 44, nfc, {44, 440}},
      {nfc, 480, nfc, {48, 480}},
      {nfc, 32, nfc, {32}},
      // The NFC models are hidden from the USB catalogue, so they open nothing there.
      {usb, 44, usb, {}},
      // A model of another flavour's catalogue.
      {nfc, 48, usb, {}},
      {usb, 4410, nfc, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.description) + " opened in " + c.opened.appFlavor);
    const std::string path = folder.file(std::to_string(c.description) + ".ixa");
    writeBytes(path, imageOf(description(c.description, c.saved)));
    const FileDevices found = devicesForFile(path, c.opened);
    EXPECT_EQ(idsOf(found), c.devices);
    EXPECT_EQ(found.error.empty(), !c.devices.empty()) << found.error;
  }
}

TEST_F(ConfigurationFileDevicesTest, WhatIsNoConfigurationOfACatalogueDeviceSaysWhy) {
  auto image = imageOf(description(4410, IxaUsbDefaults()));
  writeBytes(folder.file("no-end-marker.ixa"), [&] {
    auto broken = image;
    broken.back() = 0;
    return broken;
  }());
  writeBytes(folder.file("short.ixa"), {image.begin(), image.begin() + 100});
  writeBytes(folder.file("empty.ixa"), {});
  std::filesystem::create_directory(folder.path() / "folder.ixa");
  const struct {
    const char* name;
    const char* says;
  } cases[] = {
      {"no-end-marker.ixa", "not a configuration of any device"},
      {"short.ixa", "not a configuration of any device"},
      {"empty.ixa", "not a configuration of any device"},
      {"folder.ixa", "could not be read"},
      {"missing.ixa", "could not be read"},
  };
  for (const auto& c : cases) {
    const FileDevices found = devicesForFile(folder.file(c.name), IxaUsbDefaults());
    EXPECT_TRUE(found.devices.empty()) << c.name;
    EXPECT_NE(found.error.find(c.says), std::string::npos) << c.name << ": " << found.error;
    EXPECT_NE(found.error.find(c.name), std::string::npos) << found.error;
  }
}

}  // namespace
}  // namespace ixa
