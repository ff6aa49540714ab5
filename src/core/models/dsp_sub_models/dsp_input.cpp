/*
 * Converts one input and its adjustable functions between JSON and structs, and maps its enums to
 * names and stored numbers. Input::fromJson passes each nested object to the matching record's
 * reader, and Input::toJson reverses this. Enums travel as text: reading turns a name into its
 * position in a name list, and writing looks the name up again through toString. Separately, the
 * type index methods translate the input type to and from a plain number.
 */
#include "models/dsp_sub_models/dsp_input.h"

namespace ixa {

const std::vector<std::string>& inputTypeNames() {
  // The order must match InputType, since positions are cast straight to the enum: "VHFUHF" at
  // position 3 becomes InputType::VHFUHF. The list is built once on the first call, so returned
  // references stay valid while the program runs.
  static const std::vector<std::string> names{"UNDEFINED", "VHF", "UHF", "VHFUHF", "BAND", "SAT"};
  return names;
}

const std::string& toString(InputType type) {
  // at() throws std::out_of_range if an enumerator was added without a name.
  return inputTypeNames().at(static_cast<std::size_t>(type));
}

const std::vector<std::string>& inputAttenuationTypeNames() {
  // Same rule as for the input types: the position of a name is the value of its
  // InputAttenuationType.
  static const std::vector<std::string> names{"ONOFF", "ATTEN", "AMPLIF", "LEVEL", "VALUES4"};
  return names;
}

const std::string& toString(InputAttenuationType type) {
  return inputAttenuationTypeNames().at(static_cast<std::size_t>(type));
}

Input::_Lte Input::_Lte::fromJson(const Json& json) {
  using namespace json_read;
  return _Lte{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .value = requireInt(json, "value"),
  };
}

Json Input::_Lte::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"value", value}};
}

Input::_Threshold Input::_Threshold::fromJson(const Json& json) {
  using namespace json_read;
  return _Threshold{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .min = requireInt(json, "min"),
      .max = requireInt(json, "max"),
      .value = requireInt(json, "value"),
  };
}

Json Input::_Threshold::toJson() const {
  return Json{{"support", support},
              {"userChange", userChange},
              {"min", min},
              {"max", max},
              {"value", value}};
}

Input::_Attenuation Input::_Attenuation::fromJson(const Json& json) {
  using namespace json_read;
  return _Attenuation{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .type =
          static_cast<InputAttenuationType>(requireEnum(json, "type", inputAttenuationTypeNames())),
      .min = requireInt(json, "min"),
      .max = requireInt(json, "max"),
      .step = requireInt(json, "step"),
      .floor = requireInt(json, "floor"),
      .value = requireInt(json, "value"),
  };
}

Json Input::_Attenuation::toJson() const {
  // `type` goes out as its name, not its number, because fromJson looks it up by name.
  return Json{{"support", support},
              {"userChange", userChange},
              {"type", toString(type)},
              {"min", min},
              {"max", max},
              {"step", step},
              {"floor", floor},
              {"value", value}};
}

Input::_Dc Input::_Dc::fromJson(const Json& json) {
  using namespace json_read;
  return _Dc{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .value = requireBool(json, "value"),
  };
}

Json Input::_Dc::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"value", value}};
}

Input::_SwitchDab Input::_SwitchDab::fromJson(const Json& json) {
  using namespace json_read;
  return _SwitchDab{
      .support = requireBool(json, "support"),
      .value = requireBool(json, "value"),
  };
}

Json Input::_SwitchDab::toJson() const { return Json{{"support", support}, {"value", value}}; }

Input Input::fromJson(const Json& json) {
  using namespace json_read;
  // `switchdab` is the only optional record here; the other four are required of each input.
  return Input{
      .id = requireInt(json, "id"),
      .name = requireString(json, "name"),
      .type = static_cast<InputType>(requireEnum(json, "type", inputTypeNames())),
      .support = requireBool(json, "support"),
      .lte = requireRecord<_Lte>(json, "lte", &_Lte::fromJson),
      .thres = requireRecord<_Threshold>(json, "thres", &_Threshold::fromJson),
      .att = requireRecord<_Attenuation>(json, "att", &_Attenuation::fromJson),
      .dc = requireRecord<_Dc>(json, "dc", &_Dc::fromJson),
      .switchdab = optionalRecord<_SwitchDab>(json, "switchdab", &_SwitchDab::fromJson),
  };
}

Json Input::toJson() const {
  return Json{{"id", id},
              {"name", name},
              {"type", toString(type)},
              {"support", support},
              {"lte", lte.toJson()},
              {"thres", thres.toJson()},
              {"att", att.toJson()},
              {"dc", dc.toJson()},
              {"switchdab", jsonOrNull(switchdab)}};
}

Input Input::from(const Input& input) {
  Input copy = input;
  // Only an absent switch is filled in; an existing one keeps its values. After filling, the copy
  // no longer compares equal to its source, and toJson writes an object where the source gives
  // null.
  if (!copy.switchdab) copy.switchdab = _SwitchDab{.support = false, .value = false};
  return copy;
}

void Input::setInputTypeIndex(std::int64_t n) {
  // SAT, the last enumerator, is the upper limit, so 5 is accepted while -1 and 6 change nothing.
  // An enumerator added after SAT needs this limit moved.
  if (n >= 0 && n <= static_cast<std::int64_t>(InputType::SAT)) type = static_cast<InputType>(n);
}

std::int64_t Input::getInputTypeIndex() const {
  // VHFUHF gives 3, but SAT gives 0, the same number as UNDEFINED. Passing that 0 to
  // setInputTypeIndex therefore yields UNDEFINED, not SAT.
  return type == InputType::SAT ? 0 : static_cast<std::int64_t>(type);
}

}  // namespace ixa
