#pragma once
// One row on the right of a summary panel (info, input, output, extras): a label and what
// follows it. The widgets draw a row by its kind; dsptool prints it as "label text".
#include <string>
#include <vector>

namespace ixa {

struct PanelRow {
  enum class Kind {
    Text,    // `text` after the label (`small`: in small type)
    Mark,    // a tick in a circle when `on`, a cross in a circle otherwise
    Toggle,  // a toggle drawn on when `on`, off otherwise
    Bar,     // a horizontal bar filled to `fraction` (0..1) with `text` in its middle
    Blank,   // an empty line one unit high
  };

  std::string label;
  Kind kind = Kind::Text;
  std::string text;
  bool on = false;
  double fraction = 0.0;
  bool small = false;

  bool operator==(const PanelRow&) const = default;
};

// A row's label without the separator the panel draws after it: "DC:" -> "DC", "AMPLI: " ->
// "AMPLI" (a column header of the report, the middle of a difference's subject).
inline std::string bareLabel(std::string label) {
  while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.pop_back();
  return label;
}

// A summary panel: its title on the left, optional small lines under the title, rows on the
// right in display order.
struct PanelContent {
  std::string title;
  std::vector<std::string> titleLines;
  std::vector<PanelRow> rows;

  bool operator==(const PanelContent&) const = default;
};

}  // namespace ixa
