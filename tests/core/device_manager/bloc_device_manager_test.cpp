/*
 * Drives DeviceManagerBloc from outside: a test prepares the chooser's answer and perhaps some
 * files, posts an event, runs the loop until it is idle and compares the states, notices, log
 * lines and files that result. Loads turn a description, with or without an image, into a model;
 * saves go the other way, and a loaded file comes back as a buffer that the test hands to a second
 * load, as the screen does. The asset root and the log sink are process-wide, so the fixture sets
 * them before each test and puts them back afterwards.
 */
#include "device_manager/bloc_device_manager.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <numeric>
#include <thread>

#include "core/device_manager/device_manager_test_support.h"
#include "services/scripted_file_chooser.h"
#include "services/scripted_pdf_report_writer.h"
#include "services/std_file_store.h"
#include "utils/asset_root.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

using namespace device_manager_test;
using States = std::vector<std::string>;
using ::testing::HasSubstr;
using NoticeKind = DeviceManagerNotice::Kind;

// States are compared by their toString texts, which show the kind of state but not its contents;
// tests that need the model, the buffer or the reason fetch them from the state with as<>().
const std::string kIdle = "DeviceManagerStateIdle";
const std::string kLoading = "DeviceManagerStateLoading";
const std::string kLoaded = "DeviceManagerStateLoaded { DeviceManagerStateLoaded }";
const std::string kError = "DeviceManagerStateError { DeviceManagerStateError }";
const std::string kWrongDevice = "DeviceManagerStateWrongDevice { DeviceManagerStateWrongDevice }";
const std::string kPdfCreated = "DeviceManagerStatePdfCreated";
const std::string kConfigLoaded = "DeviceManagerStateConfigLoaded";

// Part of the formatted line the log helpers look for, so a message logged under another tag does
// not count as found.
constexpr std::string_view kTag = "bloc_device_manager";
// Handed to the bloc as its clock. Suggested file names therefore end in a known date, such as
// _20240131.ixa.
constexpr std::chrono::year_month_day kToday{std::chrono::year{2024}, std::chrono::January,
                                             std::chrono::day{31}};

// The number in the entry, not its name, decides which description file a load reads; the name is
// built to differ from the ones in the descriptions, so it would stand out if it were shown as the
// model's.
OrvDevice catalogueEntry(std::int64_t deviceId, OrvDeviceType type = OrvDeviceType::DSPNFC) {
  return OrvDevice{"catalogue " + std::to_string(deviceId), deviceId, type};
}

// LoadDevice finds the catalogue entry under "device". Passing empty arguments instead stands for
// a load with no catalogue entry, which then goes by the asked id.
RouteArgs argsFor(const OrvDevice& catalogue) {
  return {{"device", catalogue}, {"title", std::string("Home")}};
}

// Gives each test a fresh bloc on a real event loop, with scripted choosers, a real file store and
// a temporary folder. Everything the bloc emits is collected in lines, states and notices, which
// the tests then read.
class DeviceManagerBlocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    // The sink is process-wide and captures this, so it must be removed before the fixture goes
    // away. It stores the line first and calls the hook second, and both happen inside the log
    // call itself, which lets a test inspect the disk at the very moment a line is logged.
    setLogSink([this](LogLevel, const std::string& line) {
      lines.push_back(line);
      if (onLogLine) onLogLine(line);
    });
    makeBloc(IxaUsbDefaults());
  }
  void TearDown() override {
    // The bloc goes first, while the sink is still in place and the vectors its listeners write to
    // are still alive.
    bloc.reset();
    resetLogSink();
    setAssetRoot(IXA_TEST_ASSET_ROOT);  // a test may have pointed it at its own copy
  }

  void makeBloc(const CustomDefaults& flavor, std::shared_ptr<PdfReportWriter> writer = nullptr) {
    states.clear();
    notices.clear();
    bloc = std::make_unique<DeviceManagerBloc>(
        loop.poster(),
        DeviceManagerServices{chooser, chooser, std::make_shared<StdFileStore>(),
                              writer ? writer : pdfWriter, [] { return kToday; }, flavor});
    bloc->listen([this](const DeviceManagerState& state) { states.push_back(state); });
    bloc->listenNotices([this](const DeviceManagerNotice& notice) { notices.push_back(notice); });
  }

  // Posts the event and runs the loop until everything settled; the text forms of the states
  // the event brought.
  States run(DeviceManagerEvent event) {
    // Remembering the count first limits the result to what this event brought. The bloc keeps its
    // last state between calls, and a repeated Idle is not emitted: after a load the next event
    // shows Idle again, but after a cancelled save it shows nothing new.
    const std::size_t before = states.size();
    bloc->add(std::move(event));
    loop.runUntilIdle();
    States texts;
    for (std::size_t i = before; i < states.size(); ++i) texts.push_back(states[i].toString());
    return texts;
  }

  std::shared_ptr<OrvDeviceDsp> lastLoaded() const {
    // Null unless the very last state is Loaded. The pointer is the model held by that state, not
    // a copy, so a test that changes it changes what the screen would show.
    const auto* loaded = states.empty() ? nullptr : states.back().as<DeviceManagerStateLoaded>();
    return loaded ? loaded->device : nullptr;
  }

  bool logged(LogLevel level, std::string_view message) const {
    // Compares whole lines, with level, colour codes and tag, so a message that merely contains
    // the text is no match.
    return std::find(lines.begin(), lines.end(), formatLogLine(level, message, kTag)) !=
           lines.end();
  }
  // Position of the line in the log, or npos.
  std::size_t logIndex(LogLevel level, std::string_view message) const {
    const auto it = std::find(lines.begin(), lines.end(), formatLogLine(level, message, kTag));
    return it == lines.end() ? std::string::npos : static_cast<std::size_t>(it - lines.begin());
  }
  // A line at `level` whose message begins with `prefix`.
  bool loggedStartingWith(LogLevel level, std::string_view prefix) const {
    // formatLogLine closes the line with the four-byte colour reset. Cutting it off leaves the
    // opening codes and the prefix, which can then match a line whose message goes on, for
    // instance with the text of an exception.
    std::string start = formatLogLine(level, prefix, kTag);
    start.resize(start.size() - std::string_view("\x1B[0m").size());  // the closing reset
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
  bool anyLineContains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  // Members are destroyed in reverse order, so the loop outlives the chooser and the bloc that
  // post to it, and the vectors outlive the listeners that fill them.
  EventLoop loop;
  // Starts out answering nullopt, which is a cancelled dialog; tests call setAnswer before the
  // event that opens it.
  std::shared_ptr<ScriptedFileChooser> chooser =
      std::make_shared<ScriptedFileChooser>(std::nullopt, loop.poster());
  std::shared_ptr<PdfReportWriter> pdfWriter = std::make_shared<StandInPdfWriter>();
  TempFolder folder;
  std::vector<std::string> lines;
  // Empty unless a test sets it, which the sink checks before calling.
  std::function<void(const std::string&)> onLogLine;
  std::vector<DeviceManagerState> states;
  std::vector<DeviceManagerNotice> notices;
  std::unique_ptr<DeviceManagerBloc> bloc;
};

// ---------------------------------------------------------------------------------------------
// LoadDevice

