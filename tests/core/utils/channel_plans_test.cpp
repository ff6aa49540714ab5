// Channel plans: strict decoding, lookup tables, plan choice and LTE limits.
#include "utils/channel_plans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ixa {
namespace {

// A Western-European plan: E05..E12 at 7 MHz from 177.5, DAB, E21..E69 at 8 MHz from 474.
// freqStart 474 and the DAB edges are JSON integers on purpose: reals must accept them.
Json europePlan(std::int64_t id = 0) {
  // The three index ranges join without a gap: VHF 0 to 7, DAB 8, UHF 9 to 57. A label number is
  // floor + (index - lower), so index 57 is 21 + 48 = E69.
  Json p = Json::parse(R"({
    "name": "EUROPE",
    "vhf": {"floor": 5, "freqStart": 177.5, "freqStep": 7, "lower": 0, "prefix": "E", "upper": 7},
    "dab": {"index": 8, "values": [174, 240]},
    "uhf": {"floor": 21, "freqStart": 474, "freqStep": 8, "lower": 9, "prefix": "E", "upper": 57},
    "lte": {"index4G": 48, "index5G": 36}
  })");
  // The id is set per call so that otherwise equal plans can be told apart in a list.
  p["id"] = id;
  return p;
}

Plan europe() { return Plan::fromJson(europePlan()); }

// Code that has a channel index can use it directly as a table position, which holds only while
// the bands are laid out in this order without gaps.
TEST(PlanLookUpTable, HoldsChannelIndexKAtPositionKInVhfDabUhfOrder) {
  const auto table = europe().buildLookUpTable();
  ASSERT_EQ(table.size(), 8u + 1u + 49u);
  for (std::size_t k = 0; k < table.size(); ++k)
    EXPECT_EQ(table[k].chIndex, static_cast<std::int64_t>(k));
  EXPECT_EQ(table[0], (LookUpTableElement{0, "E05", 177.5}));
  // A frequency is freqStart plus freqStep per channel after the first: 177.5 + 7 = 184.5 here,
  // and 474 + 48 * 8 = 858 for the last entry.
  EXPECT_EQ(table[1], (LookUpTableElement{1, "E06", 184.5}));
  EXPECT_EQ(table[7], (LookUpTableElement{7, "E12", 226.5}));
  EXPECT_EQ(table[9], (LookUpTableElement{9, "E21", 474.0}));
  EXPECT_EQ(table[11], (LookUpTableElement{11, "E23", 490.0}));  // third UHF channel
  EXPECT_EQ(table[57], (LookUpTableElement{57, "E69", 858.0}));
}

TEST(PlanLookUpTable, DabEntryHoldsHalfTheBandWidthNotItsCentre) {
  // (240 - 174) / 2 = 33, where the centre would be 207. Code that reads chFreq must treat this
  // entry apart from the tuned channels.
  const auto table = europe().buildLookUpTable();
  EXPECT_EQ(table[8], (LookUpTableElement{8, "DAB", 33.0}));
}

// Numbers are padded to two digits but not cut, so 9 becomes E09 and 105 stays E105.
TEST(PlanLookUpTable, LabelsHaveAtLeastTwoDigits) {
  Plan p = europe();
  struct Case {
    std::int64_t floor;
    const char* first;
  };
  for (const Case c : {Case{0, "E00"}, Case{9, "E09"}, Case{21, "E21"}, Case{105, "E105"}}) {
    // Setting the field on a decoded plan goes around the checks made on load, and the table picks
    // up the new value because it is built afresh on each call.
    p.vhf.floor = c.floor;
    EXPECT_EQ(p.buildLookUpTable().front().chName, c.first) << c.floor;
  }
}

TEST(PlanLookUpTable, ADabBandWithoutTwoEdgesIsAnError) {
  Plan p = europe();
  // Loading refuses a single edge, so the plan is changed after decoding to reach the table
  // builder's own check.
  p.dab.values = {174.0};
  EXPECT_THROW(p.buildLookUpTable(), std::out_of_range);
}

// Only the exact texts "4G" and "5G" select a limit. Anything else, even "4g" or "5G " with a
// trailing space, means no limit and gives the last UHF index, 57.
TEST(PlanLteIndex, MapsTheLteChoiceToTheHighestUsableChannel) {
  const Plan p = europe();
  EXPECT_EQ(p.getLteIndex("4G"), 48);
  EXPECT_EQ(p.getLteIndex("5G"), 36);
  for (const char* other : {"OFF", "", "4g", "5G ", "LTE"})
    EXPECT_EQ(p.getLteIndex(other), 57) << other;
}

// The ids 10 to 12 differ from the positions 0 to 2, which shows that getPlan counts positions and
// does not search by id.
TEST(ChannelPlansGetPlan, OutOfRangeNumbersGiveTheFirstPlan) {
  const auto plans =
      Channel_Plans::fromJson(Json{{"plans", {europePlan(10), europePlan(11), europePlan(12)}}});
  EXPECT_EQ(plans.getPlan(0).id, 10);
  EXPECT_EQ(plans.getPlan(2).id, 12);
  EXPECT_EQ(plans.getPlan(3).id, 10);
  EXPECT_EQ(plans.getPlan(255).id, 10);
  EXPECT_EQ(plans.getPlan(-1).id, 10);
}

// As with the layout versions, an empty list loads, and the error comes when the first plan is
// needed as a fallback.
TEST(ChannelPlansGetPlan, AnEmptyListIsAnError) {
  const auto plans = Channel_Plans::fromJson(Json{{"plans", Json::array()}});
  EXPECT_THROW(plans.getPlan(0), std::out_of_range);
}

