/*
 * Decodes the channel plans from their JSON asset, checks them, and expands a plan into a table of
 * index, name and frequency. Plan::fromJson reads the bands and then runs checkPlan, so a decoded
 * plan has consistent numbering before anyone builds a table from it. buildLookUpTable computes
 * the table anew on each call, in the order VHF, DAB, UHF. Channel_Plans holds the list and hands
 * out plans by position.
 */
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
  // Two digits are a minimum: 5 becomes "05", 34 stays "34" and 100 stays "100". The buffer has
  // room for any 64-bit number.
  std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(number));
  return prefix + digits;
}

void appendRaster(std::vector<LookUpTableElement>& table, const _vhfPlan& raster) {
  // Both bounds are inclusive, and index, label number and frequency advance together. With lower
  // 0, upper 2, floor 5, prefix "E", start 177.5 and step 7 the entries are 0 E05 177.5, 1 E06
  // 184.5 and 2 E07 191.5.
  for (std::int64_t i = 0; i <= raster.upper - raster.lower; ++i) {
    table.push_back(LookUpTableElement{
        .chIndex = raster.lower + i,
        .chName = channelLabel(raster.prefix, raster.floor + i),
        .chFreq = raster.freqStart + static_cast<double>(raster.freqStep * i),
    });
  }
}

// Limits that keep every channel of a plan representable: channel indices are one byte in the
// layouts (255 marks a slot not in use), frequencies are signed 32-bit kHz in the images.
constexpr std::int64_t kHighestChannelIndex = 254;
// Limits the first label number only; later channels of the raster may count beyond it.
constexpr std::int64_t kHighestLabelNumber = 999;
constexpr std::int64_t kHighestStepMHz = 1000;
// In kHz this is 100,000,000, well below the signed 32-bit maximum of 2,147,483,647.
constexpr double kHighestFrequencyMHz = 100000.0;

// [[noreturn]] tells the compiler that the checks below do not continue after a failure.
[[noreturn]] void badPlan(const std::string& key, const std::string& problem) {
  throw JsonDecodeError(key, problem);
}

// `band` serves only as the key prefix in messages, so the same checks cover both rasters. The
// order matters: later tests rely on the values that earlier ones have limited.
void checkRaster(const _vhfPlan& raster, const std::string& band) {
  const std::string n = std::to_string(kHighestChannelIndex);
  if (raster.lower < 0 || raster.lower > kHighestChannelIndex)
    badPlan(band + ".lower",
            std::to_string(raster.lower) + " is not a channel index from 0 to " + n);
  // upper equal to lower is allowed and gives a band of one channel.
  if (raster.upper < raster.lower || raster.upper > kHighestChannelIndex) {
    badPlan(band + ".upper", std::to_string(raster.upper) + " must lie between lower (" +
                                 std::to_string(raster.lower) + ") and " + n +
                                 ": channel indices are one byte in the device images");
  }
  if (raster.floor < 0 || raster.floor > kHighestLabelNumber)
    badPlan(band + ".floor", std::to_string(raster.floor) + " is not a channel number from 0 to " +
                                 std::to_string(kHighestLabelNumber));
  if (raster.freqStep <= 0 || raster.freqStep > kHighestStepMHz)
    badPlan(band + ".freqStep", std::to_string(raster.freqStep) + " is not a spacing from 1 to " +
                                    std::to_string(kHighestStepMHz) + " MHz");
  // Index span and step are already limited here, so the product is at most 1000 * 254 and cannot
  // overflow.
  const double top =
      raster.freqStart + static_cast<double>(raster.freqStep * (raster.upper - raster.lower));
  // Written as negated comparisons so that a NaN, for which every ordering test is false, is
  // refused as well.
  if (!(raster.freqStart > 0) || !(top <= kHighestFrequencyMHz)) {
    badPlan(band + ".freqStart", "the channels must lie above 0 and up to " +
                                     std::to_string(static_cast<int>(kHighestFrequencyMHz)) +
                                     " MHz");
  }
}

