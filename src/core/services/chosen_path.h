#pragma once
#include <functional>
#include <optional>
#include <string>

namespace ixa {

// Answer of a file chooser: the chosen path, or nothing when the user cancelled (or the chooser
// could not be shown). A chooser calls it exactly once, either before returning or later from
// the event loop, so a logic object can wait for it without blocking the loop.
using ChosenPathFn = std::function<void(std::optional<std::string> path)>;

}  // namespace ixa
