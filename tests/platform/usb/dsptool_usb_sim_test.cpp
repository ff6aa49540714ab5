// dsptool usb against a simulated programmer: the tool runs as a child process on the same
// simulated bus (it inherits the testbed and the preload library).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "platform/usb_sim/simulated_programmer.h"
#include "platform/usb_sim/simulated_usb_bus.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"

namespace ixa::sim {
namespace {

// A shipped USB model, whose description gives the layout (577-byte image, user password at
// offsets 22 and 23).
constexpr std::uint16_t kPid = 4410;

// A status of -1 stands for a tool that did not exit normally, so a test that expects 0 or 1 fails
// on it.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The stream iterators copy the bytes unchanged, zeros and line breaks included, so it serves for
// binary images as well as for text. A file that cannot be opened yields an empty string, not an
// error.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives a test a folder of its own and a way to run the tool in it. A test keeps its
// SimulatedProgrammer alive around the dsptool() call and then looks at both sides: what the tool
// printed and wrote, and what the programmer received and now holds.
class DsptoolUsbSimTest : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come before configuration() is called, which loads the model, the versions and the
    // channel plans from assets.
    setAssetRoot(IXA_TEST_ASSET_ROOT);
    // Process id and test name together keep test programs that run at the same time out of each
    // other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("dsptool_usb_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // The tool records in a journal of the test's own, not in the user's.
    ::setenv("IXA_JOURNAL", (dir / "journal.sqlite").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the tool through the shell and returns when it has ended. The arguments go into the
  // command line as they are, so callers put single quotes around paths. The two output files are
  // overwritten by the next run, which is why their contents are copied into the result.
  ToolRun dsptool(const std::string& arguments) const {
    const auto out = dir / "stdout.txt";
    const auto err = dir / "stderr.txt";
    const std::string command = std::string("'") + IXA_DSPTOOL_PATH + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    // std::system returns a wait status, not an exit code: an exit code of 1 usually arrives as
    // 256, so it has to be unpacked with the macros before it is compared.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }

  std::filesystem::path dir;
};

// Turns file contents read as text into bytes that compare with programmer.memory(); a char of -1
// becomes 0xFF.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The model's description encoded with the two passwords: a configuration the device may hold.
std::vector<std::uint8_t> configuration(std::int64_t user, std::int64_t global) {
  // The model is loaded afresh for each call, so passwords set for one image do not carry over
  // into the next. Passwords of 0 and 0 make a device that can be read and written without
  // --password.
  const auto model = OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
  model->info.psw_usr = user;
  model->info.psw_gbl = global;
  // User password 412 gives 412 % 20 = 12, and 0 gives 0. Images with the same user password share
  // this value, so tests that need two of them change a byte themselves.
  model->outputs.at(0).att.value = static_cast<std::int64_t>(user % 20);  // tells images apart
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const Channel_Plans plans = Channel_Plans::getFromJsonAsset();
  return model->encodeImage(versions.getVersionFromName(model->cfgversion), plans.getPlan(0));
}

// The stream is a temporary that is closed at the end of the statement, so the whole file is on
// disk before the tool opens it.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST_F(DsptoolUsbSimTest, ListShowsTheProgrammer) {
  SimulatedProgrammer programmer({.productId = kPid});

  const ToolRun run = dsptool("usb list");

  EXPECT_EQ(run.status, 0) << run.err;
  // The list prints ids in decimal: 1240 is the 0x04D8 and 4410 the 0x113A of the error messages.
  EXPECT_NE(run.out.find("vid=1240 pid=4410 configs=1"), std::string::npos) << run.out;
}

TEST_F(DsptoolUsbSimTest, ReadOfAnUnprotectedDeviceWritesItsConfigurationImage) {
  SimulatedProgrammer programmer({.productId = kPid});
  programmer.setMemory(configuration(0, 0));
  const auto file = dir / "image.bin";

  const ToolRun run = dsptool("usb read 4410 -o '" + file.string() + "'");

  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(bytesOf(slurp(file)), programmer.memory());  // 577 bytes, no transfer padding
}

// Each action against a device protected by user password 412 and global password 907.
TEST_F(DsptoolUsbSimTest, ProtectedDeviceNeedsItsUserOrGlobalPassword) {
  struct Case {
    std::string password;  // the option, or nothing
    std::string error;     // expected line, empty when the action succeeds
  };
  // 411 is one below the user password, so a near miss is refused as well. The two passwords that
  // fit must each open all three actions, which makes twelve runs in total.
  const Case cases[] = {
      {"", "dsptool: device is password-protected"},
      {" --password 411", "dsptool: wrong password"},
      {" --password 412", ""},
      {" --password 907", ""},
  };
  const auto file = dir / "image.bin";
  const auto edited = dir / "edited.bin";
  const std::vector<std::uint8_t> protectedImage = configuration(412, 907);
  std::vector<std::uint8_t> editedImage = configuration(412, 907);
  // One flipped bit, away from the password bytes at 22 and 23, tells a write that happened from a
  // device left as it was.
  editedImage[100] ^= 0x01;
  writeFile(edited, editedImage);
  for (const Case& c : cases) {
    for (const std::string action : {"read", "write", "passwd"}) {
      SCOPED_TRACE(action + c.password);
      // A new programmer for each run: the packet count starts at zero, and a password changed to
      // 300 by an earlier passwd cannot make 412 or 907 fail in a later run.
      SimulatedProgrammer programmer({.productId = kPid});
      programmer.setMemory(protectedImage);
      // A successful read leaves this file behind; without the removal the check that a refused
      // action writes no file would find the old one.
      std::filesystem::remove(file);
      const std::string arguments = action == "read"    ? "usb read 4410 -o '" + file.string() + "'"
                                    : action == "write" ? "usb write 4410 '" + edited.string() + "'"
                                                        : std::string("usb passwd 4410 300");

      const ToolRun run = dsptool(arguments + c.password);

      if (!c.error.empty()) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.error + "\n"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(programmer.memory(), protectedImage);
        // The refusal comes after the device was read, so even a refused write or passwd costs the
        // packets of one read.
        EXPECT_EQ(programmer.received().size(), 11u);  // one read; nothing written
      } else if (action == "read") {
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(bytesOf(slurp(file)), protectedImage);
      } else if (action == "write") {
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(programmer.memory(), editedImage);
      } else {
        ASSERT_EQ(run.status, 0) << run.err;
        // The whole image is compared, so passwd must leave all other bytes alone, the global
        // password among them. 300 is 0x012C: 0x2C goes to offset 22 and 0x01 to offset 23.
        std::vector<std::uint8_t> expected = protectedImage;
        expected[22] = 300 & 0xFF;
        expected[23] = 300 >> 8;
        EXPECT_EQ(programmer.memory(), expected);
      }
      for (const char* secret : {"412", "907"}) {
        EXPECT_EQ(run.err.find(std::string("password ") + secret), std::string::npos) << run.err;
      }
    }
  }
}

TEST_F(DsptoolUsbSimTest, PasswdStoresLowByteThenHighByteAndRefusesOutOfRange) {
  SimulatedProgrammer programmer({.productId = kPid});
  programmer.setMemory(configuration(0, 0));

  // 65536 is the first value that no longer fits the two password bytes; cut to 16 bits it would
  // become 0. Digits followed by letters are refused as a whole rather than read as 12.
  for (const auto& [bad, line] : {std::pair{"65536", "NEW is out of range (0..65535)"},
                                   std::pair{"99999999", "NEW is out of range (0..65535)"},
                                   std::pair{"12ab", "NEW must be a whole number"}}) {
    const ToolRun refused = dsptool("usb passwd 4410 " + std::string(bad));
    EXPECT_EQ(refused.status, 1) << bad;
    EXPECT_NE(refused.err.find("dsptool: " + std::string(line) + "\n"), std::string::npos)
        << refused.err;
  }
  // Checked after all three refusals: the number is judged before a packet goes to the device.
  EXPECT_TRUE(programmer.received().empty());

  // 65534 is 0xFFFE, whose two bytes differ, so a swapped order would show.
  const ToolRun run = dsptool("usb passwd 4410 65534");

  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::uint8_t> memory = programmer.memory();
  EXPECT_EQ(memory[22], 0xFE);
  EXPECT_EQ(memory[23], 0xFF);
}

TEST_F(DsptoolUsbSimTest, WriteExitsZeroOnlyWhenTheFinalAckArrives) {
  const std::vector<std::uint8_t> image = configuration(0, 0);
  const auto file = dir / "image.bin";
  writeFile(file, image);
  for (const bool finalAck : {true, false}) {
    SCOPED_TRACE(finalAck ? "final ack" : "no final ack");
    // Both runs send the same file to the same model; the acknowledgement at the end is what
    // differs, so it alone decides the exit status.
    SimulatedProgrammer programmer({.productId = kPid, .finalAck = finalAck});

    const ToolRun run = dsptool("usb write 4410 '" + file.string() + "'");

    if (finalAck) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(programmer.memory(), image);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(
          run.err.find("dsptool: no final acknowledgement of the write (programmer 0x113A)\n"),
          std::string::npos)
          << run.err;
    }
  }
}

