// Text from outside shown on a terminal: control characters and broken UTF-8 are shown as
// escapes, never obeyed; everything printable passes as it is.
#include "utils/printable_text.h"

#include <gtest/gtest.h>

namespace ixa {
namespace {

TEST(PrintableText, ControlsAndBrokenUtf8AreEscapedPrintableTextPasses) {
  const struct {
    const char* what;
    std::string given;
    std::string shown;
  } cases[] = {
      {"plain", "UHF 1=22, 25", "UHF 1=22, 25"},
      {"accents and symbols", "Caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\xA1",
       "Caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\xA1"},
      {"a title-setting escape sequence", "\x1B]0;pwned\a=22", "\\e]0;pwned\\a=22"},
      {"a colour sequence", "\x1B[31mred", "\\e[31mred"},
      {"line controls", "a\nb\tc\r", "a\\nb\\tc\\r"},
      {"other C0 bytes and DEL", std::string("\x01\x7F\0z", 4), "\\x01\\x7F\\x00z"},
      {"the escape character itself", "back\\slash", "back\\\\slash"},
      {"a C1 control (CSI)",
       "\xC2\x9B"
       "31m",
       "\\u009B31m"},
      {"a raw 8-bit CSI byte",
       "\x9B"
       "31m",
       "\\x9B31m"},
      {"a cut sequence", "\xE2\x86", "\\xE2\\x86"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(printableText(c.given), c.shown);
  }
}

}  // namespace
}  // namespace ixa
