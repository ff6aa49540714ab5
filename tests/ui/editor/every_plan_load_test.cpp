// A configuration on every plan of every shipped model reads the same everywhere: the slot panels
// after the screen's LOAD, `dsptool show` and the channels `dsptool decode` gives all name the
// channels of the plan the configuration was written on.
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/shipped_models.h"
#include "editor/slot_texts.h"
#include "navigation/route_generator.h"
#include "ui/screens/device_editor/device_dsp_manager.h"
#include "ui/screens/device_editor/device_editor_body.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"
#include "utils/json_helper.h"

namespace ixa::ui::test {
namespace {

// Standard output of dsptool with `arguments` (standard error is dropped).
std::string dsptool(const std::string& arguments) {
  // The program path is quoted for the shell but the arguments are not, so callers quote file
  // names themselves. The result is empty both when the pipe can't be opened and when nothing is
  // printed.
  const std::string command =
      std::string("'") + IXA_DSPTOOL_PATH + "' " + arguments + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    ::pclose(pipe);
  }
  return out;
}

// What a slot panel shows: its channels and its frequencies.
struct SlotTexts {
  std::string channels;
  std::string frequencies;
  // Lets one EXPECT_EQ compare channels and frequencies together.
  bool operator==(const SlotTexts&) const = default;
};

// GoogleTest uses this to print both texts when a comparison fails.
std::ostream& operator<<(std::ostream& out, const SlotTexts& texts) {
  return out << '"' << texts.channels << "\" / \"" << texts.frequencies << '"';
}

// The slot blocks of `dsptool show`: "#N  INPUT  CHANNELS", then "  FREQUENCIES" when in use.
std::map<std::int64_t, SlotTexts> shownSlots(const std::string& text) {
  std::map<std::int64_t, SlotTexts> slots;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Collects the lines that end in a newline; text after the last newline is not taken.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // A slot block starts with '#' and has its columns two spaces apart. Other lines are skipped.
    if (line.empty() || line[0] != '#' || line.find("  ") == std::string::npos) continue;
    // stoll stops at the first character that is not a digit, so the columns behind the number do
    // no harm.
    const std::int64_t number = std::stoll(line.substr(1));
    const std::size_t input = line.find("  ");
    // Only double spaces separate columns, so an input name such as "UHF 1" stays whole. In "#3
    // UHF 1  X" the gaps are at 2 and 9, the channels text starts at 11, and the entry is stored
    // under id 2.
    const std::size_t channels = line.find("  ", input + 2);
    if (channels == std::string::npos) continue;
    SlotTexts texts{line.substr(channels + 2), {}};
    // rfind with position 0 tests for a prefix. The next line counts as frequencies only if the
    // line after it is indented too; with a single indented line the frequencies stay empty.
    if (i + 2 < lines.size() && lines[i + 2].rfind("  ", 0) == 0 &&
        lines[i + 1].rfind("  ", 0) == 0)
      texts.frequencies = lines[i + 1].substr(2);
    slots[number - 1] = texts;
  }
  return slots;
}

// Fixture for one app at a time: open() starts the device screen, then loadThroughTheScreen()
// loads a file into it and collects the panel texts by slot id.
class EveryPlanLoadTest : public testing::Test {
 protected:
  // Hands over only the name, id and type of the model, not its slots, so the configured channels
  // can reach the panels only through the loaded file.
  DeviceManagerScreen* open(const OrvDeviceDsp& model, const CustomDefaults& flavor) {
    AppContext context = services.context(flavor);
    context.makeDeviceBody = deviceEditorBody();
    app = makeApp(std::move(context));
    app->start(std::string(kRouteDeviceManager),
               {{kArgDevice, OrvDevice{model.name, model.deviceId, model.type}},
                {kArgCustomValues, flavor}});
    screen = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
    EXPECT_TRUE(processUntil([this] { return frame() != nullptr; }));
    return screen;
  }

  DeviceDspManager* frame() const {
    return screen == nullptr ? nullptr : qobject_cast<DeviceDspManager*>(screen->body());
  }

  // LOAD of `path` through the screen's button; the slot panels' texts afterwards.
  std::map<std::int64_t, SlotTexts> loadThroughTheScreen(const std::string& path) {
    // LOAD replaces the shown model, so a changed pointer tells that it has finished. The old one
    // must be noted before the click.
    const auto before = screen->shownModel();
    // The chooser needs its answer before the click, because the click is what asks for a file.
    services.chooser->setAnswer(path);
    QTest::mouseClick(screen->findChild<QToolButton*>("bottom_LOAD"), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] { return screen->shownModel() != before && frame() != nullptr; }));
    std::map<std::int64_t, SlotTexts> slots;
    // With no frame the map stays empty, and the caller's check for each slot id then fails.
    if (frame() == nullptr) return slots;
    for (auto* panel : frame()->findChildren<SlotDspWidget*>())
      slots[panel->slotId()] = {panel->shown().title, panel->shown().frequencies};
    return slots;
  }

  TestServices services;
  std::unique_ptr<App> app;
  DeviceManagerScreen* screen = nullptr;
};