TEST_F(DeviceManagerBlocTest, LoadDeviceTakesTheCatalogueNumberWhenItIsTenTimesTheAskedOne) {
  // The catalogue number names the file when it equals the asked id or is ten times it; otherwise
  // the asked id does. Asked for 44, entry 440 reads 440.json and gives DSP 44 V2, while entry 441
  // fits neither rule and falls back to 44.json. For 0 both rules hold at once, and the load fails
  // because there is no 0.json.
  const struct {
    const char* what;
    const CustomDefaults& flavor;
    std::int64_t deviceId;
    std::optional<OrvDevice> catalogue;
    std::string expectedName;  // empty: no description
  } cases[] = {
      {"V2 entry of a first-generation id", IxaUsbDefaults(), 44, catalogueEntry(440), "DSP 44 V2"},
      {"same id", IxaUsbDefaults(), 44, catalogueEntry(44), "DSP 44"},
      {"USB catalogue entry", IxaUsbDefaults(), 421, catalogueEntry(4210, OrvDeviceType::DSPUSB),
       "DSP 42 USB"},
      {"USB entry by its own id", IxaUsbDefaults(), 4410,
       catalogueEntry(4410, OrvDeviceType::DSPUSB), "DSP 44 USB DAB"},
      {"catalogue neither equal nor ten times", IxaUsbDefaults(), 44, catalogueEntry(441),
       "DSP 44"},
      {"no catalogue device", IxaUsbDefaults(), 44, std::nullopt, "DSP 44"},
      {"other flavour's folder", DummyDefaults(), 48, catalogueEntry(480), "DSP 48 DAB V2"},
      {"zero and zero: 0.json, which is not shipped", IxaUsbDefaults(), 0, catalogueEntry(0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new bloc per row makes the first state Idle each time and keeps descriptions read for an
    // earlier row, possibly from another flavour's folder, out of this one.
    makeBloc(c.flavor);
    lines.clear();
    const RouteArgs args = c.catalogue ? argsFor(*c.catalogue) : RouteArgs{};
    if (c.expectedName.empty()) {
      EXPECT_EQ(run(LoadDevice{c.deviceId, {}, args}), (States{kIdle, kLoading, kError}));
      EXPECT_TRUE(anyLineContains("<assets/configs/devs/ixa/0.json>"));
      continue;
    }
    ASSERT_EQ(run(LoadDevice{c.deviceId, {}, args}), (States{kIdle, kLoading, kLoaded}));
    EXPECT_EQ(lastLoaded()->name, c.expectedName);
  }
}

TEST_F(DeviceManagerBlocTest, LoadedStateCarriesTheDescriptionThePlansAndTheVersions) {
  ASSERT_EQ(run(LoadDevice{4210, {}, argsFor(catalogueEntry(4210, OrvDeviceType::DSPUSB))}),
            (States{kIdle, kLoading, kLoaded}));
  // Points into states, so it is good only until the next event adds to that vector.
  const auto* loaded = states.back().as<DeviceManagerStateLoaded>();
  ASSERT_NE(loaded, nullptr);
  // No buffer was given, so the model must equal the description as read from its file, with
  // nothing decoded over it.
  EXPECT_EQ(*loaded->device, description(4210, IxaUsbDefaults()));
  ASSERT_NE(loaded->channelPlans, nullptr);
  EXPECT_EQ(loaded->channelPlans->plans.size(), shippedPlans().plans.size());
  ASSERT_NE(loaded->cfgVersions, nullptr);
  EXPECT_EQ(loaded->cfgVersions->getVersionFromName("versione5").name, "versione5");
  EXPECT_TRUE(
      logged(LogLevel::Success,
             "DeviceManagerBloc <mapEventToState> event is \x1B[31mLoadDevice - 4210\x1B[0m"));
}

// The second load runs on the same bloc, which shows that a failure ends the event cleanly and
// does not hold up the queue.
TEST_F(DeviceManagerBlocTest, MissingDescriptionEndsInErrorAndTheNextEventIsHandled) {
  EXPECT_EQ(run(LoadDevice{999, {}, {}}), (States{kIdle, kLoading, kError}));
  EXPECT_EQ(states.back().as<DeviceManagerStateError>()->code, -1);
  EXPECT_EQ(run(LoadDevice{44, {}, {}}), (States{kIdle, kLoading, kLoaded}));
}

// The two kinds of description accept opposite sides of fwmin. Without the new library a release
// up to and including fwmin passes, so with 29 the release 30 is refused and the V2 entry is
// suggested. With it, the release must be at least fwmin, so with 30 the release 29 is refused; 0
// passes as the mark of a device that was never released.
TEST_F(DeviceManagerBlocTest, FirmwareIsCheckedAgainstTheNewLibrarySettingBothWays) {
  // 44.json: new library not supported, fwmin 29. 440.json: supported, fwmin 30.
  const std::string tryV2 = "Op NOT executed! \nTry device [V2] version";
  const std::string notV2 = "Op NOT executed! \nDevice NOT [V2] version";
  const struct {
    const char* what;
    std::int64_t catalogueId;
    std::int64_t fw;
    std::optional<std::string> wrongDeviceText;  // nothing: accepted
  } cases[] = {
      {"not supported, fw equal to fwmin", 44, 29, std::nullopt},
      {"not supported, fw below fwmin", 44, 12, std::nullopt},
      {"not supported, fw one above fwmin", 44, 30, tryV2},
      {"supported, fw 0 (never released)", 440, 0, std::nullopt},
      {"supported, fw equal to fwmin", 440, 30, std::nullopt},
      {"supported, fw well above fwmin", 440, 200, std::nullopt},
      {"supported, fw one below fwmin", 440, 29, notV2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    OrvDeviceDsp device = description(c.catalogueId, IxaUsbDefaults());
    // The releases are put into the model before encoding, so the check reads them from the image
    // and not from the description.
    device.info.hw = 20;
    device.info.fw = c.fw;
    const auto buffer = withNfcHeader(imageOf(device));
    // The asked id stays 44 in every row; the catalogue entry, 44 or 440, is what selects the
    // description and with it the rule applied.
    const States seen = run(LoadDevice{44, buffer, argsFor(catalogueEntry(c.catalogueId))});
    const Newlib lib = device.newLib;
    if (c.wrongDeviceText) {
      ASSERT_EQ(seen, (States{kIdle, kLoading, kWrongDevice}));
      const auto* wrong = states.back().as<DeviceManagerStateWrongDevice>();
      EXPECT_EQ(wrong->fw, c.fw);
      EXPECT_EQ(wrong->fwmin, lib.fwmin);
      EXPECT_EQ(wrong->message, *c.wrongDeviceText);
    } else {
      ASSERT_EQ(seen, (States{kIdle, kLoading, kLoaded}));
      EXPECT_EQ(lastLoaded()->info.fw, c.fw);
      EXPECT_EQ(lastLoaded()->info.hw, 20);
      EXPECT_EQ(lastLoaded()->name, device.name);
    }
    const std::string newLibLine =
        "NewLib: fw_min=" + std::to_string(lib.fwmin) + " fw_read_device=" + std::to_string(c.fw);
    // Compares two booleans: the line must be there when the description supports the new library
    // and must be absent when it does not.
    EXPECT_EQ(logged(LogLevel::NewLib, newLibLine), lib.support);
  }
}

// The first 16 bytes are the header, so the boundary lies between 16 and 17 bytes. Up to 16 there
// is no image and the description's own values are shown; from 17 on there is one, it gets
// decoded, and an incomplete one ends in an error instead of a half-filled model.
TEST_F(DeviceManagerBlocTest, BufferWithoutAWholeImageShowsDefaultsOrEndsInError) {
  const OrvDeviceDsp defaults = description(4210, IxaUsbDefaults());
  const auto image = imageOf(defaults);
  const std::vector<std::uint8_t> header(16, 0x5A);
  const struct {
    const char* what;
    std::vector<std::uint8_t> buffer;
    bool decoded;  // false: the description's values are shown
    bool error;
  } cases[] = {
      {"empty buffer", {}, false, false},
      {"16 bytes: a header and no image", header, false, false},
      {"17 bytes: an image of one byte", withNfcHeader({0x79}), true, true},
      {"half an image",
       withNfcHeader({image.begin(), image.begin() + static_cast<long>(image.size() / 2)}), true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    const States seen =
        run(LoadDevice{4210, c.buffer, argsFor(catalogueEntry(4210, OrvDeviceType::DSPUSB))});
    if (c.error) {
      EXPECT_EQ(seen, (States{kIdle, kLoading, kError}));
      EXPECT_TRUE(
          loggedStartingWith(LogLevel::Error, "DeviceManagerBloc: LoadDevice - 4210 failed: "));
    } else {
      ASSERT_EQ(seen, (States{kIdle, kLoading, kLoaded}));
      EXPECT_EQ(*lastLoaded(), defaults);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// LoadDeviceUSB

TEST_F(DeviceManagerBlocTest, UsbImageIsDecodedWithoutHeaderAndWithoutTheFirmwareCheck) {
  OrvDeviceDsp device = description(4410, IxaUsbDefaults());  // new library, fwmin 30
  device.info.hw = 21;
  device.info.fw = 12;  // would be refused on the NFC path
  device.info.serial = 777;
  device.info.psw_usr = 0xBEEF;
  device.info.psw_gbl = 0x1234;
  // The image goes in as encoded, with its first byte at offset 0. Prefixing 16 bytes as on the
  // NFC path would shift every field.
  ASSERT_EQ(run(LoadDeviceUSB{4410, imageOf(device)}), (States{kIdle, kLoading, kLoaded}));
  const Info& info = lastLoaded()->info;
  EXPECT_EQ(info.hw, 21);
  EXPECT_EQ(info.fw, 12);
  EXPECT_EQ(info.serial, 777);
  EXPECT_EQ(info.psw_usr, 0xBEEF);
  EXPECT_EQ(info.psw_gbl, 0x1234);
  // The passwords must arrive in the model but not in the log; the search is for their decimal
  // form, 48879 and 4660.
  EXPECT_FALSE(anyLineContains(std::to_string(0xBEEF)));
  EXPECT_FALSE(anyLineContains(std::to_string(0x1234)));
}

// Unlike LoadDevice, an empty image is an error here and does not fall back to the description's
// values. The id is also taken as it stands: 421 looks for a description of that number and does
// not try 4210, although the image given is a good one.
TEST_F(DeviceManagerBlocTest, UsbLoadWithoutAUsableImageOrDescriptionEndsInError) {
  const auto image = imageOf(description(4210, IxaUsbDefaults()));
  const struct {
    const char* what;
    std::int64_t deviceId;
    std::vector<std::uint8_t> image;
    std::string loggedError;
  } cases[] = {
      {"empty image", 4210, {}, "DeviceManagerBloc: no configuration image read over USB"},
      {"short image",
       4210,
       {image.begin(), image.begin() + 10},
       "DeviceManagerBloc: LoadDeviceUSB - 4210 failed: "},
      {"one packet only",
       4210,
       {image.begin(), image.begin() + 64},
       "DeviceManagerBloc: LoadDeviceUSB - 4210 failed: "},
      {"no ten-times rule on this path", 421, image, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    EXPECT_EQ(run(LoadDeviceUSB{c.deviceId, c.image}), (States{kIdle, kLoading, kError}));
    // An empty expectation means that the row checks the states alone.
    if (!c.loggedError.empty()) {
      EXPECT_TRUE(loggedStartingWith(LogLevel::Error, c.loggedError));
    }
  }
  // The same image loads under its proper id, so the failure of the last row came from the id and
  // not from the bytes.
  EXPECT_EQ(run(LoadDeviceUSB{4210, image}), (States{kIdle, kLoading, kLoaded}));
}

TEST_F(DeviceManagerBlocTest, PlanValueBeyondThePlanListDecodesWithTheFirstPlan) {
  // A copy of the shipped data whose 4210 description selects the plan just past the list.
  TempFolder root;
  // The shipped files are left untouched: the configs are copied to a temporary root, changed
  // there, and the asset root is pointed at the copy. TearDown points it back.
  std::filesystem::create_directories(root.path() / "assets");
  std::filesystem::copy(std::filesystem::path(IXA_TEST_ASSET_ROOT) / "assets" / "configs",
                        root.path() / "assets" / "configs",
                        std::filesystem::copy_options::recursive);
  const auto descriptionFile = root.path() / "assets/configs/devs/ixa/4210.json";
  Json json = Json::parse(std::ifstream(descriptionFile));
  // Valid plan numbers run from 0 to the count minus one, so the count itself is the first number
  // past the list.
  const auto planCount = static_cast<std::int64_t>(shippedPlans().plans.size());
  json["extras"]["plans"]["value"] = planCount;
  // The stream is a temporary that is closed at the end of this statement, so the file is complete
  // before anything reads it.
  std::ofstream(descriptionFile) << json.dump();
  setAssetRoot(root.path());

  // Read after the root was switched, so this is the changed description; the next line makes sure
  // of it.
  OrvDeviceDsp device = description(4210, IxaUsbDefaults());
  ASSERT_EQ(device.extras.plans.value, planCount);
  // A slot high in the UHF band: its frequency is a different channel, or none, in the other plans.
  device.slots.at(0).enable = true;
  device.slots.at(0).inIndex = 50;
  device.slots.at(0).outIndex = 50;
  const cfg_version& version = versionOf(device);
  const auto image = device.encodeImage(version, shippedPlans().plans.front());
  // A list of that plan alone: the image's plan number is beyond it, so the list's first is used.
  const auto decodedWith = [&](const Plan& plan) {
    // Decoding writes into the model, so each call starts from a fresh description and no result
    // carries over from the plan before.
    OrvDeviceDsp model = description(4210, IxaUsbDefaults());
    auto only = std::make_shared<Channel_Plans>();
    only->plans.push_back(plan);
    model.fromBufferToDevice(std::span<const std::uint8_t>(image), version, only);
    return model;
  };
  const OrvDeviceDsp expected = decodedWith(shippedPlans().plans.front());
  ASSERT_EQ(expected.slots.at(0).inIndex, 50);
  // Proves that the probe can tell the plans apart: index 50 comes back as 50 with the first plan
  // and as something else with each of the others. Without this, the final comparison could pass
  // whichever plan the bloc had used.
  for (std::size_t n = 1; n < shippedPlans().plans.size(); ++n) {
    ASSERT_NE(decodedWith(shippedPlans().plans[n]).slots.at(0).inIndex, 50) << "plan " << n;
  }

  ASSERT_EQ(run(LoadDeviceUSB{4210, image}), (States{kIdle, kLoading, kLoaded}));
  EXPECT_EQ(lastLoaded()->toJson(), expected.toJson());
}

// ---------------------------------------------------------------------------------------------
// MakeDeviceFileConfig

TEST_F(DeviceManagerBlocTest, SaveWritesTheImageWithReleasesZeroAndReportsItOnlyOnceOnDisk) {
  // shown is the object the bloc works on, and saving sets its releases to 0. The expected image
  // is therefore made from a separate copy with both releases cleared by hand.
  auto shown = std::make_shared<OrvDeviceDsp>(description(4210, IxaUsbDefaults()));
  shown->info.hw = 21;
  shown->info.fw = 41;
  shown->info.serial = 777;
  OrvDeviceDsp expectedModel = *shown;
  expectedModel.info.hw = 0;
  expectedModel.info.fw = 0;
  const auto expected = imageOf(expectedModel);
  // The layout's end is the offset of the last byte, hence the plus one for the size.
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(versionOf(*shown).end + 1));

  const std::string path = folder.file("DSP 42 USB_20240131.ixa");
  bool onDiskWhenSavedLogged = false;
  // The file is read back while the "Saved" line is being logged. Had the line come before the
  // write was finished, the comparison would fail here even though the file is complete by the end
  // of the test.
  onLogLine = [&](const std::string& line) {
    if (line == formatLogLine(LogLevel::Success, "Saved " + path, kTag)) {
      onDiskWhenSavedLogged = readBytes(path) == expected;
    }
  };
  chooser->setAnswer(path);
  EXPECT_EQ(run(MakeDeviceFileConfig{shown}), (States{kIdle}));

  ASSERT_EQ(chooser->requests().size(), 1u);
  EXPECT_EQ(chooser->requests()[0].kind, ScriptedFileChooser::Request::Kind::Save);
  EXPECT_EQ(chooser->requests()[0].title, "Please select an output file:");
  EXPECT_EQ(chooser->requests()[0].suggestedName, "DSP 42 USB_20240131.ixa");
  EXPECT_EQ(readBytes(path), expected);
  // The chosen name is the sole entry, so no temporary file stays behind after a save.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"DSP 42 USB_20240131.ixa"}));
  EXPECT_EQ(shown->info.hw, 0);  // the shown model keeps the zeros
  EXPECT_EQ(shown->info.fw, 0);
  EXPECT_TRUE(onDiskWhenSavedLogged);
  // The third member of a notice is the error text, which is empty on success.
  EXPECT_EQ(notices, (std::vector<DeviceManagerNotice>{{NoticeKind::ConfigSaved, path, {}}}));

  const std::size_t selected = logIndex(LogLevel::Success, "Selected " + path);
  const std::size_t trying = logIndex(LogLevel::Info, "Trying to write " + path + " to ");
  const std::size_t size = logIndex(LogLevel::Info, "data: " + std::to_string(expected.size()));
  const std::size_t names = logIndex(LogLevel::Info, "mypath= myfilename=" + path);
  const std::size_t result = logIndex(LogLevel::Success, "result=" + path);
  const std::size_t saved = logIndex(LogLevel::Success, "Saved " + path);
  ASSERT_NE(saved, std::string::npos);
  // logIndex returns npos, the largest value, for a line that was not logged. As saved is known to
  // be found, a missing earlier line breaks one of the strict comparisons, so the chain checks
  // presence as well as order.
  EXPECT_TRUE(selected < trying && trying < size && size < names && names < result &&
              result < saved);
}

TEST_F(DeviceManagerBlocTest, SaveReplacesAnExistingFileWhole) {
  const std::string path = folder.file("config.txt");
  // Longer than the image on purpose: if the new bytes were merely written over the old ones, a
  // tail of 0xEE would remain and the comparison would show it.
  writeBytes(path, std::vector<std::uint8_t>(4000, 0xEE));
  auto shown = std::make_shared<OrvDeviceDsp>(description(44, IxaUsbDefaults()));
  chooser->setAnswer(path);
  EXPECT_EQ(run(MakeDeviceFileConfig{shown}), (States{kIdle}));
  // Encoded after the save, when the model's releases are already 0, so it matches the file
  // without a separate copy.
  EXPECT_EQ(readBytes(path), imageOf(*shown));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"config.txt"}));
}

TEST_F(DeviceManagerBlocTest, SaveThatCannotWriteLeavesNothingAndTellsTheScreen) {
  // A folder bearing the target's name makes the path unwritable as a file. It must also still be
  // empty afterwards, with no partial file left in it.
  std::filesystem::create_directory(folder.path() / "a-folder");
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"folder does not exist", folder.file("missing/config.txt")},
      {"target is a folder", folder.file("a-folder")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    notices.clear();
    chooser->setAnswer(c.path);
    // The result of run is not compared, because the second row starts from Idle and brings no new
    // state; the last state is checked instead.
    run(MakeDeviceFileConfig{std::make_shared<OrvDeviceDsp>(description(4210, IxaUsbDefaults()))});
    EXPECT_EQ(states.back().toString(), kIdle);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, NoticeKind::ConfigNotSaved);
    EXPECT_EQ(notices[0].textKey(), "filenotsaved");
    EXPECT_EQ(notices[0].path, c.path);
    // The error has to name the path, so that the user can tell which save failed.
    EXPECT_NE(notices[0].error.find(c.path), std::string::npos) << notices[0].error;
    EXPECT_TRUE(logged(LogLevel::Error, "Nothing saved"));
    EXPECT_FALSE(logged(LogLevel::Success, "Saved " + c.path));
    EXPECT_FALSE(logged(LogLevel::Success, "result=" + c.path));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"a-folder"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "a-folder"));
  }
}

