#pragma once
// One input of a DSP device and its adjustable functions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json_helper.h"

namespace ixa {

// Band of an input; the index is the number stored in the device image.
enum class InputType { UNDEFINED, VHF, UHF, VHFUHF, BAND, SAT };
// How an input's attenuation value is presented and edited.
enum class InputAttenuationType { ONOFF, ATTEN, AMPLIF, LEVEL, VALUES4 };

const std::vector<std::string>& inputTypeNames();
const std::string& toString(InputType type);
const std::vector<std::string>& inputAttenuationTypeNames();
const std::string& toString(InputAttenuationType type);

struct Input {
  // LTE protection: `value` indexes extras.lte.availables.
  struct _Lte {
    bool support = false;
    bool userChange = false;
    std::int64_t value = 0;

    static _Lte fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _Lte&) const = default;
  };

  // AGC threshold, dBµV.
  struct _Threshold {
    bool support = false;
    bool userChange = false;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t value = 0;

    static _Threshold fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _Threshold&) const = default;
  };

  // Attenuation or gain; `floor` is the display offset.
  struct _Attenuation {
    bool support = false;
    bool userChange = false;
    InputAttenuationType type = InputAttenuationType::ONOFF;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t step = 0;
    std::int64_t floor = 0;
    std::int64_t value = 0;

    static _Attenuation fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _Attenuation&) const = default;
  };

  // Remote DC supply on the input.
  struct _Dc {
    bool support = false;
    bool userChange = false;
    bool value = false;

    static _Dc fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _Dc&) const = default;
  };

  // DAB switch; only the input that can carry DAB has one, and the user never locks it.
  struct _SwitchDab {
    bool support = false;
    bool value = false;

    static _SwitchDab fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _SwitchDab&) const = default;
  };

  std::int64_t id = 0;  // equals the input's position in the device's list
  std::string name;     // "FM", "DAB" or "AUX" in it marks the special inputs
  InputType type = InputType::UNDEFINED;
  bool support = false;
  _Lte lte;
  _Threshold thres;
  _Attenuation att;
  _Dc dc;
  std::optional<_SwitchDab> switchdab;

  static Input fromJson(const Json& json);
  // Absent switchdab is written as null.
  Json toJson() const;

  // Working copy for the editors: always carries a switchdab (an absent one becomes a present
  // one with support and value false), so the editor can bind to it.
  static Input from(const Input& input);

  // Sets `type` to the InputType with index n when 0 <= n <= 5; otherwise leaves it.
  void setInputTypeIndex(std::int64_t n);
  // The number the image stores: the type's index, except SAT which is stored as 0.
  std::int64_t getInputTypeIndex() const;

  bool operator==(const Input&) const = default;
};

}  // namespace ixa
