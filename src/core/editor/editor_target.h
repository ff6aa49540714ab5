#pragma once
// A detail screen named on the command line ("slot:3", "input:1", "output:2", "extras"), so a
// screenshot can show it. Numbers count from 1 as the screens show them: "slot:3" is the slot
// the frame shows as #3 (Filter 3); "input:1" and "output:1" are the first of their lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ixa {

struct EditorTarget {
  enum class Kind { Input, Slot, Output, Extras };

  Kind kind = Kind::Extras;
  std::int64_t number = 0;  // from 1; 0 for extras

  bool operator==(const EditorTarget&) const = default;
};

// Nothing when `text` is not one of the forms above (an unknown kind, a missing, zero or
// malformed number, a number after "extras").
std::optional<EditorTarget> parseEditorTarget(std::string_view text);

}  // namespace ixa
