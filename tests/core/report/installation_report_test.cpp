// The installation report's content: the tables of every shipped model against the editor's own
// panels, overlapping filters flagged, passwords never read, empty fields left out, and the texts
// in each language.
#include "report/installation_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/codec/shipped_models.h"
#include "core/editor/editor_fixtures.h"
#include "editor/device_dsp_manager_state.h"
#include "editor/dsp_panels.h"

namespace ixa {
namespace {

using namespace editor_test;

// A fixed stamp lets the header tests compare whole lines: its last two fields come back joined as
// "IXA USB 1.0.0".
const ReportStamp kStamp{"2026-12-16 10:30", "IXA USB", "1.0.0"};

// Every text of a report, header and tables, one per entry.
std::vector<std::string> textsOf(const InstallationReport& report) {
  // The order is of no account, as the caller only searches each entry for password digits. Texts
  // inside the map's bars are not collected.
  std::vector<std::string> texts{report.title, report.deviceName, report.mapTitle};
  for (const ReportLine& line : report.header) {
    texts.push_back(line.label);
    texts.push_back(line.value);
  }
  for (const ReportTable& table : report.tables) {
    texts.push_back(table.title);
    texts.push_back(table.emptyText);
    texts.insert(texts.end(), table.columns.begin(), table.columns.end());
    for (const auto& row : table.rows) texts.insert(texts.end(), row.begin(), row.end());
  }
  return texts;
}

// The reference points into `report`, which must outlive it. A missing title throws, so the test
// fails with the name of the table it wanted.
const ReportTable& tableTitled(const InstallationReport& report, const std::string& title) {
  const auto found = std::find_if(report.tables.begin(), report.tables.end(),
                                  [&](const ReportTable& t) { return t.title == title; });
  if (found == report.tables.end()) throw std::runtime_error("no table " + title);
  return *found;
}

// The cell a panel's row gives, looked up by the panel's title and the row's column.
std::string cellFor(const ReportTable& table, const std::string& rowName, std::string label) {
  while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.pop_back();
  // With trailing spaces and colons gone, "DC: " is looked up as "DC"; the rest must equal the
  // heading exactly.
  const auto column = std::find(table.columns.begin(), table.columns.end(), label);
  // A miss comes back as text instead of an exception, so the comparison prints what was missing
  // and the other rows are still checked.
  if (column == table.columns.end()) return "<no column " + label + ">";
  // The first cell names the row. The column's position then indexes into that row, which relies
  // on a row having as many cells as the table has columns.
  for (const auto& row : table.rows)
    if (row.front() == rowName)
      return row[static_cast<std::size_t>(column - table.columns.begin())];
  return "<no row " + rowName + ">";
}

// Marks and toggles keep their state in `on`, not in `text`, and the report spells it out. The two
// words are English, so this only fits a report built in English.
std::string expectedCell(const PanelRow& row) {
  if (row.kind == PanelRow::Kind::Mark || row.kind == PanelRow::Kind::Toggle)
    return row.on ? "on" : "off";
  return row.text;
}

// Every shipped model, every filter in use and the device read (releases, serial, passwords):
// the tables carry the editor panels' own texts, one filter row per enabled filter, and neither
// password appears anywhere; the model itself is left as it was.
TEST(InstallationReport, ShippedModelsCarryThePanelsTextsAndNoPassword) {
  const English english;
  const QuietLog quiet;
  const auto& data = codec_test::shippedData();
  for (const auto& shipped : data.models) {
    SCOPED_TRACE(shipped.label);
    // Work on a copy: the shipped data is shared with other tests and must keep its own values.
    OrvDeviceDsp device = shipped.device;
    device.setChannelPlans(data.plans);
    device.info.hw = 0x21;
    device.info.fw = 0x34;
    device.info.serial = 4711;
    // Two distinct five-digit values, neither of them part of the serial above, so finding the
    // digits in a text points to a password.
    device.info.psw_usr = 48271;
    device.info.psw_gbl = 31337;
    const auto available = device.getAvailableInputs();
    for (std::size_t s = 0; s < device.slots.size(); ++s) {
      Slot& slot = device.slots[s];
      // Slots take the inputs in turn: with three inputs, slot 4 gets the second one. The list
      // must not be empty, or the remainder divides by zero.
      const Input& input = available[s % available.size()];
      // VHF slots stay within channel indexes 0 to 7, so slot 9 gets 1. Other inputs get an index
      // of their own per slot: slot 0 gets 9, slot 5 gets 14.
      const auto channel = static_cast<std::int64_t>(input.type == InputType::VHF ? s % 8 : 9 + s);
      slot.enable = true;
      slot.inNum = input.id;
      // Input and output channel are the same, and with a band index of 0 the filter covers a
      // single channel.
      slot.inIndex = slot.outIndex = channel;
      slot.bandIndex = 0;
    }
    // Taken after the setup and before the report, so the comparison below shows a change made by
    // building the report and nothing else.
    const auto before = device.toJson();

    const InstallationReport report =
        buildInstallationReport(device, data.plans, {"Roof", "Ann", "Bob", "Mast 2"}, kStamp);
    EXPECT_EQ(device.toJson(), before);

    // The panels as the editor frame shows them, on a copy of its own.
    const DeviceDspManagerState frame(std::make_shared<OrvDeviceDsp>(device), data.plans);
    const OrvDeviceDsp& shown = frame.device();
    // Counts the slot entries the frame shows, to be held against the table's rows after the loop.
    std::size_t enabled = 0;
    for (const FrameEntry& entry : frame.entries()) {
      std::vector<std::pair<std::string, PanelContent>> panels;
      switch (entry.panel) {
        // Input and output panels are only collected here, as both compare cell by cell in the
        // loop after the switch. Slots and extras have tables of another shape and are compared in
        // place.
        case FrameEntry::Panel::Input:
          panels.push_back({"Inputs", inputPanel(shown.inputs[entry.position])});
          break;
        case FrameEntry::Panel::Output:
          panels.push_back({"Output", outputPanel(shown.outputs[entry.position], shown)});
          break;
        case FrameEntry::Panel::Slot:
        case FrameEntry::Panel::SlotDab: {
          ++enabled;
          const SlotPanelContent slot = slotPanel(shown.slots[entry.position], shown,
                                                  frame.currentPlan(), frame.lookUpTable());
          const auto& rows = tableTitled(report, "Enabled filters").rows;
          // The filter's number text, such as "#4", is the key; the order of the rows is not
          // checked here.
          const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return r.front() == slot.discText;
          });
          // A failed ASSERT leaves the test, so the end iterator is never dereferenced below.
          ASSERT_NE(row, rows.end()) << slot.discText;
          // The sixth cell is compared with itself and so left open: it holds the overlap remark,
          // which depends on the other filters and has its own test.
          EXPECT_EQ(*row, (std::vector<std::string>{slot.discText, slot.inputBox, slot.title,
                                                    slot.frequencies, slot.subtitle,
                                                    (*row)[5]}));
          break;
        }
        case FrameEntry::Panel::Extras: {
          const PanelContent extras = extrasPanel(shown.extras, shown, frame.dabFlags());
          const ReportTable& table = tableTitled(report, "Extras");
          // The sizes must agree first, because the loop pairs the rows by position and reads the
          // second cell as the value.
          ASSERT_EQ(table.rows.size(), extras.rows.size());
          for (std::size_t r = 0; r < extras.rows.size(); ++r)
            EXPECT_EQ(table.rows[r][1], expectedCell(extras.rows[r]));
          break;
        }
        default:
          break;
      }
      for (const auto& [title, panel] : panels) {
        for (const PanelRow& row : panel.rows) {
          // A blank row has no counterpart in the table, so looking it up would only give a "no
          // column" text.
          if (row.kind == PanelRow::Kind::Blank) continue;
          EXPECT_EQ(cellFor(tableTitled(report, title), panel.title, row.label),
                    expectedCell(row))
              << panel.title << " " << row.label;
        }
      }
    }
    const ReportTable& filters = tableTitled(report, "Enabled filters");
    EXPECT_EQ(filters.rows.size(), enabled);
    // The setup enabled each slot, so this count proves that the frame left none out and, with the
    // line above, that the table did not either.
    EXPECT_EQ(enabled, device.slots.size());
    for (const ReportTable& table : report.tables) {
      // The flags run parallel to the rows, one per row, also in tables other than the filters.
      EXPECT_EQ(table.flagged.size(), table.rows.size()) << table.title;
      for (const auto& row : table.rows) EXPECT_EQ(row.size(), table.columns.size()) << table.title;
    }
    // A substring search also finds a password embedded in a longer text.
    for (const std::string& text : textsOf(report)) {
      EXPECT_EQ(text.find("48271"), std::string::npos) << text;
      EXPECT_EQ(text.find("31337"), std::string::npos) << text;
    }
    EXPECT_FALSE(report.map.bars.empty());
  }
}

