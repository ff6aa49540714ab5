// The command line's names of detail screens.
#include "editor/editor_target.h"

#include <gtest/gtest.h>

namespace ixa {
namespace {

// Slots, inputs and outputs need a number from 1 up that runs to the end of the text, while extras
// takes none and carries 0. Case and blanks count, and a number too large for 64 bits is refused
// rather than wrapped.
TEST(EditorTargetTest, ReadsEveryKindAndRefusesMalformedNames) {
  using K = EditorTarget::Kind;
  EXPECT_EQ(parseEditorTarget("slot:3"), (EditorTarget{K::Slot, 3}));
  EXPECT_EQ(parseEditorTarget("input:1"), (EditorTarget{K::Input, 1}));
  EXPECT_EQ(parseEditorTarget("output:12"), (EditorTarget{K::Output, 12}));
  EXPECT_EQ(parseEditorTarget("extras"), (EditorTarget{K::Extras, 0}));
  for (const char* bad : {"", "slot", "slot:", "slot:0", "slot:-1", "slot:3x", "slot: 3", "fir:1",
                          "extras:1", "Slot:3", "slot:99999999999999999999"}) {
    EXPECT_EQ(parseEditorTarget(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace ixa