// freqStart and the DAB edges are reals, so 474 is read as 474.0. freqStep is an integer and
// refuses 8.0, although the value is whole.
TEST(ChannelPlansJson, RealsAcceptIntegersButIntegersRejectReals) {
  const Plan p = europe();
  EXPECT_EQ(p.uhf.freqStart, 474.0);
  EXPECT_EQ(p.dab.values, (std::vector<double>{174.0, 240.0}));

  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"integer written as 8.0", [](Json& p) { p["uhf"]["freqStep"] = 8.0; },
       "plans[1].uhf.freqStep"},
      {"missing lte", [](Json& p) { p.erase("lte"); }, "plans[1].lte"},
      {"text among the DAB edges", [](Json& p) { p["dab"]["values"][1] = "240"; },
       "plans[1].dab.values[1]"},
      {"prefix not a text", [](Json& p) { p["vhf"]["prefix"] = 5; }, "plans[1].vhf.prefix"},
  };
  for (const auto& c : cases) {
    // The inner braces become a JSON array because their elements are objects. A pair that began
    // with a text could be taken for a key and its value.
    Json file{{"plans", {europePlan(0), europePlan(1)}}};
    c.spoil(file["plans"][1]);
    try {
      Channel_Plans::fromJson(file);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const JsonDecodeError& e) {
      EXPECT_EQ(e.path(), c.path) << c.what;
    }
  }
}

// Numbers no region has: each must be refused on load, naming the plan and the key, before a
// lookup table is built from it (2^63-1 overflowed the labels, 10^7 channels took minutes, 10^9
// exhausted memory).
TEST(ChannelPlansJson, ExtremeNumbersAreRefusedNamingThePlanAndTheKey) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    std::string path;
  };
  // Most cases break one limit, and the path names the key at fault. The joins matter too: DAB
  // index 20 instead of 8, or UHF starting at 12 instead of 9, would leave gaps, and table
  // position k would no longer hold channel k.
  const std::vector<Case> cases = {
      {"label number 2^63-1", [](Json& p) { p["uhf"]["floor"] = INT64_MAX; }, "plans[1].uhf.floor"},
      {"negative label number", [](Json& p) { p["vhf"]["floor"] = -1; }, "plans[1].vhf.floor"},
      {"ten million channels", [](Json& p) { p["uhf"]["upper"] = 10000000; }, "plans[1].uhf.upper"},
      {"a billion channels", [](Json& p) { p["uhf"]["upper"] = 1000000000; }, "plans[1].uhf.upper"},
      {"more channels than one byte holds", [](Json& p) { p["uhf"]["upper"] = 255; },
       "plans[1].uhf.upper"},
      {"upper below lower", [](Json& p) { p["vhf"]["upper"] = -1; }, "plans[1].vhf.upper"},
      {"zero spacing", [](Json& p) { p["uhf"]["freqStep"] = 0; }, "plans[1].uhf.freqStep"},
      {"negative spacing", [](Json& p) { p["vhf"]["freqStep"] = -7; }, "plans[1].vhf.freqStep"},
      {"huge spacing", [](Json& p) { p["vhf"]["freqStep"] = INT64_MAX; }, "plans[1].vhf.freqStep"},
      {"negative start", [](Json& p) { p["uhf"]["freqStart"] = -474; }, "plans[1].uhf.freqStart"},
      {"start beyond any band", [](Json& p) { p["uhf"]["freqStart"] = 1e300; },
       "plans[1].uhf.freqStart"},
      {"DAB edges reversed",
       [](Json& p) {
         p["dab"]["values"] = {240, 174};
       },
       "plans[1].dab.values"},
      {"one DAB edge", [](Json& p) { p["dab"]["values"] = {174}; }, "plans[1].dab.values"},
      {"DAB index apart from VHF", [](Json& p) { p["dab"]["index"] = 20; }, "plans[1].dab.index"},
      {"UHF apart from DAB", [](Json& p) { p["uhf"]["lower"] = 12; }, "plans[1].uhf.lower"},
      {"LTE limit beyond the plan", [](Json& p) { p["lte"]["index4G"] = 300; },
       "plans[1].lte.index4G"},
  };
  for (const auto& c : cases) {
    Json file{{"plans", {europePlan(0), europePlan(1)}}};
    c.spoil(file["plans"][1]);
    try {
      Channel_Plans::fromJson(file);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const JsonDecodeError& e) {
      // Both plans in the file are called EUROPE, so the name in the message cannot tell which one
      // failed. The [1] in the path does.
      EXPECT_EQ(e.path(), c.path) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("(plan EUROPE)"), std::string::npos) << e.what();
    }
  }
  // The widest plan the layouts can hold is still accepted.
  Json widest = europePlan(0);
  // 8 VHF channels, 1 DAB and 254 - 9 + 1 = 246 UHF channels make 255. An upper of 255, one more,
  // is refused above.
  widest["uhf"]["upper"] = 254;
  // An LTE limit equal to the last channel index is still inside the plan.
  widest["lte"]["index4G"] = 254;
  EXPECT_EQ(Plan::fromJson(widest).buildLookUpTable().size(), 255u);
}

TEST(ChannelPlansJson, ToJsonReadsBackToTheSamePlans) {
  const auto plans = Channel_Plans::fromJson(Json{{"plans", {europePlan(0), europePlan(1)}}});
  const Json j = plans.toJson();
  EXPECT_EQ(j.at("plans").at(0).at("uhf").at("freqStart"), 474.0);
  // Compares the encoded forms, so a field lost or changed on the way through decoding would show
  // up as a difference.
  EXPECT_EQ(Channel_Plans::fromJson(j).toJson(), j);
}

}  // namespace
}  // namespace ixa
