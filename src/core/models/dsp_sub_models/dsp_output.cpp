/*
 * Converts one output between JSON and structs: its attenuation, its slope and its VHF
 * attenuation. Output::fromJson sends each nested object to a record reader and Output::toJson
 * mirrors it, with the attenuation type stored as a name.
 */
#include "models/dsp_sub_models/dsp_output.h"

namespace ixa {

const std::vector<std::string>& outputAttenuationTypeNames() {
  // Positions must match OutputAttenuationType. This list ends at "LEVEL"; "VALUES4" exists only
  // for inputs, so the two lists can't be exchanged.
  static const std::vector<std::string> names{"ONOFF", "ATTEN", "AMPLIF", "LEVEL"};
  return names;
}

const std::string& toString(OutputAttenuationType type) {
  // An enumerator without a name in the list makes at() throw std::out_of_range.
  return outputAttenuationTypeNames().at(static_cast<std::size_t>(type));
}

Output::_Attenuation Output::_Attenuation::fromJson(const Json& json) {
  using namespace json_read;
  return _Attenuation{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .type = static_cast<OutputAttenuationType>(requireEnum(json, "type", outputAttenuationTypeNames())),
      .min = requireInt(json, "min"),
      .max = requireInt(json, "max"),
      .step = requireInt(json, "step"),
      .floor = requireInt(json, "floor"),
      .value = requireInt(json, "value"),
  };
}

Json Output::_Attenuation::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"type", toString(type)},
              {"min", min},         {"max", max},               {"step", step},
              {"floor", floor},     {"value", value}};
}

Output::_SteppedValue Output::_SteppedValue::fromJson(const Json& json) {
  using namespace json_read;
  return _SteppedValue{
      .support = requireBool(json, "support"),
      .userChange = requireBool(json, "userChange"),
      .min = requireInt(json, "min"),
      .max = requireInt(json, "max"),
      .step = requireInt(json, "step"),
      .value = requireInt(json, "value"),
  };
}

Json Output::_SteppedValue::toJson() const {
  return Json{{"support", support}, {"userChange", userChange}, {"min", min},
              {"max", max},         {"step", step},             {"value", value}};
}

Output Output::fromJson(const Json& json) {
  using namespace json_read;
  // _Slope and _AttenuationVhf are aliases of _SteppedValue, so one reader serves both. The
  // compiler would not notice if the two were swapped; only the keys keep them apart.
  return Output{
      .id = requireInt(json, "id"),
      .name = requireString(json, "name"),
      .att = requireRecord<_Attenuation>(json, "att", &_Attenuation::fromJson),
      .slope = requireRecord<_Slope>(json, "slope", &_Slope::fromJson),
      .attvhf = requireRecord<_AttenuationVhf>(json, "attvhf", &_AttenuationVhf::fromJson),
  };
}

Json Output::toJson() const {
  return Json{{"id", id},
              {"name", name},
              {"att", att.toJson()},
              {"slope", slope.toJson()},
              {"attvhf", attvhf.toJson()}};
}

// Returning by value copies the strings and records, so edits to the result leave the source
// unchanged.
Output Output::from(const Output& output) { return output; }

}  // namespace ixa
