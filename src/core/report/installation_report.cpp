/*
 * Turns the editor's panels for one device into header lines and tables of text.
 * buildInstallationReport copies the device, hands the copy to a DeviceDspManagerState and walks
 * that frame's entries to collect inputs, outputs and extras, while filtersTable walks the same
 * entries again for the slots. The table helpers flatten panel rows into cells through cellOf.
 * Each of them pushes one entry to flagged for each row, so the two lists stay in step by index.
 */
#include "report/installation_report.h"

#include <algorithm>
#include <optional>

#include "editor/device_dsp_manager_state.h"
#include "editor/dsp_panels.h"
#include "editor/panel_row.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/app_version.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

// Mark and Toggle rows carry their value in row.on, so it is put into words; a Blank row gives an
// empty cell.
std::string cellOf(const PanelRow& row) {
  switch (row.kind) {
    case PanelRow::Kind::Mark:
    case PanelRow::Kind::Toggle:
      return row.on ? t().report_on() : t().report_off();
    case PanelRow::Kind::Text:
    case PanelRow::Kind::Bar:
      return row.text;
    case PanelRow::Kind::Blank:
      break;
  }
  return {};
}

// One row per panel (the panel's title first), one column per row label in the order the panels
// first show them; a setting a panel does not show stays blank.
ReportTable panelsTable(std::string title, std::string nameColumn,
                        const std::vector<PanelContent>& panels) {
  // Works in two passes: the first collects the labels of all panels, which fixes the columns, and
  // the second fills one row per panel. Panels with different settings can therefore share a
  // table.
  ReportTable table;
  table.title = std::move(title);
  table.columns.push_back(std::move(nameColumn));
  std::vector<std::string> labels;
  for (const PanelContent& panel : panels) {
    for (const PanelRow& row : panel.rows) {
      if (row.kind == PanelRow::Kind::Blank) continue;
      if (std::find(labels.begin(), labels.end(), row.label) == labels.end())
        labels.push_back(row.label);
    }
  }
  // Rows are matched by their full label; bareLabel only shapes the header text. The order of
  // labels must stay that of the columns, because cells are found by position.
  for (const std::string& label : labels) table.columns.push_back(bareLabel(label));
  // The small lines under a panel's title (an output's "Plan EUROPE") close the row.
  const bool titleLines = std::any_of(panels.begin(), panels.end(),
                                      [](const PanelContent& p) { return !p.titleLines.empty(); });
  // This unnamed column has to be added after the label columns, since the row loop writes the
  // title lines to cells.back(). When no panel has title lines it is not added and that write
  // never happens.
  if (titleLines) table.columns.emplace_back();
  for (const PanelContent& panel : panels) {
    std::vector<std::string> cells(table.columns.size());
    cells[0] = panel.title;
    for (const std::string& line : panel.titleLines)
      cells.back() += (cells.back().empty() ? "" : "\n") + line;
    for (const PanelRow& row : panel.rows) {
      const auto at = std::find(labels.begin(), labels.end(), row.label);
      // The 1 skips the name column: the second label, at index 1, goes to cell 2. A label that
      // occurs twice in one panel keeps its last value.
      if (at != labels.end()) cells[1 + static_cast<std::size_t>(at - labels.begin())] = cellOf(row);
    }
    table.rows.push_back(std::move(cells));
    table.flagged.push_back(false);
  }
  return table;
}

// The extras are one panel: a two-column table of setting and value, without headers.
ReportTable extrasTable(const PanelContent& panel) {
  ReportTable table;
  table.title = t().extras();
  // Two empty names keep the column count at two while leaving nothing to draw as a header.
  table.columns = {"", ""};
  for (const PanelRow& row : panel.rows) {
    if (row.kind == PanelRow::Kind::Blank) continue;
    table.rows.push_back({bareLabel(row.label), cellOf(row)});
    table.flagged.push_back(false);
  }
  return table;
}

// Lists enabled slots in the order of the frame's entries. The cells of a row must follow the
// order of the columns set here.
ReportTable filtersTable(const DeviceDspManagerState& frame) {
  const Translations& text = t();
  ReportTable table;
  table.title = text.report_filters();
  table.columns = {"#",
                   text.input(),
                   text.report_channels(),
                   text.report_frequencies(),
                   text.report_bandwidth(),
                   text.report_overlap()};
  table.emptyText = text.nofilter();
  const OrvDeviceDsp& device = frame.device();
  for (const FrameEntry& entry : frame.entries()) {
    if (entry.panel != FrameEntry::Panel::Slot && entry.panel != FrameEntry::Panel::SlotDab)
      continue;
    const Slot& slot = device.slots[entry.position];
    if (!slot.enable) continue;
    SlotPanelContent panel = slotPanel(slot, device, frame.currentPlan(), frame.lookUpTable());
    // The reserved DAB slots of the DAB function are never flagged: no panel shows them.
    if (entry.panel == FrameEntry::Panel::SlotDab) {
      // Both fields are cleared before the fallback below, which would otherwise put the overlap
      // word into this row.
      panel.warning = false;
      panel.overlapText.clear();
    }
    // A flagged row without a text of its own gets the general overlap word, so the flag can also
    // be read in the cell.
    if (panel.warning && panel.overlapText.empty()) panel.overlapText = text.report_overlap();
    table.rows.push_back({panel.discText, panel.inputBox, panel.title, panel.frequencies,
                          panel.subtitle, panel.overlapText});
    table.flagged.push_back(panel.warning);
  }
  return table;
}

