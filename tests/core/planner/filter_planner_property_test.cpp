// Random requests (fixed seed) on every shipped model and plan: what every plan must hold, and
// the fewest filters whenever the request fits without joins, counted here by the run-length
// rule.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "editor/dab_flags.h"
#include "models/model_check.h"
#include "planner_fixtures.h"

namespace ixa {
namespace {

using planner_test::QuietLog;
using planner_test::shippedData;

using codec_test::coin;
using codec_test::pick;

constexpr int kRequestsPerModelAndPlan = 12;

bool kept(const OrvDeviceDsp& d, std::size_t position) {
  return d.newLib.support && isReservedDabSlot(d, static_cast<std::int64_t>(position));
}

std::int64_t ordinarySlots(const OrvDeviceDsp& d) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < d.slots.size(); ++i) n += kept(d, i) ? 0 : 1;
  return n;
}

bool takesFilters(const Input& input) { return input.support && input.type != InputType::BAND; }

struct Generated {
  ChannelRequest request;
  bool tidy = false;  // every channel inside its input, no output twice, DAB where it comes in
};

// A tidy request keeps to the rules an installer can see; a wild one asks for anything.
Generated randomRequest(const OrvDeviceDsp& d, const Plan& plan, std::mt19937& rng) {
  Generated g;
  g.tidy = pick(rng, 0, 2) != 0;
  const std::int64_t dab = plan.dab.index;
  const auto carrier = dabCarrierInput(d);
  bool hasSwitch = false;
  for (const Input& input : d.inputs)
    hasSwitch = hasSwitch || (input.support && input.switchdab && input.switchdab->support);
  const bool dabPossible = carrier && (hasSwitch || d.newLib.support || d.supportDAB);
  const bool dabOn = (g.tidy ? dabPossible : true) && pick(rng, 0, 3) == 0;
  if (dabOn && carrier) g.request.add(*carrier, {{dab, dab}});

  std::vector<std::int64_t> inputs;
  for (const Input& input : d.inputs) {
    if (takesFilters(input)) inputs.push_back(input.id);
  }
  if (inputs.empty()) return g;
  std::set<std::int64_t> outputs;
  const int density = static_cast<int>(pick(rng, 2, 60));
  for (std::int64_t c = 0; c <= plan.uhf.upper; ++c) {
    if (c == dab || pick(rng, 0, 99) >= density) continue;
    const std::int64_t id = inputs[static_cast<std::size_t>(pick(rng, 0, inputs.size() - 1))];
    const Input& input = d.inputs[static_cast<std::size_t>(id)];
    if (g.tidy) {
      const bool dabSwitch = dabOn && hasSwitch;
      const auto lo = static_cast<std::int64_t>(Slot::getMinChannels(plan, input.type, dabSwitch));
      const auto hi = input.type == InputType::VHF
                          ? static_cast<std::int64_t>(Slot::getMaxChannels(plan, input.type))
                          : lteChannelLimit(plan, input.lte.value, d.type);
      if (c < lo || c > hi || (dabOn && c < dab)) continue;
    }
    g.request.add(id, {{c, c}});
    outputs.insert(c);
  }
  const std::int64_t conversions = pick(rng, 0, 3);
  for (std::int64_t k = 0; k < conversions; ++k) {
    const std::int64_t id = inputs[static_cast<std::size_t>(pick(rng, 0, inputs.size() - 1))];
    const Input& input = d.inputs[static_cast<std::size_t>(id)];
    std::int64_t in = pick(rng, 0, plan.uhf.upper);
    std::int64_t out = pick(rng, 0, plan.uhf.upper);
    if (g.tidy) {
      const bool dabSwitch = dabOn && hasSwitch;
      const auto lo = static_cast<std::int64_t>(Slot::getMinChannels(plan, input.type, dabSwitch));
      const auto hi = input.type == InputType::VHF ? plan.vhf.upper
                                                   : lteChannelLimit(plan, input.lte.value, d.type);
      if (hi < lo) continue;
      in = pick(rng, lo, hi);
      const std::int64_t outLo = dabOn ? dab + 1 : plan.vhf.lower;
      out = pick(rng, outLo, plan.uhf.upper);
      if (in == dab || out == dab || outputs.contains(out)) continue;
    }
    g.request.add(id, {{in, out}});
    outputs.insert(out);
  }
  return g;
}

