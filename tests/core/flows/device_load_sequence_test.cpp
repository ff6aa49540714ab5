// The device screen's loading order: the description's model first, a first file loaded over it
// undrawn, the history step each later model makes, and what an error or a refused file leaves.
#include "flows/device_load_sequence.h"

#include <gtest/gtest.h>

#include <functional>

#include "i18n/strings.h"

namespace ixa {
namespace {

using Phase = DeviceLoadSequence::Phase;
using Draw = DeviceLoadSequence::Draw;
using LoadFirstFile = DeviceLoadSequence::LoadFirstFile;

// The name is the only thing that tells the models apart, so tests use it to say which one was
// drawn or replaced.
DeviceManagerStateLoaded arrival(const std::string& name) {
  auto model = std::make_shared<OrvDeviceDsp>();
  model->name = name;
  model->deviceId = 4410;
  return DeviceManagerStateLoaded{model, nullptr, nullptr};
}

// For the arrivals that must be drawn at once. If the answer is LoadFirstFile instead, the EXPECT
// records it and std::get throws, which ends the test.
Draw drawOf(DeviceLoadSequence& sequence, const DeviceManagerStateLoaded& loaded) {
  auto answer = sequence.modelArrived(loaded);
  EXPECT_TRUE(std::holds_alternative<Draw>(answer));
  return std::get<Draw>(std::move(answer));
}

// A null model gives an empty name, so a comparison fails with a message instead of crashing.
std::string nameOf(const std::shared_ptr<OrvDeviceDsp>& model) { return model ? model->name : ""; }

// Each case draws the description first, lets before announce what comes next, and then checks the
// draw of the second model. The step name, the clean mark and the file all come from that
// announcement, or from the defaults of a READ when there was none.
TEST(DeviceLoadSequence, TheDescriptionIsDrawnFirstAndEachLaterModelIsANamedStep) {
  struct Case {
    const char* what;
    std::function<void(DeviceLoadSequence&)> before;  // between the first model and the second
    std::string step;
    bool clean;
    std::string file;
  };
  // Only the last part of a file's path goes into the step name, while file keeps the whole path.
  // In the last two cases an announcement is followed by a failure or by an end without a model.
  // That has to cancel it, or the next READ would be named RESET or stand under the other device's
  // file.
  const std::vector<Case> cases{
      {"a READ", [](DeviceLoadSequence&) {}, t().read(), true, ""},
      {"what the device holds", [](DeviceLoadSequence& s) { s.expectStep("NFC READ", true); },
       "NFC READ", true, ""},
      {"a RESET to the description's values",
       [](DeviceLoadSequence& s) { s.expectStep(t().reset(), false); }, t().reset(), false, ""},
      {"a file's LOAD", [](DeviceLoadSequence& s) { s.fileRead("/home/a/roof.ixa"); },
       t().load() + " roof.ixa", true, "/home/a/roof.ixa"},
      {"a READ after a RESET that failed",
       [](DeviceLoadSequence& s) {
         s.expectStep(t().reset(), false);
         s.loadFailed("broken description");
       },
       t().read(), true, ""},
      {"a READ after another device's file",
       [](DeviceLoadSequence& s) {
         s.fileRead("/home/a/other.ixa");
         s.loadEndedWithoutModel();
       },
       t().read(), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceLoadSequence sequence;
    EXPECT_EQ(sequence.phase(), Phase::Opening);
    // Nothing has been drawn and nothing has failed, so the sequence still waits for its first
    // model.
    EXPECT_FALSE(sequence.settled());
    const Draw first = drawOf(sequence, arrival("description"));
    // The first model replaces nothing, which is how the caller knows that there is no history
    // step to make.
    EXPECT_EQ(first.replaced, nullptr);
    EXPECT_EQ(sequence.phase(), Phase::Showing);
    c.before(sequence);
    const Draw second = drawOf(sequence, arrival("second"));
    EXPECT_EQ(nameOf(second.replaced), "description");
    EXPECT_EQ(second.stepName, c.step);
    EXPECT_EQ(second.clean, c.clean);
    EXPECT_EQ(second.file, c.file);
    // The sequence takes over the same file as the draw, including the empty one, which clears an
    // earlier name.
    EXPECT_EQ(sequence.shownFile(), c.file);
    EXPECT_EQ(nameOf(sequence.shown().device), "second");
    EXPECT_EQ(sequence.phase(), Phase::Showing);
    EXPECT_TRUE(sequence.failure().empty());
  }
}

TEST(DeviceLoadSequence, AFirstFileLoadsOverTheDescriptionHeldUndrawn) {
  DeviceLoadSequence sequence;
  // The file has to be queued before the description arrives; its arrival then decides between
  // drawing and holding.
  ASSERT_TRUE(sequence.queueFirstFile("/tmp/first.ixa"));
  const auto held = arrival("description");
  const auto answer = sequence.modelArrived(held);
  ASSERT_TRUE(std::holds_alternative<LoadFirstFile>(answer));
  // The very same model object is handed back, so the file is loaded over the description's model
  // and not over a copy.
  EXPECT_EQ(std::get<LoadFirstFile>(answer).over, held.device);
  EXPECT_EQ(std::get<LoadFirstFile>(answer).path, "/tmp/first.ixa");
  EXPECT_EQ(sequence.phase(), Phase::Holding);
  EXPECT_FALSE(sequence.settled());
  EXPECT_EQ(sequence.shown().device, nullptr) << "the description's values were drawn";
  // The held model is already available for reading the file, although shown() has none yet.
  EXPECT_EQ(sequence.modelForFile(), held.device.get());
  // One first file is all that is taken; a second is refused while the description is held.
  EXPECT_FALSE(sequence.queueFirstFile("/tmp/second.ixa"));

  // The file is announced before its model arrives, because modelArrived takes the step name and
  // the file from it.
  sequence.fileRead("/tmp/first.ixa");
  const Draw drawn = drawOf(sequence, arrival("file"));
  // The history holds one step, from the description's values to the file's.
  EXPECT_EQ(drawn.replaced, held.device);
  EXPECT_EQ(drawn.stepName, t().load() + " first.ixa");
  EXPECT_EQ(drawn.file, "/tmp/first.ixa");
  // Drawing the file's model has used up the held one, so a late release cannot draw the
  // description over it.
  EXPECT_FALSE(sequence.releaseHeld());
}

TEST(DeviceLoadSequence, TheHeldDescriptionIsDrawnWhenTheFirstFileIsRefused) {
  for (const bool fileWasRead : {false, true}) {  // refused unread, or read from another device
    SCOPED_TRACE(fileWasRead ? "another device's file" : "a file refused");
    DeviceLoadSequence sequence;
    ASSERT_TRUE(sequence.queueFirstFile("/tmp/first.ixa"));
    const auto held = arrival("description");
    sequence.modelArrived(held);
    // In this variant the file's name is already noted when the load is given up. releaseHeld has
    // to drop it, or the description would be shown under that file's name.
    if (fileWasRead) sequence.fileRead("/tmp/first.ixa");
    const std::optional<Draw> drawn = sequence.releaseHeld();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->loaded.device, held.device);
    EXPECT_EQ(drawn->replaced, nullptr) << "the description's values are no step";
    EXPECT_TRUE(drawn->file.empty()) << "the description's values stand in no file";
    EXPECT_TRUE(sequence.shownFile().empty());
    EXPECT_EQ(sequence.phase(), Phase::Showing);
    // The held model is given out once; a second release has nothing left to draw.
    EXPECT_FALSE(sequence.releaseHeld());
  }
}

TEST(DeviceLoadSequence, AnErrorDropsTheHeldModelAndTheFileAndTheNextModelIsShown) {
  DeviceLoadSequence sequence;
  ASSERT_TRUE(sequence.queueFirstFile("/tmp/first.ixa"));
  sequence.modelArrived(arrival("description"));
  sequence.loadFailed("no such description");
  EXPECT_EQ(sequence.phase(), Phase::Failed);
  // A failure counts as settled: nothing more is awaited, although no model is shown.
  EXPECT_TRUE(sequence.settled());
  EXPECT_EQ(sequence.failure(), "no such description");
  EXPECT_FALSE(sequence.releaseHeld());
  EXPECT_EQ(sequence.modelForFile(), nullptr);
  // After the failure the opening is over, so a first file can no longer be queued.
  EXPECT_FALSE(sequence.queueFirstFile("/tmp/again.ixa"));

  const Draw drawn = drawOf(sequence, arrival("read"));
  // The held description was dropped by the error and had not been drawn, so the model read now
  // replaces nothing.
  EXPECT_EQ(drawn.replaced, nullptr);
  EXPECT_EQ(sequence.phase(), Phase::Showing);
  EXPECT_TRUE(sequence.failure().empty());
}

TEST(DeviceLoadSequence, ASaveNamesTheShownFileOnce) {
  DeviceLoadSequence sequence;
  drawOf(sequence, arrival("description"));
  EXPECT_TRUE(sequence.fileSaved("/tmp/a.ixa"));
  // The result tells whether the shown file changed; saving again to the same path returns false.
  EXPECT_FALSE(sequence.fileSaved("/tmp/a.ixa"));
  EXPECT_EQ(sequence.shownFile(), "/tmp/a.ixa");
  // A READ's model stands in no file.
  drawOf(sequence, arrival("read"));
  EXPECT_TRUE(sequence.shownFile().empty());
}

}  // namespace
}  // namespace ixa
