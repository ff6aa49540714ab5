// The planner's request text: channel items of the current plan and input names.
#include <gtest/gtest.h>

#include <tuple>

#include "i18n/strings.h"
#include "planner_fixtures.h"

namespace ixa {
namespace {

using planner_test::QuietLog;
using planner_test::shippedModel;

// One text to parse, the plan it is read against (0 is EUROPE, 1 is OIRT) and the expected pairs
// of input and output channel. An unconverted channel has both numbers equal, and duplicates stay:
// "E5, E05" gives {0, 0} twice.
struct ListCase {
  std::string text;
  std::int64_t plan;
  std::vector<WantedChannel> wanted;  // channel indices
};

// EUROPE: E05..E12 are 0..7, DAB 8, E21..E69 9..57. OIRT: R06..R12 0..6, DAB 7, R21.. 8..
TEST(ChannelRequest, ChannelItemsOfThePlan) {
  const QuietLog quiet;
  // Bare numbers and prefixed names meet at the same index: 21, E21 and e21 are all 9 under
  // EUROPE. A conversion pairs channels one by one, so 34-35>40 gives 22 to 28 and 23 to 29, and
  // the end of the output run may be left out.
  const std::vector<ListCase> cases = {
      {"21", 0, {{9, 9}}},
      {"E21", 0, {{9, 9}}},
      {"e21", 0, {{9, 9}}},
      {"5", 0, {{0, 0}}},
      {"E5, E05", 0, {{0, 0}, {0, 0}}},
      {"21-24", 0, {{9, 9}, {10, 10}, {11, 11}, {12, 12}}},
      {"E21 - E22; 30", 0, {{9, 9}, {10, 10}, {18, 18}}},
      {"22 25  26", 0, {{10, 10}, {13, 13}, {14, 14}}},
      {"E12-E21", 0, {{7, 7}, {9, 9}}},  // the DAB position is not part of a range
      {"DAB, dab", 0, {{8, 8}, {8, 8}}},
      {"34>40", 0, {{22, 28}}},
      {"34 > 40", 0, {{22, 28}}},
      {"34-35>40", 0, {{22, 28}, {23, 29}}},
      {"34-35>40-41", 0, {{22, 28}, {23, 29}}},
      {"DAB>30", 0, {{8, 18}}},
      {"R21", 1, {{8, 8}}},
      {"6, R12", 1, {{0, 0}, {6, 6}}},
      {"", 0, {}},
  };
  const auto& plans = *planner_test::shippedData().plans;
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.text);
    const PlanChannels channels(plans.getPlan(c.plan));
    EXPECT_EQ(parseChannelList(c.text, channels), c.wanted);
  }
}

