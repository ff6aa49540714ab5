// dsptool's device commands against a simulated programmer record in the journal, and `dsptool
// journal` shows, filters and exports what they recorded; a journal that cannot be written never
// fails the command. The tool runs as a child process on the simulated bus.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"
#include "utils/json_helper.h"

namespace ixa::sim {
namespace {

namespace fs = std::filesystem;
constexpr std::uint16_t kPid = 4410;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> configuration(std::int64_t user, std::int64_t global, std::int64_t att) {
  const auto model = OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
  model->info.psw_usr = user;
  model->info.psw_gbl = global;
  model->info.serial = 1207;
  model->outputs.at(0).att.value = att;
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  return model->encodeImage(versions.getVersionFromName(model->cfgversion),
                            Channel_Plans::getFromJsonAsset().getPlan(0));
}

class DsptoolJournalSimTest : public testing::Test {
 protected:
  void SetUp() override {
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    dir = fs::temp_directory_path() /
          ("dsptool_journal_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("IXA_JOURNAL", (dir / "journal.sqlite").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }

  // `prefix` runs before the tool in a subshell of its own ("ulimit -f 16;"), whose outputs go
  // through pipes: a size limit holds for the tool's files, not for what it says.
  ToolRun dsptool(const std::string& arguments, const std::string& prefix = "") const {
    const auto out = dir / "stdout.txt";
    const auto err = dir / "stderr.txt";
    const auto status = dir / "status.txt";
    // ((limited tool; its status) stderr into one pipe, stdout on fd 3) fd 3 into another.
    const std::string command = "((" + prefix + "'" + std::string(IXA_DSPTOOL_PATH) + "' " +
                                arguments + "; echo $? >'" + status.string() +
                                "') 2>&1 1>&3 | cat >'" + err.string() + "') 3>&1 | cat >'" +
                                out.string() + "'";
    const int raw = std::system(command.c_str());
    const std::string code = slurp(status);
    return {WIFEXITED(raw) && !code.empty() ? std::stoi(code) : -1, slurp(out), slurp(err)};
  }
  std::string file(const char* name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "'" + (dir / name).string() + "'";
  }
  Json listed(const std::string& filters = "") const {
    const ToolRun run = dsptool("journal list --json" + filters);
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out.empty() ? "[]" : run.out);
  }

  fs::path dir;
};

TEST_F(DsptoolJournalSimTest, DeviceCommandsRecordAndTheJournalShowsFiltersAndExportsThem) {
  // Passwords no output may show: 31415 (user), 27182 (global), 16180 (the new one).
  const std::size_t filter = 104 + 3 * 16;  // css.inputFreq of record 3
  {
    SimulatedProgrammer programmer({.productId = kPid});
    programmer.setMemory(configuration(31415, 27182, 3));
    const std::string edited = file("edited.bin", configuration(31415, 27182, 7));
    for (const std::string& command :
         {"usb read 4410 -o " + file("read.bin", {}) + " --password 27182",
          "usb write 4410 " + edited + " --password 31415",
          "usb write 4410 " + edited + " --password 31415 --no-journal",
          std::string("usb passwd 4410 16180 --password 31415")}) {
      SCOPED_TRACE(command);
      const ToolRun run = dsptool(command);
      ASSERT_EQ(run.status, 0) << run.err;
    }
  }
  {
    SimulatedProgrammer programmer({.productId = kPid, .corruptOnWrite = filter});
    programmer.setMemory(configuration(0, 0, 3));
    EXPECT_EQ(dsptool("usb write 4410 " + file("plain.bin", configuration(0, 0, 9))).status, 1);
  }

  const Json all = listed();
  ASSERT_EQ(all.size(), 4u) << all.dump(2);
  std::vector<std::string> kinds;
  for (const Json& e : all) kinds.push_back(e.at("kind"));
  EXPECT_EQ(kinds, (std::vector<std::string>{"WRITE FAILED", "PASSWORD CHANGED", "WRITE", "READ"}));
  EXPECT_EQ(all[0].at("detail"),
            "the device reads back otherwise in css.inputFreq (record 3, offset 152)");
  for (const Json& e : all) {
    EXPECT_EQ(e.at("serial"), 1207);
    EXPECT_EQ(e.at("model"), 4410);
  }

  // Fields given later, then filtered by; the entry shown and exported.
  const std::string written = all[2].at("id");
  ASSERT_EQ(dsptool("journal set " + written.substr(0, 8) + " --site 'Via Roma 4' --customer Aurora")
                .status,
            0);
  const Json roma = listed(" --site roma --device 4410");
  ASSERT_EQ(roma.size(), 1u);
  EXPECT_EQ(roma[0].at("id"), written);
  EXPECT_EQ(listed(" --device 4210").size(), 0u);

  const ToolRun shown = dsptool("journal show " + written.substr(0, 8));
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("kind       WRITE\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("site       Via Roma 4\n"), std::string::npos) << shown.out;
  const ToolRun exported =
      dsptool("journal export " + written + " -o '" + (dir / "out.ixa").string() + "'");
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string bytes = slurp(dir / "out.ixa");
  ASSERT_EQ(bytes.size(), 577u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[2]), 0);  // no releases, as SAVE writes a file
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[22]) | static_cast<std::uint8_t>(bytes[23]) << 8, 31415);
  for (const ToolRun& run : {shown, exported, dsptool("journal list"), dsptool("journal list --json")}) {
    for (const char* secret : {"31415", "27182", "16180"}) {
      EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
      EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
    }
  }
}

// A journal it cannot write (no folder for it, a file size limit): the write is done and
// verified all the same, and the tool says so once.
TEST_F(DsptoolJournalSimTest, AJournalThatCannotBeWrittenNeverFailsTheWrite) {
  std::ofstream(dir / "not-a-folder") << "x";
  const struct {
    const char* name;
    std::string prefix;
  } cases[] = {
      {"no folder for the journal",
       "IXA_JOURNAL='" + (dir / "not-a-folder" / "journal.sqlite").string() + "' "},
      {"file size limit", "ulimit -f 16; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "journal.sqlite");
    SimulatedProgrammer programmer({.productId = kPid});
    programmer.setMemory(configuration(0, 0, 3));
    const std::vector<std::uint8_t> image = configuration(0, 0, 9);

    const ToolRun run = dsptool("usb write 4410 " + file("image.bin", image), c.prefix);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("VERIFIED\n"), std::string::npos) << run.out;
    const std::string said = "dsptool: The journal could not be written: ";
    const std::size_t first = run.err.find(said);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, first + 1), std::string::npos) << run.err;
    const std::vector<std::uint8_t> held = programmer.memory();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), held.begin()));
  }
}

}  // namespace
}  // namespace ixa::sim
