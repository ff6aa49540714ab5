// The command line of the program.
#include "ui/app/program_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <fstream>

namespace ixa::ui {
namespace {

// Hands argument lists, each starting with the program name as argv does, to parseProgramOptions
// and checks the ParsedOptions that comes back. An accepted command line sets options with the
// parsed values; a refused line and --help both leave options empty and give a message and an exit
// code instead. What the user leaves out stays empty, except the flavour, which is ixausb here
// when none is named. Parsing also looks at the disk, since a picture path that cannot be written
// is refused at this stage.
TEST(ProgramOptionsTest, ReadsFlavourDeviceAndScreenshot) {
  const ParsedOptions plain = parseProgramOptions({"ixa-usb"});
  ASSERT_TRUE(plain.options);
  EXPECT_EQ(plain.options->flavor->appFlavor, "ixausb");
  EXPECT_FALSE(plain.options->deviceId);
  EXPECT_FALSE(plain.options->screenshot);

  const ParsedOptions all = parseProgramOptions(
      {"ixa-usb", "--flavour", "dummy", "--device", "44", "--screenshot", "/tmp/x.png"});
  ASSERT_TRUE(all.options);
  EXPECT_EQ(all.options->flavor->appFlavor, "dummy");
  EXPECT_EQ(all.options->deviceId, 44);
  EXPECT_EQ(all.options->screenshot, "/tmp/x.png");

  const ParsedOptions open =
      parseProgramOptions({"ixa-usb", "--device", "4410", "--open", "slot:3"});
  ASSERT_TRUE(open.options);
  // The text slot:3 is split into the kind Slot and the number 3. It is accepted because --device
  // stands beside it; alone, --open is refused.
  EXPECT_EQ(open.options->open, (EditorTarget{EditorTarget::Kind::Slot, 3}));

  const ParsedOptions file = parseProgramOptions({"ixa-usb", "/tmp/AB_20261215.ixa"});
  ASSERT_TRUE(file.options);
  // An argument without an option name is taken as the file, and it leaves deviceId empty: the two
  // exclude each other.
  EXPECT_EQ(file.options->file, "/tmp/AB_20261215.ixa");
  EXPECT_FALSE(file.options->deviceId);
  EXPECT_FALSE(plain.options->locale);
  const ParsedOptions french = parseProgramOptions({"ixa-usb", "--locale", "fr"});
  ASSERT_TRUE(french.options);
  EXPECT_EQ(french.options->locale, AppLocale::fr);
}

TEST(ProgramOptionsTest, ABadCommandLineExitsWithTwoAndSaysWhy) {
  // A picture that cannot be written is refused at once: a pipe would hang the program.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string fifo = folder.filePath("shot.png").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string locked = folder.filePath("locked.png").toStdString();
  // The file must exist before its mode is changed, so that the refusal comes from a read-only
  // picture and not from a missing one.
  std::ofstream(locked) << "old";
  ::chmod(locked.c_str(), 0444);
  // Each row pairs a command line with a piece of the message it must produce. Giving an option
  // twice is refused even when both values agree, as with dummy and dummy.
  const struct {
    QStringList arguments;
    std::string says;
  } cases[] = {
      {{"ixa-usb", "--flavour", "nfc"}, "unknown flavour"},
      {{"ixa-usb", "--device", "forty"}, "--device needs a number"},
      {{"ixa-usb", "--colour"}, "colour"},
      {{"ixa-usb", "a.ixa", "b.ixa"}, "unexpected argument: b.ixa"},
      {{"ixa-usb", "--device", "4410", "a.ixa"}, "FILE and --device"},
      {{"ixa-usb", "--route", "dsp-collaudo", "a.ixa"}, "FILE and --route"},
      {{"ixa-usb", "--device", "4410", "--open", "slot:0"}, "--open needs slot:N"},
      {{"ixa-usb", "--open", "extras"}, "--open needs --device"},
      {{"ixa-usb", "--load", "x.cfg"}, "--load needs --device"},
      {{"ixa-usb", "--locale", "fr_FR"}, "--locale needs en, fr or it"},
      // Which of two values was meant cannot be told.
      {{"ixa-usb", "--device", "44", "--device", "4410"},
       "option --device is given more than once"},
      {{"ixa-usb", "--locale", "fr", "--locale", "it"}, "option --locale is given more than once"},
      {{"ixa-usb", "--screenshot", "a.png", "--screenshot", "b.png"},
       "option --screenshot is given more than once"},
      {{"ixa-usb", "--flavour", "dummy", "--flavour", "dummy"},
       "option --flavour is given more than once"},
      {{"ixa-usb", "--screenshot", QString::fromStdString(fifo)},
       "--screenshot: Cannot write " + fifo + ": Not a regular file"},
      {{"ixa-usb", "--screenshot", QString::fromStdString(locked)},
       "--screenshot: Cannot write " + locked + ": the file is read-only"},
  };
  for (const auto& c : cases) {
    const ParsedOptions parsed = parseProgramOptions(c.arguments);
    EXPECT_FALSE(parsed.options) << c.says;
    EXPECT_EQ(parsed.exitCode, 2) << c.says;
    // Only a part of the message is compared, so the text around it may change freely.
    EXPECT_NE(parsed.message.find(c.says), std::string::npos) << parsed.message;
  }
}

TEST(ProgramOptionsTest, HelpNamesEveryOptionAndExitsWithZero) {
  const ParsedOptions help = parseProgramOptions({"ixa-usb", "--help"});
  EXPECT_FALSE(help.options);
  // Help leaves options empty just as an error does; the exit code 0 is what tells the two apart.
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--flavour", "--device", "--screenshot", "--open", "--locale", "--help", "FILE"}) {
    EXPECT_NE(help.message.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace ixa::ui