TEST_F(DeviceManagerBlocTest, CancelledSaveWritesNothingAndSuggestsTheSameNameAgain) {
  auto shown = std::make_shared<OrvDeviceDsp>(description(44, IxaUsbDefaults()));
  // The slash could not stand in a file name, so it is dropped from the suggestion: DSP A/B
  // becomes DSP AB, followed by the date. The model's own name is not what changes, since the
  // second request gives the same result.
  shown->name = "DSP A/B";
  shown->info.fw = 33;
  chooser->setAnswer(std::nullopt);
  EXPECT_EQ(run(MakeDeviceFileConfig{shown}), (States{kIdle}));
  EXPECT_EQ(run(MakeDeviceFileConfig{shown}), States{});  // Idle again: not emitted twice
  ASSERT_EQ(chooser->requests().size(), 2u);
  EXPECT_EQ(chooser->requests()[0].suggestedName, "DSP AB_20240131.ixa");
  EXPECT_EQ(chooser->requests()[1].suggestedName, "DSP AB_20240131.ixa");
  // The screen learns that the save ended without a file, and shows nothing for it.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].kind, NoticeKind::ConfigSaveCancelled);
  EXPECT_FALSE(notices[0].shown());
  EXPECT_TRUE(folder.entries().empty());
  EXPECT_FALSE(anyLineContains("Selected "));
  EXPECT_EQ(shown->info.fw, 0);  // cleared before the chooser opened
}

