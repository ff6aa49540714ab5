/*
 * Converts one filter slot between JSON and Slot, including its optional shift settings.
 * Slot::fromJson reads the flags through _Flags, which reads three _Item records, and toJson nests
 * them the same way.
 */
#include "models/dsp_sub_models/dsp_slot.h"

namespace ixa {

Slot::_Item Slot::_Item::fromJson(const Json& json) {
  using namespace json_read;
  return _Item{
      .min = requireInt(json, "min"),
      .max = requireInt(json, "max"),
      .zero = requireInt(json, "zero"),
      .value = requireInt(json, "value"),
  };
}

Json Slot::_Item::toJson() const {
  return Json{{"min", min}, {"max", max}, {"zero", zero}, {"value", value}};
}

Slot::_Flags Slot::_Flags::fromJson(const Json& json) {
  using namespace json_read;
  return _Flags{
      .bwshift = requireRecord<_Item>(json, "bwshift", &_Item::fromJson),
      .fshift = requireRecord<_Item>(json, "fshift", &_Item::fromJson),
      .levshift = requireRecord<_Item>(json, "levshift", &_Item::fromJson),
  };
}

Json Slot::_Flags::toJson() const {
  return Json{
      {"bwshift", bwshift.toJson()}, {"fshift", fshift.toJson()}, {"levshift", levshift.toJson()}};
}

Slot Slot::fromJson(const Json& json) {
  using namespace json_read;
  // `overlap` and `flags` are the two optional fields; the other six are required.
  return Slot{
      .id = requireInt(json, "id"),
      .enable = requireBool(json, "enable"),
      .inNum = requireInt(json, "inNum"),
      .inIndex = requireInt(json, "inIndex"),
      .outIndex = requireInt(json, "outIndex"),
      .bandIndex = requireInt(json, "bandIndex"),
      .overlap = optionalBool(json, "overlap"),
      .flags = optionalRecord<_Flags>(json, "flags", &_Flags::fromJson),
  };
}

Json Slot::toJson() const {
  // Both optional fields keep their key even when empty, with null as the value, so the object has
  // the same eight keys for every slot.
  return Json{{"id", id},
              {"enable", enable},
              {"inNum", inNum},
              {"inIndex", inIndex},
              {"outIndex", outIndex},
              {"bandIndex", bandIndex},
              {"overlap", jsonOrNull(overlap)},
              {"flags", jsonOrNull(flags)}};
}

Slot Slot::from(const Slot& slot) {
  Slot copy = slot;
  // An overlap result belongs to the slot it was found for, so the copy starts without one. The
  // source keeps its own, and `flags` is copied along.
  copy.overlap.reset();
  return copy;
}

}  // namespace ixa
