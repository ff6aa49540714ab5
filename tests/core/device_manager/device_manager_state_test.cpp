/*
 * Checks the observable contract of three kinds of value: the device manager's states, the events
 * sent to it and the notices shown to the user. Each table-driven test pairs a value with the
 * exact string expected from it, so changing a text form means changing the table too. The
 * equality tests matter most, because states and events deliberately ignore some of what they
 * carry when compared. The tests share no state; models come from one small helper that builds a
 * new object per call.
 */
#include "device_manager/device_manager_state.h"

#include <gtest/gtest.h>

#include "device_manager/device_manager_event.h"
#include "device_manager/device_manager_notice.h"

namespace ixa {
namespace {

// Each call allocates a new object with the same id, so two calls with one name give equal content
// at different addresses, and models built with different names differ in the name alone.
std::shared_ptr<OrvDeviceDsp> modelNamed(const std::string& name) {
  auto model = std::make_shared<OrvDeviceDsp>();
  model->name = name;
  model->deviceId = 4210;
  return model;
}

// Payload values never reach the text: 29, 30 and "x" are absent from the expected string.
// ConfigLoaded prints its bare name although it holds bytes.
TEST(DeviceManagerState, TextFormsNameTheStateAndTheKindOfTheDataCarryingOnes) {
  const std::pair<DeviceManagerState, std::string> cases[] = {
      {DeviceManagerStateIdle{}, "DeviceManagerStateIdle"},
      {DeviceManagerStateLoading{}, "DeviceManagerStateLoading"},
      {DeviceManagerStateLoaded{}, "DeviceManagerStateLoaded { DeviceManagerStateLoaded }"},
      {DeviceManagerStateError{}, "DeviceManagerStateError { DeviceManagerStateError }"},
      {DeviceManagerStateWrongDevice{29, 30, "x"},
       "DeviceManagerStateWrongDevice { DeviceManagerStateWrongDevice }"},
      {DeviceManagerStatePdfCreated{}, "DeviceManagerStatePdfCreated"},
      {DeviceManagerStateConfigLoaded{{1, 2}}, "DeviceManagerStateConfigLoaded"},
  };
  for (const auto& [state, text] : cases) EXPECT_EQ(state.toString(), text);
  // A default-constructed state is Idle, and an error built without a code carries -1.
  EXPECT_TRUE(DeviceManagerState().is<DeviceManagerStateIdle>());
  EXPECT_EQ(DeviceManagerStateError{}.code, -1);
}

// Equality is coarse here, so comparing two states with == cannot reveal that a different model,
// config or error code has arrived.
TEST(DeviceManagerState, SameKindIsEqualWhateverItHoldsExceptWrongDeviceWhichComparesReleases) {
  EXPECT_EQ(DeviceManagerState(DeviceManagerStateLoaded{modelNamed("A"), nullptr, nullptr}),
            DeviceManagerState(DeviceManagerStateLoaded{modelNamed("B"), nullptr, nullptr}));
  EXPECT_EQ(DeviceManagerState(DeviceManagerStateConfigLoaded{{1, 2, 3}}),
            DeviceManagerState(DeviceManagerStateConfigLoaded{{9}}));
  EXPECT_EQ(DeviceManagerState(DeviceManagerStateError{-1}),
            DeviceManagerState(DeviceManagerStateError{7}));

  // The two numbers decide equality and the text does not. The unequal cases below keep the text
  // and change one number at a time, so dropping either number from the comparison fails a check.
  const DeviceManagerState wrong(DeviceManagerStateWrongDevice{29, 30, "one text"});
  EXPECT_EQ(wrong, DeviceManagerState(DeviceManagerStateWrongDevice{29, 30, "another text"}));
  EXPECT_NE(wrong, DeviceManagerState(DeviceManagerStateWrongDevice{29, 31, "one text"}));
  EXPECT_NE(wrong, DeviceManagerState(DeviceManagerStateWrongDevice{28, 30, "one text"}));

  EXPECT_NE(DeviceManagerState(DeviceManagerStateIdle{}),
            DeviceManagerState(DeviceManagerStateLoading{}));
  EXPECT_NE(DeviceManagerState(DeviceManagerStatePdfCreated{}),
            DeviceManagerState(DeviceManagerStateIdle{}));
}

// The two load requests that carry an id print that id; the other three print a device name,
// whether they hold a report, a handle or a model object.
TEST(DeviceManagerEvent, TextFormsNameTheEventAndItsDevice) {
  OrvDeviceDsp shown = *modelNamed("DSP 42 USB");
  const std::pair<DeviceManagerEvent, std::string> cases[] = {
      {LoadDevice{44, {}, {}}, "LoadDevice - 44"},
      {LoadDeviceUSB{4210, {1, 2, 3}}, "LoadDeviceUSB - 4210"},
      {MakeDevicePdfConfig{InstallationReport{.deviceName = "DSP 44"}},
       "MakeDevicePdfConfig - DSP 44"},
      {MakeDeviceFileConfig{modelNamed("DSP 42 USB")}, "MakeDeviceFileConfig - DSP 42 USB"},
      {LoadDeviceFileConfig{shown}, "LoadDeviceFileConfig - DSP 42 USB"},
  };
  for (const auto& [event, text] : cases) EXPECT_EQ(event.toString(), text);
}

TEST(DeviceManagerEvent, LoadDeviceIsEqualByDeviceIdOthersByValue) {
  EXPECT_EQ(DeviceManagerEvent(LoadDevice{44, {1, 2, 3}, {}}),
            DeviceManagerEvent(LoadDevice{44, {}, {}}));
  EXPECT_NE(DeviceManagerEvent(LoadDevice{44, {}, {}}),
            DeviceManagerEvent(LoadDevice{440, {}, {}}));
  // The kind of event counts before its content: both carry id 44, yet they differ.
  EXPECT_NE(DeviceManagerEvent(LoadDevice{44, {}, {}}), DeviceManagerEvent(LoadDeviceUSB{44, {}}));
  EXPECT_NE(DeviceManagerEvent(LoadDeviceUSB{44, {1}}), DeviceManagerEvent(LoadDeviceUSB{44, {2}}));
  // Two handles on equal models are the same request; different models are not.
  EXPECT_EQ(DeviceManagerEvent(MakeDeviceFileConfig{modelNamed("A")}),
            DeviceManagerEvent(MakeDeviceFileConfig{modelNamed("A")}));
  EXPECT_NE(DeviceManagerEvent(MakeDeviceFileConfig{modelNamed("A")}),
            DeviceManagerEvent(MakeDeviceFileConfig{modelNamed("B")}));
  // One side holds no model, so the comparison has to handle an absent model as well as compare
  // two present ones.
  EXPECT_NE(DeviceManagerEvent(MakeDeviceFileConfig{modelNamed("A")}),
            DeviceManagerEvent(MakeDeviceFileConfig{}));
}

TEST(DeviceManagerEvent, CatalogueDeviceIsReadFromTheDeviceArgumentOnly) {
  const OrvDevice catalogue{"DSP 44 V2", 440, OrvDeviceType::DSPNFC};
  EXPECT_EQ(catalogueDeviceOf({{"device", catalogue}, {"title", std::string("Home")}}), catalogue);
  // Only the base part is filled in, which shows that a full model is accepted under "device" and
  // yields its catalogue part.
  OrvDeviceDsp model;
  static_cast<OrvDevice&>(model) = catalogue;
  EXPECT_EQ(catalogueDeviceOf({{"device", model}}), catalogue);
  EXPECT_EQ(catalogueDeviceOf({}), std::nullopt);
  // Text that matches the id 440 is not converted into a device, and below, a real device under
  // another key is ignored.
  EXPECT_EQ(catalogueDeviceOf({{"device", std::string("440")}}), std::nullopt);
  EXPECT_EQ(catalogueDeviceOf({{"title", catalogue}}), std::nullopt);
}

TEST(DeviceManagerNotice, EachOutcomeNamesTheTextTheScreenShows) {
  using Kind = DeviceManagerNotice::Kind;
  // Two kinds share "filenotsaved", so a key cannot be mapped back to its kind.
  const std::pair<Kind, std::string_view> cases[] = {
      {Kind::ConfigSaved, "saved"},
      {Kind::ConfigNotSaved, "filenotsaved"},
      {Kind::PdfNotCreated, "filenotsaved"},
      {Kind::ConfigWrongDataSize, "wrongdatasize"},
      {Kind::ConfigNotLoaded, "filenotread"},
      {Kind::ConfigOtherModel, "fileothermodel"},
      {Kind::ConfigNotConfiguration, "filenotconfig"},
      {Kind::ConfigSaveCancelled, "canceledbyuser"},
      {Kind::ConfigLoaded, "loadedfile"},
  };
  for (const auto& [kind, key] : cases) {
    const DeviceManagerNotice notice{kind, "/tmp/x", {}};
    EXPECT_EQ(notice.textKey(), key);
    // Cancelling counts as failed too; only the saved and loaded outcomes do not.
    EXPECT_EQ(notice.failed(), kind != Kind::ConfigSaved && kind != Kind::ConfigLoaded);
  }
  // The toast names the file: where it was saved, which was loaded.
  EXPECT_EQ((DeviceManagerNotice{Kind::ConfigSaved, "/home/u/DSP_20240131.txt", {}}.shownText()),
            "SAVED\n/home/u/DSP_20240131.txt");
  // Loading shows just the last path component, while saving keeps the full path on a second line.
  EXPECT_EQ((DeviceManagerNotice{Kind::ConfigLoaded, "/home/u/DSP_20240131.txt", {}}.shownText()),
            "LOADED: DSP_20240131.txt");
  // Neither the path nor the detail "model byte" appears in this text.
  EXPECT_EQ((DeviceManagerNotice{Kind::ConfigOtherModel, "/x.txt", "model byte"}.shownText()),
            "The file belongs to another model");
}

}  // namespace
}  // namespace ixa
