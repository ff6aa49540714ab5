#pragma once
// Which field of a configuration layout a byte of the image belongs to: the names a mismatch, a
// check or a log line uses to say where two images differ ("css.outputFreq (record 3, offset
// 123)"), read from the layout itself so that a new layout names its own fields.
//
// Guarantees: every offset the layout lists (single offsets, offset lists, the records of the
// record arrays at `k * nbytes`, the barcode's characters, the start and end markers) is named;
// a byte that no field claims is "offset N". Record numbers count from 0, as the codec's errors
// do. The names say where, never what the bytes hold.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ixa {

struct cfg_version;

struct LayoutField {
  std::string key;                      // "css.outputFreq", "pswUser", "barcode"
  std::optional<std::int64_t> record;   // within a record array
  bool operator==(const LayoutField&) const = default;
};

class LayoutFieldMap final {
 public:
  explicit LayoutFieldMap(const cfg_version& version);

  // The field at `offset`, or nothing when no field of the layout claims it.
  std::optional<LayoutField> fieldAt(std::size_t offset) const;
  // "css.outputFreq (record 3, offset 123)", "pswUser (offset 22)", "offset 40".
  std::string nameAt(std::size_t offset) const;
  // Every offset of the top-level key `key` ("relHW", "serialNbr", "barcode", "inputs"), in order.
  std::vector<std::size_t> offsetsOf(const std::string& key) const;

 private:
  std::map<std::size_t, LayoutField> fields_;
};

}  // namespace ixa
