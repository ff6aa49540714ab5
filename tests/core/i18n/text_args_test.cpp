/*
 * Checks that withArgs fills the places %1 to %9 it has arguments for and leaves other percent
 * signs alone.
 */
#include "i18n/text_args.h"

#include <gtest/gtest.h>

#include <string>

namespace ixa {
namespace {

TEST(TextArgs, NumberedPlacesTakeTheirArgumentsInAnyOrder) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"output %1 is already passed from %2", "output E22 is already passed from UHF 1"},
      {"%2 : %1", "UHF 1 : E22"},
      {"%1%1", "E22E22"},
      {"no place", "no place"},
      {"%3 has no argument, 100% stays, %a stays, % at the end %",
       "%3 has no argument, 100% stays, %a stays, % at the end %"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Each pattern gets the same two arguments, so "no place" also shows that unused arguments are
    // dropped, and %3 stays because there is no third one.
    EXPECT_EQ(withArgs(c.pattern, {"E22", "UHF 1"}), c.expected);
  }
  // An argument holding "%2" is not filled again.
  EXPECT_EQ(withArgs("%1 and %2", {"%2", "x"}), "%2 and x");
}

}  // namespace
}  // namespace ixa
