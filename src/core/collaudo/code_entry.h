#pragma once
// One entry of a bench selection list: a short code that goes into the barcode, and a name.
#include <string>

namespace ixa {

struct CodeEntry {
  std::string code;
  std::string name;

  // "[code] name", or "[code]" for an entry without a name.
  std::string label() const { return "[" + code + "]" + (name.empty() ? "" : " " + name); }

  bool operator==(const CodeEntry&) const = default;
};

}  // namespace ixa
