#include "utils/channel_plans.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr const char* kTag = "channel_plans";
constexpr const char* kAsset = "assets/configs/channel_plans.json";

using namespace json_read;

// Label of a raster channel: prefix, then the number with at least two digits.
std::string channelLabel(const std::string& prefix, std::int64_t number) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(number));
  return prefix + digits;
}

void appendRaster(std::vector<LookUpTableElement>& table, const _vhfPlan& raster) {
  for (std::int64_t i = 0; i <= raster.upper - raster.lower; ++i) {
    table.push_back(LookUpTableElement{
        .chIndex = raster.lower + i,
        .chName = channelLabel(raster.prefix, raster.floor + i),
        .chFreq = raster.freqStart + static_cast<double>(raster.freqStep * i),
    });
  }
}

}  // namespace

_vhfPlan _vhfPlan::fromJson(const Json& json) {
  _vhfPlan r;
  r.floor = requireInt(json, "floor");
  r.freqStart = requireReal(json, "freqStart");
  r.freqStep = requireInt(json, "freqStep");
  r.lower = requireInt(json, "lower");
  r.prefix = requireString(json, "prefix");
  r.upper = requireInt(json, "upper");
  return r;
}

Json _vhfPlan::toJson() const {
  return Json{{"floor", floor}, {"freqStart", freqStart}, {"freqStep", freqStep},
              {"lower", lower}, {"prefix", prefix},       {"upper", upper}};
}

_dabPlan _dabPlan::fromJson(const Json& json) {
  _dabPlan r;
  r.index = requireInt(json, "index");
  r.values = requireRealList(json, "values");
  return r;
}

Json _dabPlan::toJson() const { return Json{{"index", index}, {"values", values}}; }

_ltePlan _ltePlan::fromJson(const Json& json) {
  return _ltePlan{.index4G = requireInt(json, "index4G"), .index5G = requireInt(json, "index5G")};
}

Json _ltePlan::toJson() const { return Json{{"index4G", index4G}, {"index5G", index5G}}; }

Plan Plan::fromJson(const Json& json) {
  Plan p;
  // Read in the file's key order, so the first faulty key is the one reported.
  p.dab = requireRecord<_dabPlan>(json, "dab", &_dabPlan::fromJson);
  p.id = requireInt(json, "id");
  p.name = requireString(json, "name");
  p.uhf = requireRecord<_uhfPlan>(json, "uhf", &_uhfPlan::fromJson);
  p.vhf = requireRecord<_vhfPlan>(json, "vhf", &_vhfPlan::fromJson);
  p.lte = requireRecord<_ltePlan>(json, "lte", &_ltePlan::fromJson);
  return p;
}

Json Plan::toJson() const {
  return Json{{"id", id},
              {"name", name},
              {"vhf", vhf.toJson()},
              {"dab", dab.toJson()},
              {"uhf", uhf.toJson()},
              {"lte", lte.toJson()}};
}

std::vector<LookUpTableElement> Plan::buildLookUpTable() const {
  logInfo("Plan.buildLookUpTable", kTag);
  if (dab.values.size() < 2) {
    throw std::out_of_range("Plan " + name + ": dab.values needs two band edges, has " +
                            std::to_string(dab.values.size()));
  }
  std::vector<LookUpTableElement> table;
  appendRaster(table, vhf);
  // Half the width of the band, as the devices expect for the DAB entry.
  table.push_back(LookUpTableElement{
      .chIndex = dab.index, .chName = "DAB", .chFreq = (dab.values[1] - dab.values[0]) / 2});
  appendRaster(table, uhf);
  return table;
}

std::int64_t Plan::getLteIndex(const std::string& lteChoice) const {
  if (lteChoice == "4G") return lte.index4G;
  if (lteChoice == "5G") return lte.index5G;
  return uhf.upper;
}

Channel_Plans Channel_Plans::getFromJsonAsset() {
  const Json json = JsonHelper::getJsonFromAssets(kAsset);
  logWarning("Channel_Plans.getFromJsonAsset -> file: " + json.dump(), kTag);
  return fromJson(json);
}

Channel_Plans Channel_Plans::fromJson(const Json& json) {
  Channel_Plans r;
  r.plans = requireRecordList<Plan>(json, "plans", &Plan::fromJson);
  return r;
}

Json Channel_Plans::toJson() const {
  Json list = Json::array();
  for (const auto& p : plans) list.push_back(p.toJson());
  return Json{{"plans", std::move(list)}};
}

const Plan& Channel_Plans::getPlan(std::int64_t n) const {
  if (plans.empty()) throw std::out_of_range("Channel_Plans.getPlan: the plan list is empty");
  if (n < 0 || static_cast<std::uint64_t>(n) >= plans.size()) return plans.front();
  return plans[static_cast<std::size_t>(n)];
}

}  // namespace ixa