// The fewest filters for a request that fits: per input, each run of adjacent unconverted
// channels needs ceil(length / widest) filters, each converted channel one; DAB needs an own
// filter only on a model that passes it through an ordinary slot.
std::int64_t runLengthCount(const OrvDeviceDsp& d, const Plan& plan, const ChannelRequest& r) {
  // A second-generation model on layout version 3 reads every slot back one channel wide.
  const bool keepsWidth = !(d.cfgversion == "versione3" && d.newLib.support);
  const auto widest = keepsWidth ? static_cast<std::int64_t>(d.slotAvailableBands.size()) : 1;
  std::int64_t count = 0;
  for (const InputWant& want : r.inputs) {
    std::vector<std::int64_t> plain;
    for (const WantedChannel& c : want.channels) {
      if (c.in == plan.dab.index) continue;
      if (c.converted())
        ++count;
      else
        plain.push_back(c.in);
    }
    std::size_t i = 0;
    while (i < plain.size()) {
      std::size_t j = i;
      while (j + 1 < plain.size() && plain[j + 1] == plain[j] + 1) ++j;
      count += (static_cast<std::int64_t>(j - i) + widest) / widest;
      i = j + 1;
    }
  }
  return count;
}

// Wanted channels by (input, in, out).
using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

void checkPlan(const OrvDeviceDsp& before, const OrvDeviceDsp& description, const Plan& plan,
               const Generated& g, const FilterPlan& result) {
  const ChannelRequest& request = g.request;
  const std::int64_t dab = plan.dab.index;
  OrvDeviceDsp after = before;
  applyFilterPlan(after, result);

  // Only slots and the DAB switch change.
  ASSERT_EQ(after.inputs.size(), before.inputs.size());
  for (std::size_t i = 0; i < before.inputs.size(); ++i) {
    Input a = after.inputs[i];
    if (a.switchdab && before.inputs[i].switchdab)
      a.switchdab->value = before.inputs[i].switchdab->value;
    EXPECT_EQ(a, before.inputs[i]);
  }
  EXPECT_EQ(after.outputs, before.outputs);
  EXPECT_EQ(after.extras, before.extras);
  EXPECT_EQ(after.info, before.info);
  EXPECT_EQ(after.slots.size(), before.slots.size());
  EXPECT_EQ(checkModelAgainstDescription(after, description, *shippedData().plans),
            std::vector<std::string>{});

  bool dabSwitch = false;
  for (const Input& input : after.inputs) {
    if (input.support && input.switchdab && input.switchdab->support)
      dabSwitch = input.switchdab->value;
  }

  // Every enabled ordinary slot: its input's range, widths, LTE limit; bands unconverted and
  // clear of DAB; each output channel passed once.
  std::map<std::int64_t, std::int64_t> passedBy;  // output channel -> input
  std::set<Key> passed;                           // (input, in, out) of every channel passed
  std::int64_t used = 0;
  for (std::size_t i = 0; i < after.slots.size(); ++i) {
    const Slot& s = after.slots[i];
    if (!s.enable) continue;
    if (kept(after, i)) {
      EXPECT_TRUE(result.dabOn);
      EXPECT_EQ(s.inIndex, dab);
      EXPECT_EQ(s.outIndex, dab);
      continue;
    }
    ++used;
    const Input& input = after.inputs.at(static_cast<std::size_t>(s.inNum));
    EXPECT_TRUE(takesFilters(input)) << "slot " << i;
    EXPECT_GE(s.inIndex, Slot::getMinChannels(plan, input.type, dabSwitch)) << "slot " << i;
    EXPECT_LE(s.inIndex, Slot::getMaxChannels(plan, input.type)) << "slot " << i;
    if (input.type != InputType::VHF) {
      EXPECT_LE(s.inIndex + s.bandIndex, lteChannelLimit(plan, input.lte.value, after.type));
    }
    EXPECT_GE(s.bandIndex, 0);
    EXPECT_LT(s.bandIndex, static_cast<std::int64_t>(after.slotAvailableBands.size()));
    if (s.bandIndex > 0) {
      EXPECT_EQ(s.inIndex, s.outIndex) << "slot " << i;
      EXPECT_TRUE(s.inIndex > dab || s.inIndex + s.bandIndex < dab) << "slot " << i;
    }
    for (std::int64_t k = 0; k <= s.bandIndex; ++k) {
      const std::int64_t out = s.outIndex + k;
      EXPECT_FALSE(passedBy.contains(out)) << "output " << out << " passed twice";
      passedBy[out] = s.inNum;
      passed.insert({s.inNum, s.inIndex + k, out});
      if (result.dabOn) {
        EXPECT_GT(out, dab) << "a VHF output beside DAB";
      }
    }
  }
  EXPECT_LE(used, ordinarySlots(after));
  EXPECT_EQ(used, std::count_if(result.filters.begin(), result.filters.end(),
                                [&](const PlannedFilter& f) {
                                  return !kept(after, static_cast<std::size_t>(f.slot));
                                }));

  // Every wanted channel is passed, or refused once with a reason; never both.
  std::set<Key> refused;
  std::set<std::int64_t> unwantedListed;
  for (const PlanWarning& w : result.warnings) {
    if (w.kind == PlanWarning::Kind::PassedUnwanted) {
      for (const std::int64_t c : w.unwanted) unwantedListed.insert(c);
      continue;
    }
    EXPECT_TRUE(refused.insert({w.input, w.channel.in, w.channel.out}).second) << w.text;
    EXPECT_FALSE(w.text.empty());
  }
  std::set<Key> wanted;
  for (const InputWant& want : request.inputs) {
    for (const WantedChannel& c : want.channels) {
      const Key key{want.input, c.in, c.out};
      wanted.insert(key);
      if (c.in == dab && c.out == dab) {
        EXPECT_EQ(result.dabOn, !refused.contains(key));
        continue;
      }
      EXPECT_NE(passed.contains(key), refused.contains(key))
          << "input " << want.input << " channel " << c.in << ">" << c.out;
    }
  }
  for (const Key& key : refused) EXPECT_TRUE(wanted.contains(key));
  // A channel passed that nobody wanted is one a warning names.
  for (const Key& key : passed) {
    if (!wanted.contains(key)) {
      EXPECT_TRUE(unwantedListed.contains(std::get<2>(key)));
    }
  }

  // The fewest filters when everything fits without joining.
  if (g.tidy) {
    const std::int64_t fewest = runLengthCount(before, plan, request);
    if (fewest <= ordinarySlots(before)) {
      EXPECT_TRUE(result.warnings.empty()) << result.warnings.front().text;
      EXPECT_EQ(used, fewest);
    } else {
      EXPECT_FALSE(result.warnings.empty());
    }
  }
}