TEST_F(DeviceManagerBlocTest, ModelThatCannotBeEncodedIsNotSavedAndTheScreenIsTold) {
  auto shown = std::make_shared<OrvDeviceDsp>(description(4210, IxaUsbDefaults()));
  // With no outputs the model cannot be encoded. Encoding comes before the question, so the
  // chooser is not opened at all and the user is not asked for a name that could not be used.
  shown->outputs.clear();
  chooser->setAnswer(folder.file("config.txt"));
  EXPECT_EQ(run(MakeDeviceFileConfig{shown}), (States{kIdle}));
  EXPECT_TRUE(chooser->requests().empty());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, NoticeKind::ConfigNotSaved);
  EXPECT_TRUE(loggedStartingWith(LogLevel::Error,
                                 "DeviceManagerBloc: MakeDeviceFileConfig - DSP 42 USB failed: "));
  EXPECT_TRUE(folder.entries().empty());
}

// ---------------------------------------------------------------------------------------------
// LoadDeviceFileConfig

TEST_F(DeviceManagerBlocTest, LoadedFileComesBackBehindFillerBytesWithReleasesCleared) {
  OrvDeviceDsp device = description(4210, IxaUsbDefaults());
  device.info.hw = 21;
  device.info.fw = 41;
  const auto file = imageOf(device);
  const std::string path = folder.file("config.txt");
  // Written directly and not through a save, because a save would already have cleared the
  // releases and the clearing on load would go unseen.
  writeBytes(path, file);
  const cfg_version& version = versionOf(device);

  chooser->setAnswer(path);
  ASSERT_EQ(run(LoadDeviceFileConfig{device}), (States{kIdle, kConfigLoaded}));
  const auto& buffer = states.back().as<DeviceManagerStateConfigLoaded>()->buffer;
  ASSERT_EQ(buffer.size(), file.size() + 16);
  // The buffer has the shape of an NFC read: 16 filler bytes, here 1 to 16, and then the image.
  // Image offsets therefore move up by 16, and the two release bytes are found at relFW + 16 and
  // relHW + 16. They are cleared so that the later LoadDevice does not refuse the file over the
  // release of the device it came from; it accepts firmware 0.
  std::vector<std::uint8_t> expected(16);
  std::iota(expected.begin(), expected.end(), std::uint8_t{1});
  expected.insert(expected.end(), file.begin(), file.end());
  expected[static_cast<std::size_t>(version.relFW) + 16] = 0;
  expected[static_cast<std::size_t>(version.relHW) + 16] = 0;
  EXPECT_EQ(buffer, expected);
  ASSERT_EQ(file[static_cast<std::size_t>(version.relFW)], 41);  // so the clearing shows

  EXPECT_EQ(chooser->requests().at(0).kind, ScriptedFileChooser::Request::Kind::Open);
  EXPECT_TRUE(logged(LogLevel::Success, "You choose: [" + path + "]"));
  EXPECT_TRUE(logged(LogLevel::Info, "DeviceManagerBloc: CONFIG load from: " + path));
  ASSERT_EQ(notices.size(), 1u);  // the screen names the file loaded
  EXPECT_EQ(notices[0], (DeviceManagerNotice{NoticeKind::ConfigLoaded, path, {}}));
}

