/*
 * Turns a command line word such as "slot:3" into a screen kind and a number, or into nothing when
 * a part of it is wrong.
 */
#include "editor/editor_target.h"

#include <charconv>

namespace ixa {

std::optional<EditorTarget> parseEditorTarget(std::string_view text) {
  if (text == "extras") return EditorTarget{EditorTarget::Kind::Extras, 0};
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = text.substr(0, colon);
  const std::string_view digits = text.substr(colon + 1);
  EditorTarget target;
  if (kind == "input") {
    target.kind = EditorTarget::Kind::Input;
  } else if (kind == "slot") {
    target.kind = EditorTarget::Kind::Slot;
  } else if (kind == "output") {
    target.kind = EditorTarget::Kind::Output;
  } else {
    return std::nullopt;
  }
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), target.number);
  // from_chars stops at the first character that is not a digit, so "3x" leaves end short and is
  // refused. It does read "-1", which the lower bound then refuses.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      target.number < 1)
    return std::nullopt;
  return target;
}

}  // namespace ixa