// Only the ends of the value are trimmed, so line breaks inside longer notes stay.
void addField(std::vector<ReportLine>& header, std::string label, const std::string& value) {
  std::string trimmed = trimmedField(value);
  if (!trimmed.empty()) header.push_back({std::move(label), std::move(trimmed)});
}

}  // namespace

// Searches from both ends for the first character that is not white space; base() turns the
// reverse position into one past the last kept character. For " ab " first is 1 and last is 3,
// giving "ab". With only white space first is the end and last the beginning, so the comparison
// fails and the result is empty.
std::string trimmedField(const std::string& text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const auto first = std::find_if_not(text.begin(), text.end(), space);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
  return first < last ? std::string(first, last) : std::string();
}

ReportStamp reportStampAt(std::time_t when, std::string program) {
  std::tm local{};
  // localtime_r fills the caller's own struct instead of the shared one localtime uses.
  localtime_r(&when, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return {text, std::move(program), std::string(kAppVersion)};
}

std::string pageNumberText(int page, int pages) {
  return std::to_string(page) + " / " + std::to_string(pages);
}

InstallationReport buildInstallationReport(const OrvDeviceDsp& device,
                                           std::shared_ptr<const Channel_Plans> plans,
                                           const ReportFields& fields, const ReportStamp& stamp) {
  const Translations& text = t();
  // The frame attaches plans and recomputes overlap flags in place: it works on a copy.
  const auto copy = std::make_shared<OrvDeviceDsp>(device);
  // The frame shares ownership of the copy, so what it changes there is seen by the reads of copy
  // below.
  const DeviceDspManagerState frame(copy, std::move(plans));

  InstallationReport report;
  report.title = text.report_title();
  report.deviceName = device.name;
  report.modelId = device.deviceId;
  report.mapTitle = text.filtermap();

  std::vector<ReportLine>& header = report.header;
  header.push_back({text.report_device(), device.name});
  header.push_back({text.report_model(), std::to_string(device.deviceId)});
  // These rows are pushed directly, not through addField, so a line with an empty value stays in
  // the header.
  for (const PanelRow& row : infoPanel(copy->info).rows) {
    header.push_back({bareLabel(row.label), row.text});
  }
  addField(header, text.report_date(), stamp.dateTime);
  // Trimming the joined text removes the stray space when the program or the version is empty;
  // with both empty the line is left out.
  addField(header, text.report_program(), trimmedField(stamp.program + " " + stamp.version));
  addField(header, text.report_site(), fields.site);
  addField(header, text.report_installer(), fields.installer);
  addField(header, text.report_customer(), fields.customer);
  addField(header, text.report_notes(), fields.notes);

  // The code below uses the frame's current plan, so this check must come first; without a plan
  // the report ends with the header and the map.
  if (!frame.hasPlan()) {
    report.map = buildFilterMap(*copy, nullptr);
    return report;
  }
  report.map = buildFilterMap(*copy, &frame.currentPlan());

  std::vector<PanelContent> inputs;
  std::vector<PanelContent> outputs;
  std::optional<PanelContent> extras;
  for (const FrameEntry& entry : frame.entries()) {
    switch (entry.panel) {
      case FrameEntry::Panel::Input:
        inputs.push_back(inputPanel(copy->inputs[entry.position]));
        break;
      case FrameEntry::Panel::Output:
        outputs.push_back(outputPanel(copy->outputs[entry.position], *copy));
        break;
      case FrameEntry::Panel::Extras:
        extras = extrasPanel(copy->extras, *copy, frame.dabFlags());
        break;
      // Slot entries end up here on purpose: filtersTable handles them.
      default:
        break;
    }
  }
  if (!inputs.empty()) report.tables.push_back(panelsTable(text.inputs(), text.input(), inputs));
  if (!outputs.empty())
    report.tables.push_back(panelsTable(text.outputs(), text.output(), outputs));
  if (extras && !extras->rows.empty()) report.tables.push_back(extrasTable(*extras));
  // Added even when no filter is enabled, as its emptyText then stands in for the rows; the other
  // tables are left out when they have nothing to show.
  report.tables.push_back(filtersTable(frame));
  return report;
}

}  // namespace ixa