TEST_F(DeviceManagerBlocTest, FileShorterThanTheImageIsAbandonedAndTheScreenIsTold) {
  const OrvDeviceDsp device = description(4210, IxaUsbDefaults());
  const cfg_version& version = versionOf(device);
  // The smallest size at which both release offsets exist. Reaching it is not enough: the file
  // must hold the whole layout, so this size is refused just like one byte less.
  const auto needed = static_cast<std::size_t>(std::max(version.relFW, version.relHW) + 1);
  const auto image = imageOf(device);
  std::vector<std::uint8_t> longer = image;
  longer.resize(image.size() + 40, 0x33);  // still within the programmer's 640-byte buffer
  std::vector<std::uint8_t> oneShort = image;
  oneShort.pop_back();
  const struct {
    const char* what;
    std::vector<std::uint8_t> file;
    bool accepted;
  } cases[] = {
      {"empty file", {}, false},
      {"one byte short of the release fields", std::vector<std::uint8_t>(needed - 1, 7), false},
      {"just long enough for the release fields", std::vector<std::uint8_t>(needed, 7), false},
      {"the image without its last byte", oneShort, false},
      {"exactly the image", image, true},
      {"longer than the image", longer, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    notices.clear();
    const std::string path = folder.file("file.txt");
    writeBytes(path, c.file);
    chooser->setAnswer(path);
    run(LoadDevice{4210, {}, {}});  // leave Idle, so the next event's Idle shows
    const States seen = run(LoadDeviceFileConfig{device});
    if (c.accepted) {
      ASSERT_EQ(seen, (States{kIdle, kConfigLoaded}));
      // A longer file is passed on whole, with its surplus bytes; nothing is cut back to the
      // layout's size.
      EXPECT_EQ(states.back().as<DeviceManagerStateConfigLoaded>()->buffer.size(),
                c.file.size() + 16);
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].kind, NoticeKind::ConfigLoaded);
    } else {
      EXPECT_EQ(seen, (States{kIdle}));
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].kind, NoticeKind::ConfigWrongDataSize);
      EXPECT_EQ(notices[0].textKey(), "wrongdatasize");
      EXPECT_EQ(notices[0].path, path);
    }
  }
}

// A device's memory (or a file) may hold values the description does not allow: READ (USB or
// NFC) and LOAD show the image all the same, so that the installer sees it and can repair it,
// and a notice right after the model names the fields. An image within the limits says nothing.
TEST_F(DeviceManagerBlocTest, ImageWithValuesOutOfRangeIsShownWithANoticeNamingThem) {
  // Two fields are spoiled in an otherwise good image. Output 2 has index 1 in the model, and its
  // slope lies 4 bytes into a record at 77, which is the offset 81 named in the text. The text
  // lists the AGC speed first, at offset 11.
  const OrvDeviceDsp device = description(4410, IxaUsbDefaults());
  std::vector<std::uint8_t> wrong = imageOf(device);
  wrong[77 + 4] = 40;  // output 2's slope: the description allows 0..10
  wrong[11] = 37;      // the AGC speed: 20 or 29
  const std::string fields =
      "agcspeed (offset 11) holds 37, allowed 20 or 29; "
      "output[1].slope (offset 81) holds 40, allowed 0..10";
  const std::string path = folder.file("wrong.ixa");
  writeBytes(path, wrong);
  const RouteArgs args = argsFor(catalogueEntry(4410, OrvDeviceType::DSPUSB));
  std::size_t statesBeforeNotice = 0;
  // A second listener next to the fixture's, which goes on filling notices. It notes how many
  // states had arrived when the notice came, and the comparison further down shows that Loaded was
  // already among them.
  bloc->listenNotices([&](const DeviceManagerNotice&) { statesBeforeNotice = states.size(); });
  for (const bool inRange : {false, true}) {
    // The conditional gives a temporary vector, copied from wrong or freshly encoded, and the
    // reference keeps it alive for the whole pass, so the lambdas below may capture it by
    // reference.
    const std::vector<std::uint8_t>& image = inRange ? imageOf(device) : wrong;
    const struct {
      const char* what;
      std::function<States()> load;
    } reads[] = {
        {"USB read",
         [&] {
           return run(LoadDeviceUSB{4410, image});
         }},
        {"NFC read",
         [&] {
           return run(LoadDevice{4410, withNfcHeader(image), args});
         }},
        {"LOAD of a file",
         [&] {
           // LOAD takes two events: the file becomes a ConfigLoaded buffer, and the buffer is then
           // loaded like an NFC read. The notices are cleared in between because the first event
           // reports the loaded file, which is not what is counted here.
           writeBytes(path, image);
           chooser->setAnswer(path);
           EXPECT_EQ(run(LoadDeviceFileConfig{device}), (States{kIdle, kConfigLoaded}));
           notices.clear();
           return run(
               LoadDevice{4410, states.back().as<DeviceManagerStateConfigLoaded>()->buffer, args});
         }},
    };
    for (const auto& read : reads) {
      SCOPED_TRACE(std::string(read.what) + (inRange ? ", in range" : ", out of range"));
      notices.clear();
      ASSERT_EQ(read.load(), (States{kIdle, kLoading, kLoaded}));
      const auto* loaded = states.back().as<DeviceManagerStateLoaded>();
      EXPECT_EQ(loaded->device->outputs[1].slope.value, inRange ? 0 : 40);  // shown as it is
      if (inRange) {
        // Good values must leave no notice behind, so the same three routes are run with the
        // unspoiled image.
        EXPECT_TRUE(loaded->outOfRange.empty());
        EXPECT_TRUE(notices.empty());
        continue;
      }
      EXPECT_EQ(imageFieldProblemsText(loaded->outOfRange), fields);
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].kind, NoticeKind::ValuesOutOfRange);
      EXPECT_EQ(notices[0].error, fields);
      EXPECT_EQ(notices[0].textKey(), "values_out_of_range");
      EXPECT_EQ(notices[0].shownText(),
                "Values outside the device's limits (WRITE is refused until they are "
                "corrected):\n" +
                    fields);
      EXPECT_EQ(statesBeforeNotice, states.size());  // after the model, not before it
    }
  }
}