TEST(ChannelRequest, UnreadableItemsAreNamed) {
  const QuietLog quiet;
  // The first four fail on the channel name, the others on the shape of the item. 34-36>40-41, for
  // instance, asks three input channels to fit two outputs.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"E13", "\"E13\" is not a channel of plan EUROPE (E05-E12, DAB, E21-E69)"},
      {"R21", "\"R21\" is not a channel of plan EUROPE (E05-E12, DAB, E21-E69)"},
      {"70", "\"70\" is not a channel of plan EUROPE (E05-E12, DAB, E21-E69)"},
      {"E21x", "\"E21x\" is not a channel of plan EUROPE (E05-E12, DAB, E21-E69)"},
      {"24-21", "\"24-21\": the range runs backwards"},
      {"34-36>40-41", "\"34-36>40-41\": the output run is not as wide as the input run"},
      {"21>22>23", "\"21>22>23\": one conversion per item"},
      {">22", "\">22\": a channel is missing"},
      {"21-", "\"21-\": a channel is missing"},
  };
  const PlanChannels channels(planner_test::shippedData().plans->getPlan(0));
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      parseChannelList(text, channels);
      ADD_FAILURE() << "accepted";
    } catch (const RequestError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(ChannelRequest, UnreadableItemsAreNamedInTheCurrentLanguage) {
  const QuietLog quiet;
  const PlanChannels channels(planner_test::shippedData().plans->getPlan(0));
  const std::vector<std::pair<AppLocale, std::string>> cases = {
      {AppLocale::fr, "« 24-21 » : la plage est à l'envers"},
      {AppLocale::it, "\"24-21\": l'intervallo è al contrario"},
  };
  for (const auto& [locale, message] : cases) {
    SCOPED_TRACE(std::string(languageTag(locale)));
    LocaleSettings::setLocale(locale);
    try {
      // The valid 21 in front shows that the message names the offending item alone, not the whole
      // text.
      parseChannelList("21, 24-21", channels);
      ADD_FAILURE() << "accepted";
    } catch (const RequestError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // The locale outlasts this test, and other tests compare English messages.
  LocaleSettings::setLocale(AppLocale::en);
}

// The typing help: where the channel being typed starts, and a picked channel added to the text.
TEST(ChannelRequest, TypedChannelAndPickedChannel) {
  const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
      // text, start of the channel being typed, text with E30 picked
      {"", 0, "E30"},
      {"2", 0, "2, E30"},
      {"22, 2", 4, "22, 2, E30"},
      {"22,", 3, "22, E30"},
      {"22;  ", 5, "22; E30"},
      {"22 25", 3, "22 25, E30"},
      {"21-", 3, "21-E30"},
      {"21 - 2", 5, "21 - 2, E30"},
      {"34>", 3, "34>E30"},
      {"34 > 4", 5, "34 > 4, E30"},
  };
  for (const auto& [text, start, picked] : cases) {
    SCOPED_TRACE(text);
    // The start is the offset behind the last separator and any blanks after it: "22;  " gives 5,
    // the end of the text, and in "22 25" the blank itself separates, giving 3.
    EXPECT_EQ(typedChannelStart(text), start);
    // Text already typed stays and the pick is appended, so "22, 2" becomes "22, 2, E30". After an
    // open "-" or ">" the pick completes the item without a comma, and after a list separator
    // exactly one blank is left, whatever was typed.
    EXPECT_EQ(withChannelAdded(text, "E30"), picked);
  }
}

TEST(ChannelRequest, InputsByTheirPanelNames) {
  const QuietLog quiet;
  const OrvDeviceDsp device = shippedModel("ixa/4410");
  EXPECT_EQ(findRequestInput(device, "VHF/UHF"), 0);
  EXPECT_EQ(findRequestInput(device, "vhf/uhf"), 0);
  EXPECT_EQ(findRequestInput(device, "UHF 1"), 1);
  // Neither case nor blanks matter, whether the blanks are around the name or inside it.
  EXPECT_EQ(findRequestInput(device, " uhf1 "), 1);
  EXPECT_EQ(findRequestInput(device, "UHF 3"), 3);
  EXPECT_EQ(findRequestInput(device, "DAB"), 5);  // the input carrying the DAB switch
  // Gives the refusal text, or "accepted" when the name is found, so a missing refusal shows up as
  // a plain text mismatch.
  const auto refusal = [&](const OrvDeviceDsp& d, const std::string& name) {
    try {
      findRequestInput(d, name);
    } catch (const RequestError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(refusal(device, "FM"), "input FM takes no channel filters");
  EXPECT_EQ(refusal(device, "VHF"), "no input \"VHF\" (inputs: VHF/UHF, UHF 1, UHF 2, UHF 3, DAB)");
  // An input the model does not support is not offered.
  EXPECT_EQ(refusal(shippedModel("ixa/2410"), "UHF 2"),
            "no input \"UHF 2\" (inputs: VHF/UHF, UHF 1)");
}

TEST(ChannelRequest, LinesGatherPerInputInDeviceOrder) {
  const QuietLog quiet;
  const OrvDeviceDsp device = shippedModel("ixa/44");
  const PlanChannels channels(*currentPlan(device));
  const ChannelRequest request =
      parseRequest({"UHF 2=40, 34", "VHF=9", "UHF 2=34-35", "uhf 1=22"}, device, channels);
  ASSERT_EQ(request.inputs.size(), 3U);
  EXPECT_EQ(request.inputs[0], (InputWant{0, {{4, 4}}}));
  EXPECT_EQ(request.inputs[1], (InputWant{1, {{10, 10}}}));
  // Both UHF 2 lines merge into one sorted entry, and channel 34, index 22, appears once although
  // both ask for it. The inputs follow the device, not the order of the lines.
  EXPECT_EQ(request.inputs[2], (InputWant{2, {{22, 22}, {23, 23}, {28, 28}}}));

  // "DAB" alone goes to the input that carries it.
  const OrvDeviceDsp usb = shippedModel("ixa/4410");
  // Index 8 is the DAB position; the same line lands on input 5 here and on input 0 of the ixa/440
  // below.
  const ChannelRequest dab = parseRequest({"DAB"}, usb, PlanChannels(*currentPlan(usb)));
  EXPECT_EQ(dab.inputs, (std::vector<InputWant>{{5, {{8, 8}}}}));
  const OrvDeviceDsp v2 = shippedModel("ixa/440");
  EXPECT_EQ(parseRequest({"DAB"}, v2, PlanChannels(*currentPlan(v2))).inputs,
            (std::vector<InputWant>{{0, {{8, 8}}}}));
  // This line lacks the equals sign between input and channels, so it is refused.
  EXPECT_THROW(parseRequest({"UHF 1 22"}, device, channels), RequestError);
}

}  // namespace
}  // namespace ixa
