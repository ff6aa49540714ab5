// Hand-made planning cases: the filters and the exact warnings.
#include <gtest/gtest.h>

#include "editor/dab_flags.h"
#include "i18n/strings.h"
#include "planner_fixtures.h"

namespace ixa {
namespace {

using planner_test::filterTexts;
using planner_test::planLines;
using planner_test::QuietLog;
using planner_test::shippedModel;
using planner_test::warningTexts;

// One planning run: the request lines, the shipped model they are planned on, and the filters and
// warnings expected, in exact order. The last two fields alter the model first; a case that leaves
// them out gets every slot and LTE value 0.
struct Case {
  std::string name;
  std::string model;
  std::vector<std::string> lines;
  std::vector<std::string> filters;
  std::vector<std::string> warnings;
  std::size_t slots = 0;      // keep only this many slots (0: all)
  // A position in the model's own list, not a network generation: 1 means 4G on ixa/44 but 5G on
  // ixa/4210, so the limit is E60 on one and E48 on the other.
  std::int64_t lteValue = 0;  // LTE choice of every input
};

// Plan EUROPE: E05..E12, DAB, E21..E69; 4G limit E60, 5G limit E48. Four widths (1 to 4 channels).
TEST(FilterPlannerCases, FiltersAndWarnings) {
  const QuietLog quiet;
  // Joining merges runs to save slots. With three slots, 21, 23, 30 and 40, 43 would need five
  // filters; E21-E23 takes in one unwanted channel and E40-E43 two, which brings it to three,
  // while bridging E23 to E30 would take in six. With two slots, 21 and 23 stay apart because the
  // join would send out E22, which UHF 2 wants. With one slot, 21-24 and 26-29 would merge into
  // nine channels, and at four per filter that needs three filters instead of two.
  const std::vector<Case> cases = {
      {"the installer's list",
       "ixa/44",
       {"UHF 1=22, 25, 26, 27", "UHF 2=34,35,40", "VHF=9"},
       {"VHF E09", "UHF 1 E22", "UHF 1 E25-E27", "UHF 2 E34-E35", "UHF 2 E40"},
       {}},
      {"a long run takes the widest filters from its first channel",
       "ixa/44",
       {"UHF 1=21-29"},
       {"UHF 1 E21-E24", "UHF 1 E25-E28", "UHF 1 E29"},
       {}},
      {"a converted run keeps its width, one filter per channel",
       "ixa/44",
       {"UHF 2=34-35>40"},
       {"UHF 2 E34>E40", "UHF 2 E35>E41"},
       {}},
      {"the same output from two inputs",
       "ixa/44",
       {"UHF 1=22", "UHF 2=22, 23"},
       {"UHF 1 E22", "UHF 2 E23"},
       {"UHF 2: E22 cannot be passed: output E22 is already passed from UHF 1"}},
      {"a conversion onto a channel another input passes",
       "ixa/44",
       {"UHF 1=22", "UHF 2=30>22"},
       {"UHF 1 E22"},
       {"UHF 2: E30>E22 cannot be passed: output E22 is already passed from UHF 1"}},
      {"channels outside the input",
       "ixa/44",
       {"VHF=21, 12", "UHF 1=5"},
       {"VHF E12"},
       {"VHF: E21 cannot be passed: outside the input's channels (E05-E12)",
        "UHF 1: E05 cannot be passed: outside the input's channels (E21-E69)"}},
      {"beyond the LTE limit (4G on an NFC model)",
       "ixa/44",
       {"UHF 1=57-61"},
       {"UHF 1 E57-E60"},
       {"UHF 1: E61 cannot be passed: beyond the LTE limit (E60 with 4G)"},
       0,
       1},
      {"beyond the LTE limit (5G on a USB model, whose list is OFF, 5G, 4G)",
       "ixa/4210",
       {"UHF 1=48, 49"},
       {"UHF 1 E48"},
       {"UHF 1: E49 cannot be passed: beyond the LTE limit (E48 with 5G)"},
       0,
       1},
      {"a model without DAB",
       "ixa/44",
       {"VHF=DAB, 9"},
       {"VHF E09"},
       {"VHF: DAB cannot be passed: DSP 44 has no DAB filter"}},
      {"DAB through the slots kept for it takes the VHF outputs; converted VHF still leaves",
       "ixa/440",
       {"VHF=DAB, 9, 10>30", "UHF 1=21"},
       {"VHF E10>E30", "UHF 1 E21", "VHF DAB", "VHF DAB"},
       {"VHF: E09 cannot be passed: DAB is on and takes the VHF outputs"}},
      {"DAB through the input's switch narrows the VHF/UHF input",
       "ixa/4410",
       {"DAB", "VHF/UHF=9, 21"},
       {"VHF/UHF E21", "DAB DAB", "DAB DAB"},
       {"VHF/UHF: E09 cannot be passed: outside the input's channels (E21-E69) while DAB is on"}},
      {"DAB asked on an input that does not carry it, or converted",
       "ixa/4410",
       {"UHF 1=DAB, 30>DAB", "DAB=DAB>30"},
       {},
       {"UHF 1: DAB cannot be passed: DAB comes in on DAB",
        "UHF 1: E30>DAB cannot be passed: output DAB is the DAB band's position",
        "DAB: DAB>E30 cannot be passed: the DAB band cannot be converted"}},
      {"the DAB input takes nothing but DAB",
       "ixa/4410",
       {"DAB=21"},
       {},
       {"DAB: E21 cannot be passed: the input passes only DAB"}},
      {"DAB on a first-generation model is its switch alone",
       "dummy/48",
       {"DAB", "VHF/UHF=21"},
       {"VHF/UHF E21"},
       {}},
      {"slots run out: the runs with the fewest unwanted channels between them join first",
       "ixa/44",
       {"UHF 1=21, 23, 30", "UHF 2=40, 43"},
       {"UHF 1 E21-E23", "UHF 1 E30", "UHF 2 E40-E43"},
       {"UHF 1: E22 is passed too (E21-E23 joined: not enough slots)",
        "UHF 2: E41, E42 are passed too (E40-E43 joined: not enough slots)"},
       3},
      {"a join never passes a channel another input sends out; the last filter is left out",
       "ixa/44",
       {"UHF 1=21, 23", "UHF 2=22"},
       {"UHF 1 E21", "UHF 1 E23"},
       {"UHF 2: E22 cannot be passed: no filter slot left"},
       2},
      {"a join that saves no filter is not made",
       "ixa/44",
       {"UHF 1=21-24, 26-29"},
       {"UHF 1 E21-E24"},
       {"UHF 1: E26 cannot be passed: no filter slot left",
        "UHF 1: E27 cannot be passed: no filter slot left",
        "UHF 1: E28 cannot be passed: no filter slot left",
        "UHF 1: E29 cannot be passed: no filter slot left"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrvDeviceDsp device = shippedModel(c.model);
    // Cutting slots off the end before planning is what makes the planner run short; zero leaves
    // the model whole.
    if (c.slots > 0) device.slots.resize(c.slots);
    for (Input& input : device.inputs) input.lte.value = c.lteValue;
    const FilterPlan plan = planLines(device, c.lines);
    EXPECT_EQ(filterTexts(device, plan), c.filters);
    EXPECT_EQ(warningTexts(plan), c.warnings);
    // Complete means that no wanted channel was refused. A PassedUnwanted warning does not count
    // against it: joining E21-E23 adds E22, yet everything asked for still passes.
    EXPECT_EQ(plan.complete(),
              std::none_of(plan.warnings.begin(), plan.warnings.end(), [](const PlanWarning& w) {
                return w.kind != PlanWarning::Kind::PassedUnwanted;
              }));
  }
}

// The warnings speak the program's language, names and channels where each language puts them.
TEST(FilterPlannerCases, WarningsInTheCurrentLanguage) {
  const QuietLog quiet;
  struct LocaleCase {
    AppLocale locale;
    std::vector<std::string> warnings;
  };
  const std::vector<LocaleCase> cases = {
      {AppLocale::fr,
       {"UHF 1 : E61 ne peut pas passer : au-delà de la limite LTE (E60 avec 4G)",
        "UHF 2 : E22 ne peut pas passer : la sortie E22 passe déjà depuis UHF 1",
        "UHF 1 : E23 passe aussi (E22-E24 regroupés : pas assez de filtres)"}},
      {AppLocale::it,
       {"UHF 1: E61 non può passare: oltre il limite LTE (E60 con 4G)",
        "UHF 2: E22 non può passare: l'uscita E22 passa già da UHF 1",
        "UHF 1: passa anche E23 (E22-E24 uniti: filtri insufficienti)"}},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(std::string(languageTag(c.locale)));
    LocaleSettings::setLocale(c.locale);
    OrvDeviceDsp device = shippedModel("ixa/44");
    device.slots.resize(2);
    for (Input& input : device.inputs) input.lte.value = 1;
    // One request draws three different warnings. E61 lies past E60; UHF 2's E22 clashes with the
    // one from UHF 1; and 22, 24, 26 need three filters where two slots exist. Joining 22 with 24
    // or 24 with 26 costs one extra channel either way, and the expected texts show the first pair
    // joined, leaving E26 the second slot.
    const FilterPlan plan = planLines(device, {"UHF 1=22, 24, 26, 61", "UHF 2=22"});
    EXPECT_EQ(warningTexts(plan), c.warnings);
  }
  // The locale outlasts the test, and the table above expects English warnings.
  LocaleSettings::setLocale(AppLocale::en);
}

TEST(FilterPlannerCases, TheDabSwitchAndTheKeptSlotsFollowTheRequest) {
  const QuietLog quiet;
  OrvDeviceDsp device = shippedModel("ixa/4410");
  const FilterPlan on = planLines(device, {"DAB", "UHF 1=22"});
  EXPECT_TRUE(on.dabOn);
  EXPECT_EQ(on.dabSwitchInput, 5);
  OrvDeviceDsp planned = device;
  applyFilterPlan(planned, on);
  EXPECT_TRUE(planned.inputs[5].switchdab->value);
  // On this model slots 28 and 29 are the ones kept for DAB. Ordinary filters do not go there, so
  // finding them enabled shows that the DAB request filled them.
  for (const std::int64_t n : {28, 29}) {
    const Slot& slot = planned.slots[static_cast<std::size_t>(n)];
    EXPECT_TRUE(slot.enable);
    EXPECT_EQ(slot.inNum, planned.newLib.inWithDab);
    EXPECT_TRUE(isHiddenDabSlot(planned, slot.id, static_cast<std::size_t>(n)));
  }

  // Without DAB in the request the switch goes off and the kept slots are left empty.
  const FilterPlan off = planLines(planned, {"UHF 1=22"});
  EXPECT_FALSE(off.dabOn);
  applyFilterPlan(planned, off);
  EXPECT_FALSE(planned.inputs[5].switchdab->value);
  EXPECT_FALSE(planned.slots[28].enable);
  EXPECT_FALSE(planned.slots[29].enable);
  // With DAB requested the list would also hold two DAB entries for the kept slots; only the
  // ordinary filter may remain.
  EXPECT_EQ(planner_test::filterTexts(planned, off), (std::vector<std::string>{"UHF 1 E22"}));
}

TEST(FilterPlannerCases, AKeptFilterKeepsItsFineAdjustmentsAndOthersGoBackToZero) {
  const QuietLog quiet;
  OrvDeviceDsp device = shippedModel("ixa/4410");
  ASSERT_TRUE(device.slots[0].flags && device.slots[1].flags);
  // Slot 3 held UHF 1's E22 with adjustments; slot 1 something the plan drops.
  device.slots[0] = Slot{0, true, 2, 30, 30, 0, std::nullopt, device.slots[0].flags};
  device.slots[0].flags->levshift.value = device.slots[0].flags->levshift.zero + 3;
  // Input 1 with index 10 in and out is UHF 1's E22, which the request below asks for again. Slot
  // 0 holds index 30, E42, on input 2, which it does not ask for. The comments count slots from
  // one, the indices from zero.
  device.slots[2] = Slot{2, true, 1, 10, 10, 0, std::nullopt, device.slots[2].flags};
  // Each adjustment is neutral at its own zero field, so the shifts are offsets from that rather
  // than plain numbers.
  device.slots[2].flags->levshift.value = device.slots[2].flags->levshift.zero + 5;
  device.slots[2].flags->fshift.value = device.slots[2].flags->fshift.zero - 2;
  const auto adjusted = *device.slots[2].flags;

  const FilterPlan plan = planLines(device, {"VHF/UHF=21", "UHF 1=22"});
  ASSERT_EQ(filterTexts(device, plan), (std::vector<std::string>{"VHF/UHF E21", "UHF 1 E22"}));
  // Filters fill the slots in input order: E22 moves to slot 2 and takes its adjustments along.
  EXPECT_EQ(plan.slots[1].flags, adjusted);
  // Slot 0 now carries E21, which was not there before, and must not inherit the +3 of the filter
  // it replaces. Slot 2 gave its filter away, so its +5 and -2 must be gone as well.
  for (const std::size_t n : {0U, 2U}) {
    const Slot::_Flags& reset = *plan.slots[n].flags;
    EXPECT_EQ(reset.levshift.value, reset.levshift.zero);
    EXPECT_EQ(reset.fshift.value, reset.fshift.zero);
    EXPECT_EQ(reset.bwshift.value, reset.bwshift.zero);
  }
  EXPECT_FALSE(plan.slots[2].enable);
}

}  // namespace
}  // namespace ixa