// Ranges, and the contiguous numbering VHF, DAB, UHF that the lookup table relies on.
void checkPlan(const Plan& p) {
  checkRaster(p.vhf, "vhf");
  checkRaster(p.uhf, "uhf");
  // Together with the two checks that follow, this makes a channel's index equal to its position
  // in the lookup table. If VHF ends at 7, DAB must be 8 and UHF must start at 9.
  if (p.vhf.lower != 0) badPlan("vhf.lower", "the VHF channels must start at index 0");
  if (p.dab.index != p.vhf.upper + 1)
    badPlan("dab.index", std::to_string(p.dab.index) + " must follow the last VHF channel (" +
                             std::to_string(p.vhf.upper + 1) + ")");
  if (p.uhf.lower != p.dab.index + 1)
    badPlan("uhf.lower", std::to_string(p.uhf.lower) + " must follow the DAB index (" +
                             std::to_string(p.dab.index + 1) + ")");
  // Has to precede the edge test, which reads values[0] and values[1]. Further values are accepted
  // and ignored.
  if (p.dab.values.size() < 2)
    badPlan("dab.values", "needs the two band edges, has " + std::to_string(p.dab.values.size()));
  if (!(p.dab.values[0] > 0) || !(p.dab.values[1] > p.dab.values[0]) ||
      !(p.dab.values[1] <= kHighestFrequencyMHz))
    badPlan("dab.values", "the band edges must be positive, the lower first");
  // The pairs tie each index to its key so that the message names the faulty one. uhf.upper is the
  // highest index of the plan, as UHF comes last.
  for (const auto& [key, index] :
       {std::pair{"lte.index4G", p.lte.index4G}, std::pair{"lte.index5G", p.lte.index5G}}) {
    if (index < 0 || index > p.uhf.upper)
      badPlan(key, std::to_string(index) + " is not a channel index of the plan (0 to " +
                       std::to_string(p.uhf.upper) + ")");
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
  // The number of values is not tested here; checkPlan does that once the whole plan has been
  // read.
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
  try {
    // Runs after all bands are read because the numbering check compares them with each other.
    checkPlan(p);
  } catch (const JsonDecodeError& e) {
    // checkPlan reports keys without saying which plan they belong to, so the plan name is added
    // while the key path is kept.
    throw JsonDecodeError(e.path(), e.problem() + " (plan " + p.name + ")");
  }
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
  // Repeated from checkPlan because a Plan can also be filled in without fromJson, and the band
  // edges are indexed below.
  if (dab.values.size() < 2) {
    throw std::out_of_range("Plan " + name + ": dab.values needs two band edges, has " +
                            std::to_string(dab.values.size()));
  }
  // For band edges 174 and 230 the DAB entry gets (230 - 174) / 2 = 28. Code that searches the
  // table by frequency must therefore leave this entry out.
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
  // Any other text, including "4g" in lower case, yields the last UHF index, so no channel of the
  // plan lies above the limit.
  return uhf.upper;
}

Channel_Plans Channel_Plans::getFromJsonAsset() {
  // Reading failures leave from here unchanged; the try block adds the asset name to decoding
  // errors only.
  const Json json = JsonHelper::getJsonFromAssets(kAsset);
  logWarning("Channel_Plans.getFromJsonAsset -> file: " + json.dump(), kTag);
  try {
    return fromJson(json);
  } catch (const JsonDecodeError& e) {
    throw e.inFile(kAsset);
  }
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
  // `n` is a position in the list, not Plan::id. With three plans, -1 and 3 both give the first
  // plan. The negative test comes before the cast to unsigned.
  if (n < 0 || static_cast<std::uint64_t>(n) >= plans.size()) return plans.front();
  // The reference points into `plans`, so it must not outlive this object or a change to the list.
  return plans[static_cast<std::size_t>(n)];
}

}  // namespace ixa
