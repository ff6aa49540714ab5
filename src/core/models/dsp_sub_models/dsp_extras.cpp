/*
 * Converts the device-wide extra functions between JSON and plain structs, with one small record
 * per function. Extras::fromJson takes the name and hands each nested object to the reader of its
 * own record; Extras::toJson goes back over the same keys through each record's toJson. The keys
 * are spelled out separately for reading and for writing, so renaming one means changing both
 * places.
 */
#include "models/dsp_sub_models/dsp_extras.h"

namespace ixa {

// `value` is a position, not a voltage: with availables 0, 12, 24 a value of 1 stands for 12
// volts. It is stored as read, without being compared with the length of the list.
Extras::_remoteDC Extras::_remoteDC::fromJson(const Json& json) {
  using namespace json_read;
  // Designated initialisers must stand in the declaration order of the members, and they are
  // evaluated in that order. Moving a field in the header means moving it here too.
  return _remoteDC{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .availables = requireIntList(json, "availables"),
      .value = requireInt(json, "value"),
  };
}

Json Extras::_remoteDC::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"availables", availables}, {"value", value}};
}

Extras::_fastAGC Extras::_fastAGC::fromJson(const Json& json) {
  using namespace json_read;
  return _fastAGC{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .value = requireBool(json, "value"),
  };
}

Json Extras::_fastAGC::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"value", value}};
}

Extras::_monitor Extras::_monitor::fromJson(const Json& json) {
  using namespace json_read;
  return _monitor{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .value = requireBool(json, "value"),
  };
}

Json Extras::_monitor::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"value", value}};
}

Extras::_autotuning Extras::_autotuning::fromJson(const Json& json) {
  using namespace json_read;
  // `value` is a number here, while _fastAGC and _monitor read a bool, so the mode is not limited
  // to two settings.
  return _autotuning{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .value = requireInt(json, "value"),
  };
}

Json Extras::_autotuning::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"value", value}};
}

Extras::_lte Extras::_lte::fromJson(const Json& json) {
  using namespace json_read;
  // No `value` is read, because the choice itself is held by the inputs in Input::_Lte. With
  // takefrom 2, the lte.value of the input at position 2 is the one shown.
  return _lte{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .singleSet = requireBool(json, "singleSet"),
      .availables = requireStringList(json, "availables"),
      .takefrom = requireInt(json, "takefrom"),
  };
}

Json Extras::_lte::toJson() const {
  return Json{{"support", support},
              {"userChange", userChange},
              {"singleSet", singleSet},
              {"availables", availables},
              {"takefrom", takefrom}};
}

Extras::_plans Extras::_plans::fromJson(const Json& json) {
  using namespace json_read;
  // Names and plans share one index, so reordering `availables` alone would make a stored `value`
  // show the name of a different plan.
  return _plans{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .availables = requireStringList(json, "availables"),
      .value = requireInt(json, "value"),
  };
}

Json Extras::_plans::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"availables", availables}, {"value", value}};
}

Extras::_fir Extras::_fir::fromJson(const Json& json) {
  using namespace json_read;
  return _fir{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .availables = requireStringList(json, "availables"),
      .value = requireInt(json, "value"),
  };
}

Json Extras::_fir::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"availables", availables}, {"value", value}};
}

Extras::_threshold Extras::_threshold::fromJson(const Json& json) {
  using namespace json_read;
  // `step` is the one field read as optional, which keeps an absent step distinct from a step of
  // 0.
  return _threshold{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .singleSet = requireBool(json, "singleSet"),
      .min = requireInt(json, "min"),
      .max = requireInt(json, "max"),
      .value = requireInt(json, "value"),
      .step = optionalInt(json, "step"),
  };
}

Json Extras::_threshold::toJson() const {
  // A threshold that was read with a step loses it here, so a copy read back from this object need
  // not compare equal to the original.
  return Json{{"support", support}, {"userChange", userChange}, {"singleSet", singleSet},
              {"min", min},         {"max", max},               {"value", value}};
}

Extras Extras::fromJson(const Json& json) {
  using namespace json_read;
  // Each record type supplies its own fromJson as the parser for its object. Keys and type names
  // differ in case: _fastAGC is stored under "fastagc".
  return Extras{
      .name = requireString(json, "name"),
      .remoteDC = requireRecord<_remoteDC>(json, "remoteDC", &_remoteDC::fromJson),
      .fastagc = requireRecord<_fastAGC>(json, "fastagc", &_fastAGC::fromJson),
      .monitor = requireRecord<_monitor>(json, "monitor", &_monitor::fromJson),
      .autotuning = requireRecord<_autotuning>(json, "autotuning", &_autotuning::fromJson),
      .lte = requireRecord<_lte>(json, "lte", &_lte::fromJson),
      .plans = requireRecord<_plans>(json, "plans", &_plans::fromJson),
      .fir = requireRecord<_fir>(json, "fir", &_fir::fromJson),
      .threshold = requireRecord<_threshold>(json, "threshold", &_threshold::fromJson),
  };
}

Json Extras::toJson() const {
  return Json{{"name", name},
              {"remoteDC", remoteDC.toJson()},
              {"fastagc", fastagc.toJson()},
              {"monitor", monitor.toJson()},
              {"autotuning", autotuning.toJson()},
              {"lte", lte.toJson()},
              {"plans", plans.toJson()},
              {"fir", fir.toJson()},
              {"threshold", threshold.toJson()}};
}

// Value semantics already give every sub-record and list its own storage.
Extras Extras::from(const Extras& extras) { return extras; }

}  // namespace ixa