// For each model and plan this writes a configuration file, reads it back by decode, show and the
// screen, and compares the texts slot by slot. The expected texts are built from the decoded
// values with the editor's own text functions.
TEST_F(EveryPlanLoadTest, ScreenLoadShowAndDecodeNameTheSameChannelsOnEveryPlan) {
  const codec_test::ShippedData& data = codec_test::shippedData();
  QTemporaryDir folder;
  const std::string file = folder.filePath("configuration.txt").toStdString();
  for (const codec_test::ShippedModel& shipped : data.models) {
    // The label's prefix picks the flavour, which must be the same for the screen and for dsptool.
    const bool usb = shipped.label.rfind("ixa/", 0) == 0;
    const CustomDefaults& flavor = usb ? IxaUsbDefaults() : DummyDefaults();
    const std::string flavourOption = usb ? " --flavour ixausb" : " --flavour dummy";
    const cfg_version& version = data.versions.getVersionFromName(shipped.device.cfgversion);
    // Takes the first supported input that is not of type BAND; the loop ends as soon as one is
    // found. Models without such an input or without slots are skipped.
    std::optional<std::int64_t> input;
    for (std::size_t i = 0; i < shipped.device.inputs.size() && !input; ++i) {
      const Input& in = shipped.device.inputs[i];
      if (in.support && in.type != InputType::BAND) input = static_cast<std::int64_t>(i);
    }
    if (!input || shipped.device.slots.empty()) continue;
    for (std::size_t p = 0; p < data.plans->plans.size(); ++p) {
      SCOPED_TRACE(shipped.label + " plan " + std::to_string(p));
      const Plan& plan = data.plans->plans[p];
      // Up to three slots (none the DAB function holds) on UHF channels, whose numbers differ
      // from plan to plan.
      OrvDeviceDsp model = shipped.device;
      // The plan number is stored in the configuration itself, so that readers can find the plan
      // again. It has to match the plan handed to encodeImage().
      model.extras.plans.value = static_cast<std::int64_t>(p);
      std::vector<std::int64_t> used;
      for (Slot& slot : model.slots) {
        const auto& dab = model.newLib.slotdab;
        if (used.size() == 3 || std::find(dab.begin(), dab.end(), slot.id) != dab.end()) continue;
        slot.enable = true;
        slot.inNum = *input;
        // The slots sit four channels apart. If uhf.lower were 21, they would get 22, 26 and 30.
        slot.inIndex = slot.outIndex =
            plan.uhf.lower + 1 + 4 * static_cast<std::int64_t>(used.size());
        slot.bandIndex = 0;
        used.push_back(slot.id);
      }
      // Without a used slot the comparison loop would run zero times and the test would pass
      // without checking anything.
      ASSERT_FALSE(used.empty());
      const std::vector<std::uint8_t> image = model.encodeImage(version, plan);
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before dsptool opens it. Binary mode keeps the bytes unchanged.
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(image.data()),
                 static_cast<std::streamsize>(image.size()));

      // What decode gives, in the texts of the plan it names.
      const std::string decodedText =
          dsptool("decode " + std::to_string(model.deviceId) + " '" + file + "'" + flavourOption);
      ASSERT_FALSE(decodedText.empty());
      const Json decoded = Json::parse(decodedText);
      // Looked up by the number decode reports, not by p, so the expected texts follow the plan
      // that was read back.
      const Plan& decodedPlan =
          data.plans->getPlan(decoded["extras"]["plans"]["value"].get<std::int64_t>());
      const auto table = decodedPlan.buildLookUpTable();
      const auto shown = shownSlots(
          dsptool("show " + std::to_string(model.deviceId) + " '" + file + "'" + flavourOption));
      open(model, flavor);
      const auto loaded = loadThroughTheScreen(file);
      for (const std::int64_t id : used) {
        SCOPED_TRACE("slot #" + std::to_string(id + 1));
        // A copy of the written slot whose three channel fields are replaced by the decoded ones;
        // the remaining fields, such as the input, stay as written.
        Slot slot = model.slots[static_cast<std::size_t>(id)];
        const Json& back = decoded["slots"][static_cast<std::size_t>(id)];
        slot.inIndex = back["inIndex"].get<std::int64_t>();
        slot.outIndex = back["outIndex"].get<std::int64_t>();
        slot.bandIndex = back["bandIndex"].get<std::int64_t>();
        const SlotTexts expected{slotChannelsLine(slot, table),
                                 slotFrequenciesLine(slot, decodedPlan, table)};
        // The channels the configuration was written on.
        EXPECT_EQ(slot.inIndex, model.slots[static_cast<std::size_t>(id)].inIndex);
        // Stops here when the slot is absent, as at() would throw for a missing id.
        ASSERT_TRUE(shown.count(id));
        EXPECT_EQ(shown.at(id), expected);
        ASSERT_TRUE(loaded.count(id));
        EXPECT_EQ(loaded.at(id), expected);
      }
      // The old app goes before the next open() builds another; plain assignment would create the
      // new one first. The screen pointer is then cleared so that frame() can't follow it into a
      // destroyed app.
      app.reset();
      screen = nullptr;
    }
  }
}

}  // namespace
}  // namespace ixa::ui::test
