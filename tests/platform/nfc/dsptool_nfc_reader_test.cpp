// dsptool nfc read / nfc write through the real pcsc-lite, the virtual reader and a virtual
// amplifier tag: the tool runs as a child process, as an installer would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "amplifier_tag.h"
#include "virtual_reader.h"

namespace ixa::pcsc_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs dsptool through the shell while a virtual card lies on the virtual PC/SC reader, then looks
// at both ends: exit status and output of the tool, and the image the card took in. A test builds
// an AmplifierTag, inserts its card, saves an image if it is going to write one, and runs the
// tool. The card stays in the fixture between runs, so one test can try several commands on the
// same tag. Files, tool output and the tool's journal live in a folder made for the test.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class DsptoolNfcReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // Without the reader the test is skipped, not failed. GoogleTest still calls TearDown after a
    // skip, then with no card and an empty path.
    const std::string& why = VirtualReaderService::instance().unavailable();
    if (!why.empty()) GTEST_SKIP() << "virtual PC/SC reader not available: " << why;
    dir_ = std::filesystem::temp_directory_path() /
           ("ixa_dsptool_nfc_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The tool records in a journal of the test's own, not in the user's.
    ::setenv("IXA_JOURNAL", (dir_ / "journal.sqlite").c_str(), 1);
  }
  void TearDown() override {
    // The card goes before the folder, since it was given a path inside it.
    card_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void insert(const VirtualCardOptions& options) {
    // The new card is built before the assignment drops the old one. A test that changes cards
    // must reset card_ first, or two would exist at once.
    card_ = std::make_unique<VirtualCard>(options, dir_ / "card");
  }

  // `arguments` goes to the shell as it stands, so callers put quotes round their paths.
  // `environment` is a NAME=value prefix that holds for this one command.
  ToolRun dsptool(const std::string& arguments, const std::string& environment = "") const {
    const auto out = dir_ / "stdout.txt";
    const auto err = dir_ / "stderr.txt";
    const std::string command = environment + " '" + IXA_DSPTOOL_PATH + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    // -1 stands for a command that did not exit normally; it lies outside the 0 to 255 of real
    // exit codes.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }

  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  void writeFile(const std::string& name, const Bytes& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir_;
  std::unique_ptr<VirtualCard> card_;
};

TEST_F(DsptoolNfcReaderTest, ReadSavesTheImage) {
  const AmplifierTag amplifier;
  insert(amplifier.card());

  const ToolRun run = dsptool("nfc read 48 -o '" + file("image.bin") + "' --wait 10");

  ASSERT_EQ(run.status, 0) << run.err;
  // The card's memory holds a header, the image and two CRC bytes; the saved file must hold the
  // image alone.
  EXPECT_EQ(bytesOf(slurp(file("image.bin"))), amplifier.image);
  // The reader's name goes to standard error, apart from the result on standard output.
  EXPECT_NE(run.err.find("Virtual PCD 00 00"), std::string::npos);
}

TEST_F(DsptoolNfcReaderTest, ReadOfAProtectedDeviceFollowsThePasswordRules) {
  const struct {
    std::string option;
    std::string error;  // empty: read
  } cases[] = {
      {"", "dsptool: device is password-protected"},
      {" --password 411", "dsptool: wrong password"},
      {" --password 321", ""},  // the user password
      {" --password 999", ""},  // the global password
  };
  // The first argument is the user password, the second the global one; the cases try no password,
  // a wrong one, and then both of these.
  const AmplifierTag amplifier(321, 999);
  insert(amplifier.card());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // Without this, the file saved by the case with 321 would still be there to satisfy the case
    // with 999.
    std::filesystem::remove(file("image.bin"));

    const ToolRun run = dsptool("nfc read 48 -o '" + file("image.bin") + "' --wait 10" + c.option);

    if (c.error.empty()) {
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(bytesOf(slurp(file("image.bin"))), amplifier.image);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
      EXPECT_FALSE(std::filesystem::exists(file("image.bin")));
    }
  }
}

TEST_F(DsptoolNfcReaderTest, WriteIsTakenInAndAcknowledged) {
  insert(AmplifierTag().card());
  // The fill picks the first slot's input channel modulo 8: 0x5C is 92 and gives 4, the default
  // 0x11 is 17 and gives 1. The new image therefore differs from the one already on the tag.
  const Bytes image = AmplifierTag(0, 0, 0x5C).image;
  writeFile("new.bin", image);

  const ToolRun run = dsptool("nfc write 48 '" + file("new.bin") + "' --wait 10");

  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("577 bytes written to device 48, acknowledged\nVERIFIED\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(card_->takenImage(), image);
}

// The device takes the image in but keeps one byte otherwise: the read-back names the field;
// --no-verify does not read back.
TEST_F(DsptoolNfcReaderTest, WriteThatReadsBackOtherwiseFailsNamingTheField) {
  const Bytes image = AmplifierTag(0, 0, 0x5C).image;
  writeFile("new.bin", image);
  // 104 + 48 = 152, the offset the error message below must name.
  const std::size_t filter = 104 + 3 * 16;  // css.inputFreq of record 3 in versione5
  for (const bool verify : {true, false}) {
    SCOPED_TRACE(verify ? "verified" : "--no-verify");
    VirtualCardOptions options = AmplifierTag().card();
    options.corruptOnWrite = static_cast<int>(filter);
    insert(options);

    const ToolRun run =
        dsptool("nfc write 48 '" + file("new.bin") + "' --wait 10" + (verify ? "" : " --no-verify"));

    Bytes kept = image;
    // Flipping all eight bits changes the byte whatever its value, so the read-back is bound to
    // differ.
    kept[filter] ^= 0xFF;
    // Holds in both runs: the write itself went through, and only the read-back decides between
    // failure and success.
    EXPECT_EQ(card_->takenImage(), kept);
    if (verify) {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("dsptool: the device reads back otherwise in css.inputFreq (record 3, "
                             "offset 152)\n"),
                std::string::npos)
          << run.err;
    } else {
      // Without a read-back the difference goes unnoticed: the exit code is 0, and the output says
      // that nothing was verified.
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("not verified (--no-verify)\n"), std::string::npos) << run.out;
    }
    // Takes this card off the reader before insert builds the next one.
    card_.reset();
  }
}