TEST(InstallationReport, OverlappingFiltersAreFlaggedWithWhatTheyOverlap) {
  const English english;
  const QuietLog quiet;
  auto device = usbModel();
  const auto use = [&](std::size_t s, std::int64_t in, std::int64_t channel) {
    Slot& slot = device->slots[s];
    slot.enable = true;
    slot.inNum = in;
    slot.inIndex = slot.outIndex = channel;
  };
  use(0, 1, 20);  // E32 on UHF
  use(1, 0, 20);  // the same output channel from VHF/UHF
  // Slot 2 is skipped on purpose: the third row must read "#4", which shows that the number
  // follows the slot and not the row.
  use(3, 1, 30);  // alone
  const InstallationReport report = buildInstallationReport(*device, testPlans(), {}, kStamp);
  const ReportTable& filters = report.tables.back();
  ASSERT_EQ(filters.rows.size(), 3u);
  EXPECT_EQ(filters.flagged, (std::vector<bool>{true, true, false}));
  // Numbers count from one, so slot 1 appears as "#2". Each of the two filters names the other,
  // though they come from different inputs.
  EXPECT_EQ(filters.rows[0][5], "Overlaps filters #2");
  EXPECT_EQ(filters.rows[1][5], "Overlaps filters #1");
  EXPECT_EQ(filters.rows[2][5], "");
  EXPECT_EQ(filters.rows[2][0], "#4");
}