// A file of another model, or one that is no configuration image of this layout, would show
// garbage as valid settings that a WRITE then sends: LOAD refuses it and says why.
TEST_F(DeviceManagerBlocTest, FileOfAnotherModelOrWithoutEndMarkerIsRefusedNamingTheReason) {
  // Each row breaks one condition and expects the notice for that one. Flipping the lowest bit is
  // sure to change the model byte, and the end marker is the image's last byte. The image of model
  // 44 is too short for this layout, so it is reported for its size and not as another model.
  const OrvDeviceDsp shown = description(4210, IxaUsbDefaults());
  const cfg_version& version = versionOf(shown);
  // The model offset is optional in a layout, and it is dereferenced below.
  ASSERT_TRUE(version.model);
  std::vector<std::uint8_t> otherModel = imageOf(shown);
  otherModel[static_cast<std::size_t>(*version.model)] ^= 0x01;
  std::vector<std::uint8_t> noEnd = imageOf(shown);
  noEnd.back() = 0;
  const struct {
    const char* what;
    std::vector<std::uint8_t> file;
    NoticeKind kind;
    std::string reason;
  } cases[] = {
      {"model byte of another model", otherModel, NoticeKind::ConfigOtherModel, "another model"},
      {"end marker missing", noEnd, NoticeKind::ConfigNotConfiguration, "no end marker"},
      {"the image of model 44", imageOf(description(44, IxaUsbDefaults())),
       NoticeKind::ConfigWrongDataSize, "bytes, the layout " + version.name + " needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    notices.clear();
    const std::string path = folder.file("foreign.txt");
    writeBytes(path, c.file);
    chooser->setAnswer(path);
    run(LoadDevice{4210, {}, {}});  // leave Idle, so the next event's Idle shows
    EXPECT_EQ(run(LoadDeviceFileConfig{shown}), (States{kIdle}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, c.kind);
    EXPECT_EQ(notices[0].path, path);
    EXPECT_NE(notices[0].error.find(c.reason), std::string::npos) << notices[0].error;
  }
}

// LOAD (and --load, which answers LOAD's chooser) reads through the checked reader: a named pipe
// is refused before it is opened, so the window never waits on it, and a file longer than the
// programmer's buffer is no configuration image.
TEST_F(DeviceManagerBlocTest, PipeOrOversizedFileIsRefusedWithoutBlocking) {
  const OrvDeviceDsp shown = description(4210, IxaUsbDefaults());
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::uint8_t> oversized = imageOf(shown);
  // One byte more than the 640 the programmer's buffer holds. Its first bytes are a good image, so
  // the length alone is the reason for the refusal.
  oversized.resize(641, 0x79);
  const std::string longFile = folder.file("long.txt");
  writeBytes(longFile, oversized);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {fifo, "Cannot read " + fifo + ": not a regular file"},
      {longFile, "Cannot read " + longFile + ": not a configuration file: 641 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    notices.clear();
    // Should the open block after all, a writer comes by and ends it (the test then fails).
    std::promise<void> finished;
    // Opening a pipe for reading blocks until a writer appears. If the load has not finished after
    // 5 seconds, opening the writing end releases it, and closing that end gives it an end of
    // file. O_NONBLOCK keeps this thread from blocking in turn when there is no reader.
    std::thread rescue([&fifo, done = finished.get_future()] {
      if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
      }
    });
    chooser->setAnswer(c.path);
    run(LoadDevice{4210, {}, {}});
    const States seen = run(LoadDeviceFileConfig{shown});
    // Must come before join: it wakes the thread at once, which would otherwise sit out its 5
    // seconds.
    finished.set_value();
    rescue.join();
    EXPECT_EQ(seen, (States{kIdle}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, NoticeKind::ConfigNotLoaded);
    EXPECT_EQ(notices[0].error, c.error);
  }
}

// SAVE encodes with the plan the model selects; LOAD decodes with the plan the file names. A
// model on any plan comes back with the same slots, whatever plan the description starts on.
TEST_F(DeviceManagerBlocTest, SaveThenLoadKeepsTheSlotsOnEveryPlanForEveryShippedModel) {
  const auto& plans = shippedPlans().plans;
  const struct {
    const CustomDefaults& flavor;
    std::int64_t description;
  } cases[] = {
      {IxaUsbDefaults(), 4210}, {IxaUsbDefaults(), 2410}, {IxaUsbDefaults(), 4410},
      {IxaUsbDefaults(), 44},   {IxaUsbDefaults(), 440},  {DummyDefaults(), 32},
      {DummyDefaults(), 48},    {DummyDefaults(), 480},
  };
  for (const auto& c : cases) {
    makeBloc(c.flavor);
    for (std::size_t p = 0; p < plans.size(); ++p) {
      SCOPED_TRACE("description " + std::to_string(c.description) + " on plan " +
                   std::to_string(p));
      auto shown = std::make_shared<OrvDeviceDsp>(description(c.description, c.flavor));
      // A layout without a plan field cannot name a plan in the image, so there is nothing to
      // carry over for that model.
      if (!versionOf(*shown).chplan) continue;
      // The plan is changed in the model alone, so the shipped description still starts on its own
      // plan. That makes the file the source of the plan used on load.
      shown->extras.plans.value = static_cast<std::int64_t>(p);
      Slot& slot = shown->slots.at(0);
      slot.enable = true;
      slot.inIndex = 3;
      // One below this plan's own UHF upper bound, so the probe follows the plan and tests the
      // high end of its range.
      slot.outIndex = plans[p].uhf.upper - 1;
      // A copy, taken before the save and the two loads, to compare with what comes back.
      const Slot sent = slot;

      const std::string path = folder.file("plan.txt");
      chooser->setAnswer(path);
      run(MakeDeviceFileConfig{shown});
      ASSERT_EQ(notices.back().kind, NoticeKind::ConfigSaved);
      run(LoadDeviceFileConfig{*shown});
      const auto* config = states.back().as<DeviceManagerStateConfigLoaded>();
      ASSERT_NE(config, nullptr);
      // The entry carries the description's file number while the load asks by the model's
      // deviceId, so the same file is chosen as for the original model.
      const RouteArgs args = argsFor(OrvDevice{shown->name, c.description, shown->type});
      ASSERT_EQ(run(LoadDevice{shown->deviceId, config->buffer, args}),
                (States{kIdle, kLoading, kLoaded}));
      const Slot& back = lastLoaded()->slots.at(0);
      // Checked together with the indexes: a decode with the wrong plan could give other channels
      // even if the number itself was read correctly.
      EXPECT_EQ(lastLoaded()->extras.plans.value, static_cast<std::int64_t>(p));
      EXPECT_EQ(back.enable, sent.enable);
      EXPECT_EQ(back.inNum, sent.inNum);
      EXPECT_EQ(back.inIndex, sent.inIndex);
      EXPECT_EQ(back.outIndex, sent.outIndex);
    }
  }
}

TEST_F(DeviceManagerBlocTest, ModelWhoseLayoutIsUnknownIsNeitherSavedNorLoaded) {
  auto shown = std::make_shared<OrvDeviceDsp>(description(4210, IxaUsbDefaults()));
  // The layout is looked up by this name for saving and for loading, so an unknown one stops both
  // before any file is written or any buffer made.
  shown->cfgversion = "versione9";
  chooser->setAnswer(folder.file("config.txt"));
  EXPECT_EQ(run(MakeDeviceFileConfig{shown}), (States{kIdle}));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, NoticeKind::ConfigNotSaved);
  EXPECT_NE(notices[0].error.find("unknown layout \"versione9\""), std::string::npos)
      << notices[0].error;
  EXPECT_TRUE(folder.entries().empty());

  // The file itself is a good image for 4210, which leaves the unknown layout as the reason for
  // the refusal.
  writeBytes(folder.file("config.txt"), imageOf(description(4210, IxaUsbDefaults())));
  run(LoadDevice{4210, {}, {}});
  EXPECT_EQ(run(LoadDeviceFileConfig{*shown}), (States{kIdle}));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].kind, NoticeKind::ConfigNotLoaded);
}

TEST_F(DeviceManagerBlocTest, ShippedDataIsReadOnceEachAndAFailedReadIsTriedAgain) {
  // An empty folder as asset root makes each read of shipped data fail. It is used twice: first to
  // see that a failure is not remembered, later to see that what was read once needs no file any
  // more.
  TempFolder empty;
  setAssetRoot(empty.path());
  EXPECT_EQ(run(LoadDevice{4210, {}, {}}), (States{kIdle, kLoading, kError}));
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  ASSERT_EQ(run(LoadDevice{4210, {}, {}}), (States{kIdle, kLoading, kLoaded}));
  const std::shared_ptr<OrvDeviceDsp> first = lastLoaded();
  // A copy by value, made before the edit. If the bloc handed out its stored model, the serial 77
  // would turn up in the next load.
  const OrvDeviceDsp described = *first;
  first->info.serial = 77;  // the screen edits the model it was given

  // Read already: the plans, versions and the description are not read again, and each load
  // gets a model of its own, as described.
  setAssetRoot(empty.path());
  ASSERT_EQ(run(LoadDevice{4210, {}, {}}), (States{kIdle, kLoading, kLoaded}));
  EXPECT_NE(lastLoaded(), first);
  EXPECT_EQ(*lastLoaded(), described);
  // Another description is read when first asked for.
  EXPECT_EQ(run(LoadDevice{4410, {}, {}}), (States{kIdle, kLoading, kError}));
}