TEST(FilterPlannerProperties, RandomRequestsOnEveryShippedModelAndPlan) {
  const QuietLog quiet;
  std::mt19937 rng(24);
  const auto& data = shippedData();
  int planned = 0;
  int tidyFits = 0;
  for (const auto& model : data.models) {
    for (std::size_t p = 0; p < data.plans->plans.size(); ++p) {
      for (int n = 0; n < kRequestsPerModelAndPlan; ++n) {
        SCOPED_TRACE(model.label + " plan " + std::to_string(p) + " request " + std::to_string(n));
        OrvDeviceDsp device = model.device;
        device.extras.plans.value = static_cast<std::int64_t>(p);
        device.setChannelPlans(data.plans);
        const std::int64_t lte = pick(rng, 0, 2);
        for (Input& input : device.inputs) input.lte.value = lte;
        // Whatever the slots held before.
        const Plan& plan = data.plans->getPlan(device.extras.plans.value);
        for (Slot& slot : device.slots) {
          slot.enable = coin(rng);
          slot.inNum = pick(rng, 0, static_cast<std::int64_t>(device.inputs.size()) - 1);
          slot.inIndex = slot.outIndex = pick(rng, 0, plan.uhf.upper);
          slot.bandIndex = pick(rng, 0, 3);
        }
        const Generated g = randomRequest(device, plan, rng);
        const FilterPlan result = planFilters(device, g.request);
        checkPlan(device, model.device, plan, g, result);
        // Deterministic, and planning the planned device again changes no slot.
        EXPECT_EQ(planFilters(device, g.request), result);
        OrvDeviceDsp again = device;
        applyFilterPlan(again, result);
        EXPECT_EQ(planFilters(again, g.request).filters, result.filters);
        ++planned;
        if (g.tidy && runLengthCount(device, plan, g.request) <= ordinarySlots(device)) ++tidyFits;
      }
    }
  }
  EXPECT_GE(planned, 300);
  EXPECT_GE(tidyFits, 100);  // the fewest-filters check ran often enough to mean something
}

}  // namespace
}  // namespace ixa