// usb write reads the device back: a match ends in VERIFIED, a byte the programmer keeps otherwise
// fails naming its field; --no-verify leaves the read-back out.
TEST_F(DsptoolUsbSimTest, WriteIsReadBackUnlessNoVerifyIsGiven) {
  const std::vector<std::uint8_t> image = configuration(0, 0);
  const auto file = dir / "image.bin";
  writeFile(file, image);
  // Records start at offset 104 and take 16 bytes each: 104 + 3 * 16 = 152, the offset the error
  // message has to name.
  const std::size_t filter = 104 + 3 * 16;  // css.inputFreq of record 3 in the 577-byte layout
  // The last two rows spoil the same byte. With the read-back the tool fails and names the field;
  // with --no-verify it exits 0 and says that it did not verify. The packet count shows the
  // missing read: 22 instead of 33.
  const struct {
    const char* name;
    std::optional<std::size_t> corrupt;
    const char* options;
    int status;
    std::string out;
    std::string err;
    std::size_t packets;  // read (11), write (11), read back (11)
  } cases[] = {
      {"kept", std::nullopt, "", 0, "577 bytes written to programmer 0x113A\nVERIFIED\n", "", 33},
      {"kept otherwise", filter, "", 1, "",
       "dsptool: the device reads back otherwise in css.inputFreq (record 3, offset 152) "
       "(programmer 0x113A)\n",
       33},
      {"not verified", filter, " --no-verify", 0,
       "577 bytes written to programmer 0x113A\nnot verified (--no-verify)\n", "", 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedProgrammer programmer({.productId = kPid, .corruptOnWrite = c.corrupt});
    programmer.setMemory(configuration(0, 0));

    const ToolRun run = dsptool("usb write 4410 '" + file.string() + "'" + c.options);

    EXPECT_EQ(run.status, c.status) << run.err;
    // An empty expected text means that this output is not checked in that row.
    if (!c.out.empty()) EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    if (!c.err.empty()) EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(programmer.received().size(), c.packets);
  }
}

// An image of the right length that cannot be the model's (random bytes, a blank memory, another
// model's configuration) would overwrite the device's passwords: refused with the reason before
// anything is sent, with or without the password.
TEST_F(DsptoolUsbSimTest, WriteRefusesAnImageThatIsNotTheModelsOwn) {
  const std::vector<std::uint8_t> held = configuration(412, 907);
  std::vector<std::uint8_t> random(held.size());
  // A fixed seed gives the same bytes in each run. The unsigned arithmetic wraps at 32 bits, and
  // bits 16 to 23 of the state become the byte; the first one is 0xDC.
  std::uint32_t seed = 12345;
  for (auto& byte : random)
    byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  // 4410 is 0x113A, and its low byte stands at offset 1. With it in place the image passes the
  // model check and gets as far as the end marker.
  random[1] = 0x3A;  // even with this model's number
  // Offset 576 is the last of 577 bytes. Setting it to 0 makes sure that the generator did not put
  // the 0x79 marker there by chance.
  random.back() = 0x00;
  const auto otherModel = [&] {
    const auto model =
        OrvDevice::getFromJsonAsset("assets/configs/devs/4210.json", IxaUsbDefaults());
    const CFG_versions versions = CFG_versions::getFromJsonAsset();
    return model->encodeImage(versions.getVersionFromName(model->cfgversion),
                              Channel_Plans::getFromJsonAsset().getPlan(0));
  }();
  // The row of 0xFF bytes lacks the end marker too, yet the model byte is the expected reason, so
  // the model is checked first. Model 4210 is 0x1072, hence its 0x72.
  const struct {
    const char* what;
    std::vector<std::uint8_t> image;
    std::string reason;
  } cases[] = {
      {"random bytes", random, "has no end marker (0x79) at offset 576"},
      {"all 0xFF", std::vector<std::uint8_t>(held.size(), 0xFF),
       "belongs to another model: its model byte at offset 1 is 0xFF, model 4410 has 0x3A"},
      {"model 4210's configuration", otherModel,
       "belongs to another model: its model byte at offset 1 is 0x72, model 4410 has 0x3A"},
  };
  const auto file = dir / "foreign.bin";
  for (const auto& c : cases) {
    for (const std::string password : {"", " --password 412"}) {
      SCOPED_TRACE(c.what + password);
      SimulatedProgrammer programmer({.productId = kPid});
      programmer.setMemory(held);
      writeFile(file, c.image);

      const ToolRun run = dsptool("usb write 4410 '" + file.string() + "'" + password);

      EXPECT_EQ(run.status, 1);
      // The reason is looked for without a line end, so the message may go on after it.
      EXPECT_NE(run.err.find("dsptool: " + file.string() + " " + c.reason), std::string::npos)
          << run.err;
      EXPECT_TRUE(programmer.received().empty());
      EXPECT_EQ(programmer.memory(), held);
    }
  }
}

TEST_F(DsptoolUsbSimTest, ErrorsAreOneClearLine) {
  struct Case {
    SimulatedProgrammerOptions programmer;
    std::string arguments;
    std::string line;
  };
  const std::string file = (dir / "out.bin").string();
  const std::string shortFile = (dir / "short.bin").string();
  // 300 bytes are fewer than the 577 of the layout, so the length is what gets reported.
  writeFile(shortFile, std::vector<std::uint8_t>(300, 0));
  // The first row attaches model 4410 and asks for 4210. In the second the programmer stops after
  // two packets of 64 bytes, hence 128 of 577. The last two fail on what the command line gives: a
  // file of the wrong length and a password above 65535.
  const Case cases[] = {
      {{.productId = kPid},
       "usb read 4210 -o '" + file + "'",
       "dsptool: no USB programmer with vendor id 0x04D8 and product id 0x1072 (4210) is attached"},
      {{.productId = kPid, .stopAfterPacket = 2},
       "usb read 4410 -o '" + file + "'",
       "dsptool: short read: 128 of 577 bytes (programmer 0x113A)"},
      {{.productId = kPid, .inEndpoint = false},
       "usb read 4410 -o '" + file + "'",
       "dsptool: the first interface of the USB device with vendor id 0x04D8, product id 0x113A "
       "(4410) has no IN endpoint (programmer 0x113A)"},
      {{.productId = kPid},
       "usb write 4410 '" + shortFile + "'",
       "dsptool: " + shortFile + " holds 300 bytes, the layout versione5 needs 577"},
      {{.productId = kPid},
       "usb read 4410 -o '" + file + "' --password 70000",
       "dsptool: --password is out of range (0..65535)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    SimulatedProgrammer programmer(c.programmer);

    const ToolRun run = dsptool(c.arguments);

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.line + "\n"), std::string::npos) << run.err;
    // A failed read must not leave a partial image that could be taken for a configuration, not
    // even the 128 bytes that did arrive.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
}  // namespace ixa::sim
