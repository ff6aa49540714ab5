/*
 * Checks a file chooser that replies with a preset answer, in its two ways of delivering it.
 * Without a loop the callback has run by the time the choose call returns; with an event loop's
 * poster it waits until that loop runs. Both tests collect the replies in a vector, so their
 * number and order are checked as well as their content.
 */
#include "services/scripted_file_chooser.h"

#include <gtest/gtest.h>

namespace ixa {
namespace {

using Answers = std::vector<std::optional<std::string>>;

TEST(ScriptedFileChooser, AnswersAtOnceWithoutALoop) {
  ScriptedFileChooser chooser = ScriptedFileChooser::choosing("/tmp/a.txt");
  Answers answers;
  chooser.chooseSaveFile("Please select an output file:", "AB_20240131.txt",
                         [&](std::optional<std::string> path) { answers.push_back(path); });
  chooser.setAnswer(std::nullopt);
  chooser.chooseOpenFile("", [&](std::optional<std::string> path) { answers.push_back(path); });

  EXPECT_EQ(answers, (Answers{"/tmp/a.txt", std::nullopt}));
  ASSERT_EQ(chooser.requests().size(), 2u);
  EXPECT_EQ(chooser.requests()[0].kind, ScriptedFileChooser::Request::Kind::Save);
  EXPECT_EQ(chooser.requests()[0].title, "Please select an output file:");
  EXPECT_EQ(chooser.requests()[0].suggestedName, "AB_20240131.txt");
  EXPECT_EQ(chooser.requests()[1].kind, ScriptedFileChooser::Request::Kind::Open);
}

TEST(ScriptedFileChooser, WithALoopAnswersOnlyWhenTheLoopRunsAndOnlyOnce) {
  EventLoop loop;
  ScriptedFileChooser chooser = ScriptedFileChooser::cancelling(loop.poster());
  Answers answers;
  chooser.chooseOpenFile("", [&](std::optional<std::string> path) { answers.push_back(path); });
  chooser.setAnswer("/late/change.txt");  // must not alter the pending answer
  EXPECT_TRUE(answers.empty());
  // The first run delivers the cancelled answer fixed at the request; the second would add another
  // entry if it were delivered twice.
  loop.runUntilIdle();
  loop.runUntilIdle();
  EXPECT_EQ(answers, (Answers{std::nullopt}));
}

}  // namespace
}  // namespace ixa
