// The one loader of configuration files: one rule for every file, whoever reads it (LOAD, the
// command line, the writes of a file to a device).
#include "services/configuration_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/codec/shipped_models.h"
#include "core/services/scratch_folder.h"
#include "services/std_file_store.h"

namespace ixa {
namespace {

using codec_test::shippedData;
using Refusal = ConfigurationLoad::Refusal;

// Hands out the shared model itself, not a copy. An unknown label throws instead of yielding an
// empty model.
const OrvDeviceDsp& shipped(const std::string& label) {
  for (const auto& model : shippedData().models)
    if (model.label == label) return model.device;
  throw std::runtime_error("no shipped model " + label);
}

TEST(ConfigurationLoader, OneRuleForEveryFile) {
  ScratchFolder folder;
  const OrvDeviceDsp& model = shipped("ixa/4410");
  const cfg_version& version = shippedData().versions.requireVersion(model.cfgversion);
  const ConfigurationTarget target{version, model, *shippedData().plans};
  // Encodes a temporary copy, so the shared model that `target` refers to stays untouched.
  const std::vector<std::uint8_t> own =
      OrvDeviceDsp(model).encodeImage(version, shippedData().plans->getPlan(0));
  // The cases below build on this size: the end marker is the last byte, at offset 576, and the
  // longer file comes to 586 bytes.
  ASSERT_EQ(own.size(), 577u);
  // Each call starts again from the intact image, so a case differs from it in one byte only.
  const auto with = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> image = own;
    image[at] = value;
    return image;
  };
  std::vector<std::uint8_t> longer = own;
  longer.insert(longer.end(), 9, 0x55);  // 9 bytes after the image
  // This file has lost its end marker too, yet the wanted refusal is TooShort: the size is judged
  // before the marker.
  std::vector<std::uint8_t> cut(own.begin(), own.end() - 1);
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::optional<std::vector<std::uint8_t>> file;  // nothing: the pipe
    std::optional<Refusal> refusal;
    std::string reason;                   // refused: the reason's start
    std::vector<std::string> outOfRange;  // loaded: the fields named
  } cases[] = {
      {"the model's image", own, std::nullopt, "", {}},
      {"the image and 9 bytes more", longer, std::nullopt, "", {}},
      {"a byte short",
       cut,
       Refusal::TooShort,
       "the file holds 576 bytes, the layout versione5 needs 577",
       {}},
      {"another model's byte",
       with(1, 0x72),
       Refusal::OtherModel,
       "the file belongs to another model",
       {}},
      {"no end marker", with(576, 0), Refusal::NoEndMarker, "the file has no end marker", {}},
      {"a pipe",
       std::nullopt,
       Refusal::Unreadable,
       "Cannot read " + fifo + ": not a regular file",
       {}},
      {"a value out of range",
       with(81, 40),
       std::nullopt,
       "",
       {"output[1].slope (offset 81) holds 40, allowed 0..10"}},
  };
  StdFileStore files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = fifo;
    // Cases with bytes rewrite the same file; the one without keeps the pipe's path.
    if (c.file) {
      path = folder.file("config.ixa");
      putOnDisk(path, std::string(c.file->begin(), c.file->end()));
    }
    const ConfigurationLoad load = loadConfigurationFile(files, path, target);
    EXPECT_EQ(load.refusal, c.refusal);
    // Only the start of the reason is compared. The `continue` is needed, since the pipe's case
    // has no bytes to compare below.
    if (c.refusal) {
      EXPECT_EQ(load.reason.rfind(c.reason, 0), 0u) << load.reason;
      EXPECT_TRUE(load.image.empty());
      continue;
    }
    // `file` keeps all 586 bytes of the longer file, while `image` stops at the layout's 577.
    EXPECT_EQ(load.file, *c.file);  // LOAD reads the whole file
    EXPECT_EQ(load.image, std::vector<std::uint8_t>(c.file->begin(), c.file->begin() + 577));
    std::vector<std::string> named;
    // An out-of-range value does not refuse the file: 40 at offset 81 is loaded and named here.
    for (const auto& problem : load.outOfRange) named.push_back(problem.text());
    EXPECT_EQ(named, c.outOfRange);
  }
}

}  // namespace
}  // namespace ixa