TEST(InstallationReport, EmptyFieldsAreLeftOut) {
  const English english;
  const QuietLog quiet;
  const struct {
    const char* what;
    ReportFields fields;
    std::vector<ReportLine> wanted;  // the user's lines, after the program's
  } cases[] = {
      {"none", {}, {}},
      {"spaces only", {"  ", "\t", " \n ", ""}, {}},
      {"all",
       {"Roof A", "Ann", "Bob & Co", "Line 1\nLine 2"},
       {{"Site", "Roof A"}, {"Installer", "Ann"}, {"Customer", "Bob & Co"},
        {"Notes", "Line 1\nLine 2"}}},
      {"some, trimmed", {" Roof ", "", "Bob", ""}, {{"Site", "Roof"}, {"Customer", "Bob"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InstallationReport report =
        buildInstallationReport(*usbModel(), testPlans(), c.fields, kStamp);
    // The program line is the anchor: what follows it must be exactly the user's lines, in the
    // order site, installer, customer, notes.
    const auto program = std::find(report.header.begin(), report.header.end(),
                                   ReportLine{"Program", "IXA USB 1.0.0"});
    ASSERT_NE(program, report.header.end());
    EXPECT_EQ(std::vector<ReportLine>(program + 1, report.header.end()), c.wanted);
    EXPECT_EQ(report.header.front(), (ReportLine{"Device", usbModel()->name}));
    EXPECT_NE(std::find(report.header.begin(), report.header.end(),
                        ReportLine{"Date", "2026-12-16 10:30"}),
              report.header.end());
  }
}

TEST(InstallationReport, TextsFollowTheLanguage) {
  const QuietLog quiet;
  const struct {
    AppLocale locale;
    std::string title, site, filters, on;
  } cases[] = {
      {AppLocale::en, "Installation report", "Site", "Enabled filters", "on"},
      {AppLocale::fr, "Rapport d'installation", "Site", "Filtres activés", "activé"},
      {AppLocale::it, "Rapporto di installazione", "Sito", "Filtri attivi", "attivo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The locale has to be set before the report is built, as the texts are fixed in it at that
    // point.
    LocaleSettings::setLocale(c.locale);
    auto device = usbModel();
    device->inputs[0].dc.value = true;
    const InstallationReport report =
        buildInstallationReport(*device, testPlans(), {"Roof", "", "", ""}, kStamp);
    EXPECT_EQ(report.title, c.title);
    // Only the site is filled in, so it is the last header line.
    EXPECT_EQ(report.header.back(), (ReportLine{c.site, "Roof"}));
    EXPECT_EQ(report.tables.back().title, c.filters);
    EXPECT_EQ(report.tables.back().emptyText, t().nofilter());
    EXPECT_EQ(cellFor(report.tables.front(), device->inputs[0].name, "DC"), c.on);
  }
  // The setting outlives this test, so English is put back for those that run after it.
  LocaleSettings::setLocale(AppLocale::en);
}

TEST(InstallationReport, WithoutAChannelPlanOnlyTheHeaderAndTheMessage) {
  const English english;
  const QuietLog quiet;
  const InstallationReport report = buildInstallationReport(
      *usbModel(), std::make_shared<const Channel_Plans>(), {}, kStamp);
  EXPECT_TRUE(report.tables.empty());
  EXPECT_EQ(report.map.message, DeviceDspManagerState::noPlanText());
  EXPECT_FALSE(report.header.empty());
}

TEST(InstallationReport, PageNumbersAndStamp) {
  EXPECT_EQ(pageNumberText(3, 12), "3 / 12");
  const ReportStamp stamp = reportStampAt(0, "IXA USB");
  EXPECT_EQ(stamp.program, "IXA USB");
  // Only the length is compared, 16 characters, because the local time at second 0 depends on the
  // time zone.
  EXPECT_EQ(stamp.dateTime.size(), std::string("1970-01-01 00:00").size());
}

}  // namespace
}  // namespace ixa