TEST_F(DeviceManagerBlocTest, BrokenDescriptionEndsInAnErrorNamingTheFileAndTheReason) {
  TempFolder root;
  std::filesystem::create_directories(root.path() / "assets");
  std::filesystem::copy(std::filesystem::path(IXA_TEST_ASSET_ROOT) / "assets" / "configs",
                        root.path() / "assets" / "configs",
                        std::filesystem::copy_options::recursive);
  const auto descriptionFile = root.path() / "assets/configs/devs/ixa/4210.json";
  Json json = Json::parse(std::ifstream(descriptionFile));
  // Text where a number belongs. The file is still valid JSON, so the error has to come from
  // reading the field, and it names the path down to it.
  json["outputs"][0]["slope"]["max"] = "high";
  std::ofstream(descriptionFile) << json.dump();
  setAssetRoot(root.path());

  ASSERT_EQ(run(LoadDevice{4210, {}, {}}), (States{kIdle, kLoading, kError}));
  const std::string& reason = states.back().as<DeviceManagerStateError>()->reason;
  EXPECT_NE(reason.find("assets/configs/devs/ixa/4210.json"), std::string::npos) << reason;
  EXPECT_NE(reason.find("outputs[0].slope.max"), std::string::npos) << reason;
}

// A record the layout has no place for would keep the description's values whatever the device
// holds, and never reach it: such a description is refused when it is loaded, by both loads.
TEST_F(DeviceManagerBlocTest, DescriptionWithMoreRecordsThanItsLayoutIsRefusedNamingTheCounts) {
  // Each case changes the parsed 4210 description so that one kind of record outnumbers what the
  // layout holds, and gives the words the error must contain for it.
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    const char* counts;
  };
  const std::vector<Case> cases{
      {"a third output",
       [](Json& d) {
         d["outputs"].push_back(d["outputs"][1]);
         d["outputs"][2]["id"] = 2;
         d["outputs"][2]["name"] = "OUT 3";
       },
       "output: the model has 3 outputs, the layout only 2 output records"},
      {"a slot more", [](Json& d) { d["slots"].push_back(d["slots"][0]); },
       "css: the model has 31 slots, the layout only 30 slot records"},
      {"a fifth input of the array",
       [](Json& d) {
         // The copy lands at index 5 as the sixth entry, yet the message counts 5 inputs: the
         // first entry is not part of the array that the layout's 4 input records describe.
         d["inputs"].push_back(d["inputs"][1]);
         d["inputs"][5]["id"] = 5;
         d["inputs"][5]["name"] = "UHF 4";
       },
       "inputs: the model has 5 inputs, the layout only 4 input records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    std::filesystem::create_directories(root.path() / "assets");
    std::filesystem::copy(std::filesystem::path(IXA_TEST_ASSET_ROOT) / "assets" / "configs",
                          root.path() / "assets" / "configs",
                          std::filesystem::copy_options::recursive);
    const auto descriptionFile = root.path() / "assets/configs/devs/ixa/4210.json";
    Json json = Json::parse(std::ifstream(descriptionFile));
    c.change(json);
    std::ofstream(descriptionFile) << json.dump();
    setAssetRoot(root.path());
    // A bloc keeps the descriptions it has read, so each case needs a new one, made for the root
    // just set up; the old one would answer from memory or from another case.
    makeBloc(IxaUsbDefaults());

    ASSERT_EQ(run(LoadDevice{4210, {}, {}}), (States{kIdle, kLoading, kError}));
    const std::string& reason = states.back().as<DeviceManagerStateError>()->reason;
    EXPECT_THAT(reason, HasSubstr("DSP 42 USB (4210) on the layout versione5"));
    EXPECT_THAT(reason, HasSubstr(c.counts));
    // The content of the image plays no part: the description is refused first, with the same
    // counts as above.
    ASSERT_EQ(run(LoadDeviceUSB{4210, std::vector<std::uint8_t>(577, 0)}),
              (States{kIdle, kLoading, kError}));
    // The reason is fetched anew, because the run in between added to states and may have moved
    // the one referred to above.
    EXPECT_THAT(states.back().as<DeviceManagerStateError>()->reason, HasSubstr(c.counts));
  }
}

TEST_F(DeviceManagerBlocTest, NamedFileLoadsWithoutTheChooserAndSaveAsOffersTheGivenFile) {
  const std::string path = folder.file("named.txt");  // a name from before *.ixa still loads
  writeBytes(path, imageOf(description(4210, IxaUsbDefaults())));
  const OrvDeviceDsp device = description(4210, IxaUsbDefaults());
  // With a path in the event no question is asked, which the empty request list confirms after
  // both loads. The checks on the file stay the same: an image of 4410 is still refused.
  EXPECT_EQ(run(LoadDeviceFileConfig{device, path}), (States{kIdle, kConfigLoaded}));
  EXPECT_EQ(notices, (std::vector<DeviceManagerNotice>{{NoticeKind::ConfigLoaded, path, {}}}));
  const std::string other = folder.file("other-model.ixa");
  writeBytes(other, imageOf(description(4410, IxaUsbDefaults())));
  EXPECT_EQ(run(LoadDeviceFileConfig{device, other}), (States{kIdle}));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].kind, NoticeKind::ConfigOtherModel);
  EXPECT_TRUE(chooser->requests().empty());

  chooser->setAnswer(std::nullopt);
  // For a save the path is only a suggestion. The chooser opens all the same and is offered the
  // full path in place of the name made from device and date.
  run(MakeDeviceFileConfig{std::make_shared<OrvDeviceDsp>(device), path});
  ASSERT_EQ(chooser->requests().size(), 1u);
  EXPECT_EQ(chooser->requests()[0].suggestedName, path);
}

TEST_F(DeviceManagerBlocTest, CancelledOrUnreadableFileLoadEmitsNothingMore) {
  const OrvDeviceDsp device = description(4210, IxaUsbDefaults());
  chooser->setAnswer(std::nullopt);
  EXPECT_EQ(run(LoadDeviceFileConfig{device}), (States{kIdle}));
  EXPECT_TRUE(logged(LogLevel::Success, "You choose: []"));
  // A cancelled load sends no notice, whereas a cancelled save reports ConfigSaveCancelled.
  EXPECT_TRUE(notices.empty());

  const std::string missing = folder.file("gone.txt");
  chooser->setAnswer(missing);
  // The bloc is still in Idle from the cancelled load, so this failure brings no state; the notice
  // is the sign of it.
  EXPECT_EQ(run(LoadDeviceFileConfig{device}), States{});
  EXPECT_EQ(states.back().toString(), kIdle);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, NoticeKind::ConfigNotLoaded);
  EXPECT_NE(notices[0].error.find(missing), std::string::npos);
}

