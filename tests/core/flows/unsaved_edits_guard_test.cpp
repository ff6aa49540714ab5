// The question before unsaved edits are replaced: Save (then on only if saved), Discard, Cancel.
#include "flows/unsaved_edits_guard.h"

#include <gtest/gtest.h>

#include <optional>

#include "i18n/strings.h"

namespace ixa {
namespace {

TEST(UnsavedEditsGuard, TheAnswerDecidesWhetherTheActionRuns) {
  const struct {
    const char* name;
    bool unsaved;
    // A row with unsaved edits must give an answer, because the question callback below
    // dereferences it.
    std::optional<UnsavedAnswer> answer;  // nothing: no question expected
    bool saved;                           // what SAVE reports
    bool asked, saveRan, proceeded;
  } cases[] = {
      {"nothing unsaved", false, std::nullopt, false, false, false, true},
      {"discard", true, UnsavedAnswer::Discard, false, true, false, true},
      {"cancel", true, UnsavedAnswer::Cancel, false, true, false, false},
      {"save written", true, UnsavedAnswer::Save, true, true, true, true},
      {"save cancelled or failed", true, UnsavedAnswer::Save, false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool asked = false, saveRan = false, proceeded = false;
    UnsavedQuestion shown;
    // The guard gets three functions: whether there are unsaved edits, how to ask, and how to
    // save. Here both the question and the save answer at once, so guard.guard has run to its end
    // when it returns, and the flags can be checked without an event loop.
    UnsavedEditsGuard guard({[&] { return c.unsaved; },
                             [&](const UnsavedQuestion& question, auto answer) {
                               asked = true;
                               shown = question;
                               answer(*c.answer);
                             },
                             [&](auto done) {
                               saveRan = true;
                               // The save reports its success through done. Only true lets the
                               // action go on, so a cancelled save keeps the edits.
                               done(c.saved);
                             }});
    guard.guard("LOAD", [&] { proceeded = true; });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(saveRan, c.saveRan);
    EXPECT_EQ(proceeded, c.proceeded);
    // Whatever the answer was, the question must count as closed, or later requests would be
    // ignored.
    EXPECT_FALSE(guard.asking());
    if (asked) {
      EXPECT_EQ(shown.save, t().save());
      EXPECT_EQ(shown.discard, t().discard());
      EXPECT_EQ(shown.cancel, t().cancel());
    }
  }
}

TEST(UnsavedEditsGuard, ASecondRequestWhileTheQuestionIsOpenIsIgnored) {
  std::function<void(UnsavedAnswer)> pending;
  int asked = 0, proceeded = 0;
  UnsavedEditsGuard guard({[] { return true; },
                           [&](const UnsavedQuestion&, auto answer) {
                             ++asked;
                             // The answer is kept instead of being called, which leaves the
                             // question open across the next request.
                             pending = answer;
                           },
                           [](auto done) { done(true); }});
  guard.guard("READ", [&] { ++proceeded; });
  // Adding 10 makes this action recognisable in the sum. proceeded == 1 after the answer shows
  // that READ ran once and that LOAD was dropped, not queued.
  guard.guard("LOAD", [&] { proceeded += 10; });
  EXPECT_EQ(asked, 1);
  pending(UnsavedAnswer::Discard);
  EXPECT_EQ(proceeded, 1);
  guard.guard("LOAD", [&] { proceeded += 10; });
  // The answered question has freed the guard, so the same request now leads to a second question.
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace ixa