TEST_F(DsptoolNfcReaderTest, WriteToAProtectedDeviceNeedsOneOfItsPasswords) {
  insert(AmplifierTag(321, 999).card());
  // Built with the device's own passwords, so writing it leaves the protection as it was.
  const Bytes image = AmplifierTag(321, 999, 0x5C).image;
  writeFile("new.bin", image);

  const ToolRun refused = dsptool("nfc write 48 '" + file("new.bin") + "' --wait 10 --password 5");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("dsptool: wrong password"), std::string::npos) << refused.err;
  // The wrong password stops the tool before an image reaches the card, so the same card can serve
  // the second run.
  EXPECT_TRUE(card_->takenImage().empty());

  const ToolRun run = dsptool("nfc write 48 '" + file("new.bin") + "' --wait 10 --password 999");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(card_->takenImage(), image);
}

// An image that cannot be the model's would overwrite the device's passwords with garbage: it is
// refused with the reason and nothing reaches the tag.
TEST_F(DsptoolNfcReaderTest, WriteRefusesAnImageThatIsNotTheModelsOwn) {
  const AmplifierTag amplifier(321, 999);
  insert(amplifier.card());
  Bytes otherModel = AmplifierTag(0, 0, 0x5C).image;
  // 44 is 0x2C and the tag's 48 is 0x30, the two values in the expected message. The end marker is
  // left in place, so only the model byte is wrong.
  otherModel[static_cast<std::size_t>(*amplifier.layout.model)] = 44;
  Bytes noEnd = AmplifierTag(0, 0, 0x5C).image;
  // The image has 577 bytes, so its last one is at offset 576, where 0x79 is expected.
  noEnd.back() = 0x00;
  // The image of 0xFF bytes has a wrong end marker too, yet the expected reason is the model byte:
  // that check has to be reported first.
  const struct {
    const char* what;
    Bytes image;
    std::string reason;
  } cases[] = {
      {"all 0xFF", Bytes(amplifier.image.size(), 0xFF),
       "belongs to another model: its model byte at offset 1 is 0xFF, model 48 has 0x30"},
      {"another model's image", otherModel, "model byte at offset 1 is 0x2C, model 48 has 0x30"},
      {"no end marker", noEnd, "has no end marker (0x79) at offset 576"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("bad.bin", c.image);

    // The password is a right one, so the refusal can come only from the image.
    const ToolRun run = dsptool("nfc write 48 '" + file("bad.bin") + "' --wait 10 --password 999");

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("dsptool: " + file("bad.bin") + " "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_TRUE(card_->takenImage().empty());
  }
}

TEST_F(DsptoolNfcReaderTest, WriteFailsWhenTheTagLeavesMidWrite) {
  VirtualCardOptions options = AmplifierTag().card();
  // 30 writes of 4 bytes each make the 120 bytes named in the message below.
  options.vanishAfterWrites = 30;
  insert(options);
  writeFile("new.bin", AmplifierTag(0, 0, 0x5C).image);

  const ToolRun run = dsptool("nfc write 48 '" + file("new.bin") + "' --wait 10");

  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("dsptool: Error waiting ACK"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("failed after 120 bytes"), std::string::npos);
  // A part of an image does not count as taken in.
  EXPECT_TRUE(card_->takenImage().empty());
}

TEST_F(DsptoolNfcReaderTest, ClearErrorsWithoutTagOrService) {
  // No card is inserted in this test: the reader is there but empty, and the tool gives up after
  // its one second.
  const ToolRun noTag = dsptool("nfc read 48 -o '" + file("image.bin") + "' --wait 1");
  EXPECT_EQ(noTag.status, 1);
  EXPECT_NE(noTag.err.find("dsptool: no tag on Virtual PCD 00 00 within 1 s"), std::string::npos)
      << noTag.err;

  // pcsc-lite finds its service through this socket path. Pointing it at a file that does not
  // exist imitates a stopped service for this one run, while the real one keeps running.
  const ToolRun noService = dsptool("nfc read 48 -o '" + file("image.bin") + "'",
                                    "PCSCLITE_CSOCK_NAME=/nonexistent/pcscd.comm");
  EXPECT_EQ(noService.status, 1);
  EXPECT_NE(noService.err.find("no PC/SC service"), std::string::npos) << noService.err;
  // Covers both runs: neither failure leaves an output file behind.
  EXPECT_FALSE(std::filesystem::exists(file("image.bin")));
}

}  // namespace
}  // namespace ixa::pcsc_test
