#pragma once
// One output of a DSP device: attenuation, slope and VHF attenuation.
#include <cstdint>
#include <string>
#include <vector>

#include "utils/json_helper.h"

namespace ixa {

// How an output's attenuation value is presented and edited.
enum class OutputAttenuationType { ONOFF, ATTEN, AMPLIF, LEVEL };

const std::vector<std::string>& outputAttenuationTypeNames();
const std::string& toString(OutputAttenuationType type);

struct Output {
  struct _Attenuation {
    bool support = false;
    bool userChange = false;
    OutputAttenuationType type = OutputAttenuationType::ONOFF;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t step = 0;
    std::int64_t floor = 0;
    std::int64_t value = 0;

    static _Attenuation fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _Attenuation&) const = default;
  };

  // A value stepped between limits; the slope and the VHF attenuation share this shape.
  struct _SteppedValue {
    bool support = false;
    bool userChange = false;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t step = 0;
    std::int64_t value = 0;

    static _SteppedValue fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _SteppedValue&) const = default;
  };
  using _Slope = _SteppedValue;
  // Attenuation applied to the VHF part of the output.
  using _AttenuationVhf = _SteppedValue;

  std::int64_t id = 0;
  std::string name;
  _Attenuation att;
  _Slope slope;
  _AttenuationVhf attvhf;

  static Output fromJson(const Json& json);
  Json toJson() const;
  // Working copy for the editors, independent of the original.
  static Output from(const Output& output);

  bool operator==(const Output&) const = default;
};

}  // namespace ixa
