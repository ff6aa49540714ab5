// dsptool usb against a simulated programmer: the tool runs as a child process on the same
// simulated bus (it inherits the testbed and the preload library).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "simulated_programmer.h"
#include "simulated_usb_bus.h"

namespace ixa::sim {
namespace {

constexpr std::uint16_t kPid = 0x0321;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DsptoolUsbSimTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("dsptool_usb_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  ToolRun dsptool(const std::string& arguments) const {
    const auto out = dir / "stdout.txt";
    const auto err = dir / "stderr.txt";
    const std::string command = std::string("'") + IXA_DSPTOOL_PATH + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }

  std::filesystem::path dir;
};

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(DsptoolUsbSimTest, ListShowsTheProgrammer) {
  SimulatedProgrammer programmer({.productId = kPid});

  const ToolRun run = dsptool("usb list");

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("vid=1240 pid=801 configs=1"), std::string::npos) << run.out;
}

TEST_F(DsptoolUsbSimTest, ReadWritesThe640BytesReceived) {
  SimulatedProgrammer programmer({.productId = kPid});
  programmer.setMemory(patternMemory(4));
  const auto file = dir / "image.bin";

  const ToolRun run = dsptool("usb read 801 -o '" + file.string() + "'");

  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::uint8_t> expected = programmer.memory();
  expected.resize(640, 0);
  EXPECT_EQ(bytesOf(slurp(file)), expected);
}

TEST_F(DsptoolUsbSimTest, WriteExitsZeroOnlyWhenTheFinalAckArrives) {
  for (const bool finalAck : {true, false}) {
    SCOPED_TRACE(finalAck ? "final ack" : "no final ack");
    SimulatedProgrammer programmer({.productId = kPid, .finalAck = finalAck});
    const std::vector<std::uint8_t> image = patternMemory(8);
    const auto file = dir / "image.bin";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));

    const ToolRun run = dsptool("usb write 801 '" + file.string() + "'");

    if (finalAck) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(programmer.memory(), image);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("dsptool: programmer 0x0321 did not acknowledge the end of the write"),
                std::string::npos)
          << run.err;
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
  const Case cases[] = {
      {{.productId = kPid},
       "usb read 802 -o '" + file + "'",
       "dsptool: no USB programmer with vendor id 0x04D8 and product id 0x0322 (802) is attached"},
      {{.productId = kPid, .stopAfterPacket = 2},
       "usb read 801 -o '" + file + "'",
       "dsptool: short read: 128 of 640 bytes from programmer 0x0321"},
      {{.productId = kPid, .inEndpoint = false},
       "usb read 801 -o '" + file + "'",
       "dsptool: the first interface of the USB device with vendor id 0x04D8, product id 0x0321 "
       "(801) has no IN endpoint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    SimulatedProgrammer programmer(c.programmer);

    const ToolRun run = dsptool(c.arguments);

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.line + "\n"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
}  // namespace ixa::sim
