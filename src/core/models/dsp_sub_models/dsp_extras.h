#pragma once
// Device-wide extra functions of a DSP device.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json_helper.h"

namespace ixa {

struct Extras {
  // Remote supply voltage: `value` indexes `availables` (volts).
  struct _remoteDC {
    bool support = false;
    bool userChange = false;
    std::vector<std::int64_t> availables;
    std::int64_t value = 0;

    static _remoteDC fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _remoteDC&) const = default;
  };

  struct _fastAGC {
    bool support = false;
    bool userChange = false;
    bool value = false;

    static _fastAGC fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _fastAGC&) const = default;
  };

  struct _monitor {
    bool support = false;
    bool userChange = false;
    bool value = false;

    static _monitor fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _monitor&) const = default;
  };

  // Tuning mode.
  struct _autotuning {
    bool support = false;
    bool userChange = false;
    std::int64_t value = 0;

    static _autotuning fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _autotuning&) const = default;
  };

  // LTE choices. With singleSet one choice applies to every input; `takefrom` is the position
  // of the input whose lte.value is shown.
  struct _lte {
    bool support = false;
    bool userChange = false;
    bool singleSet = false;
    std::vector<std::string> availables;
    std::int64_t takefrom = 0;

    static _lte fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _lte&) const = default;
  };

  // Selected channel plan: `value` indexes the plan list and `availables` (their names).
  struct _plans {
    bool support = false;
    bool userChange = false;
    std::vector<std::string> availables;
    std::int64_t value = 0;

    static _plans fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _plans&) const = default;
  };

  // Filter shape; the choices include "AUTO" and "MAN".
  struct _fir {
    bool support = false;
    bool userChange = false;
    std::vector<std::string> availables;
    std::int64_t value = 0;

    static _fir fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const _fir&) const = default;
  };

  // Device-wide AGC threshold; with singleSet it is copied to every input.
  struct _threshold {
    bool support = false;
    bool userChange = false;
    bool singleSet = false;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t value = 0;
    std::optional<std::int64_t> step;

    static _threshold fromJson(const Json& json);
    // Written without `step`.
    Json toJson() const;
    bool operator==(const _threshold&) const = default;
  };

  std::string name;
  _remoteDC remoteDC;
  _fastAGC fastagc;
  _monitor monitor;
  _autotuning autotuning;
  _lte lte;
  _plans plans;
  _fir fir;
  _threshold threshold;

  static Extras fromJson(const Json& json);
  Json toJson() const;
  // Working copy for the editors: every sub-record and list is its own.
  static Extras from(const Extras& extras);

  bool operator==(const Extras&) const = default;
};

}  // namespace ixa
