/*
 * Builds a map from image offset to the field that claims it, then answers lookups from that map.
 * The constructor fills it from the layout's JSON form, so a key added there gets its name without
 * a change here. The const lookups only read the map, and the text form of an offset is built on
 * the plain field lookup.
 */
#include "codec/layout_fields.h"

#include "utils/cfg_versions.h"
#include "utils/json_helper.h"

namespace ixa {
namespace {

// Keys of a layout that hold no offset.
bool notAnOffset(const std::string& key) {
  return key == "name" || key == "index" || key == "nbytes" || key == "nelements";
}

}  // namespace

LayoutFieldMap::LayoutFieldMap(const cfg_version& version) {
  const auto claim = [this](const Json& value, const std::string& key,
                            std::optional<std::int64_t> record, std::int64_t shift) {
    const auto one = [&](const Json& offset) {
      // A value that is not an integer claims nothing, nor does an offset that is negative after
      // the shift. Where two keys list the same offset, try_emplace keeps the one met first.
      if (!offset.is_number_integer()) return;
      const std::int64_t at = offset.get<std::int64_t>() + shift;
      if (at < 0) return;
      fields_.try_emplace(static_cast<std::size_t>(at), LayoutField{key, record});
    };
    if (value.is_array()) {
      for (const Json& offset : value) one(offset);
    } else {
      one(value);
    }
  };
  // Kept in a local because items() refers to the object it is called on, which must outlive the
  // loop.
  const Json layout = version.toJson();
  for (const auto& [key, value] : layout.items()) {
    if (notAnOffset(key) || value.is_null()) continue;
    if (!value.is_object()) {
      claim(value, key, std::nullopt, 0);
      continue;
    }
    if (key == "barcode") {
      const std::int64_t start = value.value("start", std::int64_t{0});
      for (std::int64_t i = 0; i < value.value("nbytes", std::int64_t{0}); ++i) {
        claim(Json(start + i), key, std::nullopt, 0);
      }
      continue;
    }
    // A record array (inputs, output, css) repeats its offsets every `nbytes`; a single record
    // (bifm, aux, dab, sat) has no `nbytes` or 0.
    const std::int64_t stride = value.value("nbytes", std::int64_t{0});
    const std::int64_t count = stride > 0 ? value.value("nelements", std::int64_t{1}) : 1;
    // Each record claims the same member offsets moved by its number times the stride: with nbytes
    // 16, a member at offset 5 is claimed at 5, 21 and 37 for records 0, 1 and 2.
    for (std::int64_t record = 0; record < count; ++record) {
      for (const auto& [member, offsets] : value.items()) {
        if (notAnOffset(member) || offsets.is_null()) continue;
        claim(offsets, key + "." + member,
              stride > 0 ? std::optional<std::int64_t>(record) : std::nullopt, record * stride);
      }
    }
  }
}

std::optional<LayoutField> LayoutFieldMap::fieldAt(std::size_t offset) const {
  const auto found = fields_.find(offset);
  if (found == fields_.end()) return std::nullopt;
  return found->second;
}

std::string LayoutFieldMap::nameAt(std::size_t offset) const {
  const std::string where = "offset " + std::to_string(offset);
  const auto field = fieldAt(offset);
  if (!field) return where;
  if (field->record) {
    return field->key + " (record " + std::to_string(*field->record) + ", " + where + ")";
  }
  return field->key + " (" + where + ")";
}

std::vector<std::size_t> LayoutFieldMap::offsetsOf(const std::string& key) const {
  std::vector<std::size_t> offsets;
  for (const auto& [offset, field] : fields_) {
    // The dot in the prefix keeps "css" from matching a longer key that merely begins with those
    // letters. The map's ordering gives ascending offsets.
    if (field.key == key || field.key.rfind(key + ".", 0) == 0) offsets.push_back(offset);
  }
  return offsets;
}

}  // namespace ixa
