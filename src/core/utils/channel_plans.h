#pragma once
// Channel plans: how channel indices relate to frequencies for one region.
//
// A plan numbers its channels contiguously: VHF from index 0, then one DAB index, then UHF
// (vhf.lower == 0, dab.index == vhf.upper + 1, uhf.lower == dab.index + 1). The lookup table
// built from a plan therefore holds channel index k at position k. Frequencies are in MHz.
//
// Decoding is strict (JsonDecodeError naming the key path); reals accept integers, integer
// fields reject 8.0.
#include <cstdint>
#include <string>
#include <vector>

#include "utils/json_helper.h"

namespace ixa {

struct LookUpTableElement {
  std::int64_t chIndex = 0;
  std::string chName;
  double chFreq = 0.0;

  bool operator==(const LookUpTableElement&) const = default;
};

// One channel raster (VHF or UHF share the keys).
struct _vhfPlan {
  std::int64_t floor = 0;     // number in the first channel's label
  double freqStart = 0.0;     // centre of the first channel, MHz
  std::int64_t freqStep = 0;  // spacing, MHz
  std::int64_t lower = 0;     // index of the first channel
  std::string prefix;
  std::int64_t upper = 0;  // index of the last channel

  static _vhfPlan fromJson(const Json& json);
  Json toJson() const;
};
using _uhfPlan = _vhfPlan;

struct _dabPlan {
  std::int64_t index = 0;      // the one index standing for the whole DAB band
  std::vector<double> values;  // [0] lower edge, [1] upper edge, MHz

  static _dabPlan fromJson(const Json& json);
  Json toJson() const;
};

// Highest usable channel index under 4G / 5G protection.
struct _ltePlan {
  std::int64_t index4G = 0;
  std::int64_t index5G = 0;

  static _ltePlan fromJson(const Json& json);
  Json toJson() const;
};

struct Plan {
  std::int64_t id = 0;
  std::string name;
  _vhfPlan vhf;
  _dabPlan dab;
  _uhfPlan uhf;
  _ltePlan lte;

  static Plan fromJson(const Json& json);
  Json toJson() const;

  // VHF ascending, the DAB entry, UHF ascending. Throws std::out_of_range when the DAB
  // band has fewer than two edges.
  std::vector<LookUpTableElement> buildLookUpTable() const;

  // lte.index4G for "4G", lte.index5G for "5G", uhf.upper for anything else.
  std::int64_t getLteIndex(const std::string& lte) const;
};

class Channel_Plans {
 public:
  std::vector<Plan> plans;

  // Reads assets/configs/channel_plans.json; failures throw.
  static Channel_Plans getFromJsonAsset();
  static Channel_Plans fromJson(const Json& json);
  Json toJson() const;

  // The plan at position n, or the first plan when n is out of range.
  // Throws std::out_of_range when there is no plan at all.
  const Plan& getPlan(std::int64_t n) const;
};

}  // namespace ixa
