/*
 * Prints the frame as text by walking its entries in order and asking each panel builder for its
 * content. rowText turns a row into one line and printPanel indents it under the panel title,
 * while filter slots have a layout of their own. Without a channel plan only the error message is
 * printed, and the device is not read at all.
 */
#include "editor/frame_text.h"

#include <cmath>
#include <sstream>

#include "editor/device_dsp_manager_state.h"
#include "editor/dsp_panels.h"
#include "models/orv_device_dsp.h"

namespace ixa {
namespace {

std::string rowText(const PanelRow& row) {
  std::string value;
  switch (row.kind) {
    case PanelRow::Kind::Text:
      value = row.text;
      break;
    case PanelRow::Kind::Mark:
    case PanelRow::Kind::Toggle:
      value = row.on ? "on" : "off";
      break;
    case PanelRow::Kind::Bar:
      // fraction is a share of one, rounded to whole percent: 0.25 prints as 25%.
      value = row.text + " [" + std::to_string(std::lround(row.fraction * 100.0)) + "%]";
      break;
    case PanelRow::Kind::Blank:
      return {};
  }
  if (row.label.empty()) return value;
  // A label that already ends in a space gets no second one.
  const bool spaced = row.label.back() == ' ';
  return row.label + (spaced ? "" : " ") + value;
}

void printPanel(std::ostream& out, const PanelContent& panel) {
  out << panel.title << '\n';
  for (const std::string& line : panel.titleLines) out << "  " << line << '\n';
  for (const PanelRow& row : panel.rows) {
    const std::string text = rowText(row);
    // Blank rows come back as empty text and leave no empty line in the output.
    if (!text.empty()) out << "  " << text << '\n';
  }
}

}  // namespace

std::string slotPanelText(const SlotPanelContent& slot) {
  std::ostringstream out;
  out << slot.discText << (slot.warning ? " overlap" : "") << "  " << slot.inputBox << "  "
      << slot.title << '\n';
  if (!slot.frequencies.empty()) out << "  " << slot.frequencies << '\n';
  out << "  " << slot.subtitle << '\n';
  return out.str();
}

std::string frameAsText(const DeviceDspManagerState& frame) {
  if (!frame.hasPlan()) return DeviceDspManagerState::noPlanText() + "\n";
  std::ostringstream out;
  const OrvDeviceDsp& device = frame.device();
  using Panel = FrameEntry::Panel;
  for (const FrameEntry& e : frame.entries()) {
    // Nothing has been written before the first header, so the blank line separates groups without
    // opening the text.
    if (e.startsGroup)
      out << (out.tellp() > 0 ? "\n" : "") << DeviceDspManagerState::header(e.group) << '\n';
    switch (e.panel) {
      case Panel::Info:
        printPanel(out, infoPanel(device.info));
        break;
      case Panel::Input:
        printPanel(out, inputPanel(device.inputs[e.position]));
        break;
      case Panel::Output:
        printPanel(out, outputPanel(device.outputs[e.position], device));
        break;
      case Panel::Extras:
        printPanel(out, extrasPanel(device.extras, device, frame.dabFlags()));
        break;
      case Panel::Slot:
        out << slotPanelText(slotPanel(device.slots[e.position], device, frame.currentPlan(),
                                       frame.lookUpTable()));
        break;
      case Panel::SlotDab:
        // The id counts from 0 and the text from 1: id 2 prints as #3.
        out << "#" << device.slots[e.position].id + 1 << " hidden (DAB)\n";
        break;
    }
  }
  return out.str();
}

}  // namespace ixa