TEST_F(DeviceManagerBlocTest, SavedFileLoadedBackGivesTheSameModelWithReleasesZero) {
  const struct {
    const CustomDefaults& flavor;
    std::int64_t description;  // file number, also the catalogue entry's number
  } cases[] = {
      {IxaUsbDefaults(), 4210}, {IxaUsbDefaults(), 2410}, {IxaUsbDefaults(), 4410},
      {IxaUsbDefaults(), 44},   {IxaUsbDefaults(), 440},  {DummyDefaults(), 32},
      {DummyDefaults(), 48},    {DummyDefaults(), 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("description " + std::to_string(c.description) + " in " + c.flavor.devicesFolder);
    makeBloc(c.flavor);
    lines.clear();
    OrvDeviceDsp read = description(c.description, c.flavor);
    read.info.hw = 21;
    read.info.fw = 41;
    read.info.serial = 4321;
    read.info.psw_usr = 0xBEEF;
    read.info.psw_gbl = 0xCAFE;
    // Both switches are turned to the opposite of the description's values, so a model that came
    // from the description and not from the file would be noticed.
    read.extras.monitor.value = !read.extras.monitor.value;
    read.extras.fastagc.value = !read.extras.fastagc.value;
    ASSERT_EQ(run(LoadDeviceUSB{c.description, imageOf(read)}), (States{kIdle, kLoading, kLoaded}));
    // The same object is saved below, which clears its releases. It can therefore be compared
    // directly with the reloaded model, whose releases are also 0.
    const std::shared_ptr<OrvDeviceDsp> shown = lastLoaded();

    const std::string path = folder.file("roundtrip.txt");
    chooser->setAnswer(path);
    EXPECT_EQ(run(MakeDeviceFileConfig{shown}), (States{kIdle}));
    ASSERT_EQ(notices.back().kind, NoticeKind::ConfigSaved);

    EXPECT_EQ(run(LoadDeviceFileConfig{*shown}), (States{kConfigLoaded}));  // Idle already shown
    // Copied, not referenced, because the next run adds to states.
    const auto buffer = states.back().as<DeviceManagerStateConfigLoaded>()->buffer;

    // What the screen does with the buffer.
    const RouteArgs args = argsFor(OrvDevice{shown->name, c.description, shown->type});
    ASSERT_EQ(run(LoadDevice{shown->deviceId, buffer, args}), (States{kIdle, kLoading, kLoaded}));
    const std::shared_ptr<OrvDeviceDsp> reloaded = lastLoaded();
    EXPECT_EQ(reloaded->info.hw, 0);
    EXPECT_EQ(reloaded->info.fw, 0);
    EXPECT_EQ(reloaded->info.serial, 4321);
    EXPECT_EQ(reloaded->toJson(), shown->toJson());
    EXPECT_EQ(*reloaded, *shown);
    // Covers the USB load, the save and both steps of the load, since lines was cleared at the
    // start of the row.
    EXPECT_FALSE(anyLineContains(std::to_string(0xBEEF)));
    EXPECT_FALSE(anyLineContains(std::to_string(0xCAFE)));
  }
}

// ---------------------------------------------------------------------------------------------
// MakeDevicePdfConfig

TEST_F(DeviceManagerBlocTest, PdfIsCreatedAtTheChosenPathNamingTheDevice) {
  auto writer = std::make_shared<ScriptedPdfReportWriter>();
  makeBloc(IxaUsbDefaults(), writer);
  const std::string path = folder.file("report.pdf");
  chooser->setAnswer(path);
  const OrvDevice device{"DSP 4/4", 44, OrvDeviceType::DSPNFC};
  EXPECT_EQ(run(MakeDevicePdfConfig{reportNamed(device.name)}), (States{kIdle, kPdfCreated}));
  // Leaving PdfCreated makes Idle appear again, so a second report on the same bloc brings the
  // same two states.
  EXPECT_EQ(run(MakeDevicePdfConfig{reportNamed(device.name)}), (States{kIdle, kPdfCreated}));

  ASSERT_EQ(chooser->requests().size(), 2u);
  EXPECT_EQ(chooser->requests()[0].title, "Please select an output file:");
  EXPECT_EQ(chooser->requests()[0].suggestedName, "DSP 44_20240131.pdf");
  ASSERT_EQ(writer->requests().size(), 2u);
  EXPECT_EQ(writer->requests()[0].path, path);
  // The slash is dropped from the suggested file name only; the writer gets the name as it is.
  // Success is told by the state alone, without the notice that a configuration save sends.
  EXPECT_EQ(writer->requests()[0].deviceName, "DSP 4/4");
  EXPECT_TRUE(logged(LogLevel::Success, "Selected " + path));
  EXPECT_TRUE(logged(LogLevel::Info, "Entering _createPDF function with path: " + path));
  EXPECT_TRUE(notices.empty());
}

TEST_F(DeviceManagerBlocTest, PdfThatIsNotWrittenIsNotReportedAsCreated) {
  const struct {
    const char* what;
    std::shared_ptr<PdfReportWriter> writer;
    std::string path;
    std::string error;  // empty: whatever the writer says, naming the path
  } cases[] = {
      {"writer fails",
       std::make_shared<ScriptedPdfReportWriter>(FileWriteResult::failure("disk full")),
       folder.file("report.pdf"), "disk full"},
      {"folder does not exist", std::make_shared<StandInPdfWriter>(),
       folder.file("missing/report.pdf"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    makeBloc(IxaUsbDefaults(), c.writer);
    lines.clear();
    chooser->setAnswer(c.path);
    EXPECT_EQ(run(MakeDevicePdfConfig{reportNamed("DSP 44")}), (States{kIdle}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, NoticeKind::PdfNotCreated);
    EXPECT_EQ(notices[0].path, c.path);
    const std::string error = c.error.empty() ? notices[0].error : c.error;
    EXPECT_EQ(notices[0].error, error);
    EXPECT_NE(error.find(c.error.empty() ? c.path : c.error), std::string::npos);
    EXPECT_TRUE(logged(LogLevel::Error, "ERROR on _createPDF function: " + error));
    EXPECT_TRUE(folder.entries().empty());
  }
}

TEST_F(DeviceManagerBlocTest, CancelledPdfWritesNothing) {
  auto writer = std::make_shared<ScriptedPdfReportWriter>();
  makeBloc(IxaUsbDefaults(), writer);
  chooser->setAnswer(std::nullopt);
  EXPECT_EQ(run(MakeDevicePdfConfig{reportNamed("DSP 44")}), (States{kIdle}));
  // The writer is not called at all, and unlike a cancelled configuration save this one sends no
  // notice.
  EXPECT_TRUE(writer->requests().empty());
  EXPECT_TRUE(notices.empty());
}

// ---------------------------------------------------------------------------------------------
// Sequencing and lifetime

TEST_F(DeviceManagerBlocTest, EventPostedWhileAChooserIsOpenWaitsForIt) {
  chooser->setAnswer(folder.file("report.pdf"));
  // Both events are queued before the loop runs. The load's Idle and Loading must come after
  // PdfCreated; if events overlapped, they would appear in the middle of the PDF's own states.
  bloc->add(MakeDevicePdfConfig{reportNamed("DSP 44")});
  bloc->add(LoadDevice{44, {}, {}});
  loop.runUntilIdle();
  States seen;
  for (const auto& s : states) seen.push_back(s.toString());
  EXPECT_EQ(seen, (States{kIdle, kPdfCreated, kIdle, kLoading, kLoaded}));
}

// A chooser that keeps the question open until the test answers.
struct HeldChooser final : SaveFileChooser, OpenFileChooser {
  void chooseSaveFile(const std::string&, const std::string&, ChosenPathFn done) override {
    pending = std::move(done);
  }
  void chooseOpenFile(const std::string&, ChosenPathFn done) override { pending = std::move(done); }
  // Holds one answer function, the latest; a second question would replace the first.
  ChosenPathFn pending;
};

TEST_F(DeviceManagerBlocTest, AnswerArrivingAfterTheObjectIsGoneIsIgnored) {
  auto held = std::make_shared<HeldChooser>();
  // Built here because makeBloc always passes the scripted chooser. Assigning it also destroys the
  // bloc from SetUp.
  bloc = std::make_unique<DeviceManagerBloc>(
      loop.poster(), DeviceManagerServices{held, held, std::make_shared<StdFileStore>(), pdfWriter,
                                           [] { return kToday; }, IxaUsbDefaults()});
  bloc->add(
      MakeDeviceFileConfig{std::make_shared<OrvDeviceDsp>(description(44, IxaUsbDefaults()))});
  loop.runUntilIdle();
  ASSERT_TRUE(held->pending);
  // The bloc is gone while the chooser still holds its callback. Calling that must not reach the
  // destroyed object, and the second run of the loop gives anything it may have posted the chance
  // to show.
  bloc.reset();
  held->pending(folder.file("late.txt"));
  loop.runUntilIdle();
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(DeviceManagerBlocTest, EveryServiceIsRequired) {
  auto files = std::make_shared<StdFileStore>();
  // The refusal comes from the constructor, before any event is posted, so a missing service shows
  // up at start and not on the first save.
  EXPECT_THROW(DeviceManagerBloc(loop.poster(),
                                 DeviceManagerServices{nullptr, chooser, files, pdfWriter, {}, {}}),
               std::invalid_argument);
  EXPECT_THROW(
      DeviceManagerBloc(loop.poster(),
                        DeviceManagerServices{chooser, chooser, nullptr, pdfWriter, {}, {}}),
      std::invalid_argument);
  EXPECT_THROW(DeviceManagerBloc(loop.poster(),
                                 DeviceManagerServices{chooser, chooser, files, nullptr, {}, {}}),
               std::invalid_argument);
}

}  // namespace
}  // namespace ixa
