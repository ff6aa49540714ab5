#pragma once
// Pieces shared by the detail editors.
#include <cstdint>
#include <string>

namespace ixa {

// How a detail editor is left. The back arrow returns nothing; CONFIRM and a back request from
// the system (Escape, closing the page) return the working copy.
enum class CloseReason { Confirm, BackArrow, SystemBack };

// One entry of a drop-down list: the value the editor receives and the text shown.
struct DropDownItem {
  std::int64_t value = 0;
  std::string text;

  bool operator==(const DropDownItem&) const = default;
};

}  // namespace ixa
