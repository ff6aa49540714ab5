#pragma once
// Text from outside (a file name, a command-line word) made safe to print on a terminal.
#include <string>
#include <string_view>

namespace ixa {

// `text` with every control character shown as an escape instead of being sent to the terminal:
// "\e", "\a", "\n", "\t", "\r", "\\" and "\xNN" for the other C0 bytes and DEL, "\u0080" ..
// "\u009F" for the C1 controls (which some terminals obey like escape sequences), and "\xNN" for
// each byte that is not UTF-8. Printable UTF-8 passes as it is.
std::string printableText(std::string_view text);

}  // namespace ixa
