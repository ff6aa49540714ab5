#pragma once
// Numbered places in translated texts: "output %1 is already passed from %2". Each language puts
// the names and channels where its own word order wants them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace ixa {

// `pattern` with each "%N" (N from 1 to 9) replaced by the N-th argument. A place without an
// argument and a "%" not followed by a digit stay as they are.
std::string withArgs(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace ixa
