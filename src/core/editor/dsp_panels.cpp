/*
 * Turns the model's records into the rows and texts of the summary panels. The small builders at
 * the top fill one row each, and the panel functions append them in display order, which is the
 * order of the pushes. Nothing is cached or written back: each call reads the model as it is then.
 * The value texts and bar lengths come from the shared text helpers, so positions outside a list
 * show as "?" here too.
 */
#include "editor/dsp_panels.h"

#include "editor/dab_flags.h"
#include "editor/dsp_widgets_texts.h"
#include "editor/slot_overlaps.h"
#include "editor/slot_texts.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"
#include "utils/layout_kind.h"

namespace ixa {
namespace {

// Works for any setting with both fields: it must exist on the model and be open to the user,
// otherwise its row is left out.
template <typename Setting>
bool shown(const Setting& s) {
  return s.support && s.userChange;
}

PanelRow row(PanelRow::Kind kind, std::string label) {
  PanelRow r;
  r.kind = kind;
  r.label = std::move(label);
  return r;
}

PanelRow text(std::string label, std::string value, bool small = false) {
  PanelRow r = row(PanelRow::Kind::Text, std::move(label));
  r.text = std::move(value);
  r.small = small;
  return r;
}

PanelRow mark(std::string label, bool on, PanelRow::Kind kind = PanelRow::Kind::Mark) {
  PanelRow r = row(kind, std::move(label));
  r.on = on;
  return r;
}

PanelRow bar(std::string label, std::string value, double fraction) {
  PanelRow r = row(PanelRow::Kind::Bar, std::move(label));
  r.text = std::move(value);
  r.fraction = fraction;
  return r;
}

PanelContent titled(std::string title) {
  PanelContent panel;
  panel.title = std::move(title);
  return panel;
}

}  // namespace

PanelContent infoPanel(const Info& info) {
  PanelContent panel = titled(info.name);
  if (info.hw == 0 && info.fw == 0) {
    panel.rows.push_back(text("", t().readtogetinfo()));
    return panel;
  }
  panel.rows.push_back(text("HW:", formatRelease(info.hw)));
  panel.rows.push_back(text("FW:", formatRelease(info.fw)));
  // Serial 0 stands for not known and shows as "?", but the row stays.
  panel.rows.push_back(
      text(t().serial() + ":", info.serial == 0 ? kUnknownText : std::to_string(info.serial)));
  // A barcode with a '?' anywhere in it drops the whole row, unlike the serial.
  if (info.barcode.find('?') == std::string::npos)
    panel.rows.push_back(text(t().barcode() + ":", info.barcode, true));
  return panel;
}

PanelContent inputPanel(const Input& input) {
  PanelContent panel = titled(input.name);
  if (shown(input.dc)) panel.rows.push_back(mark("DC:", input.dc.value));
  if (shown(input.att)) {
    const std::string label = attLabel(input.att.type);
    if (input.att.type == InputAttenuationType::ONOFF) {
      // Any value other than max counts as on. With min 0, max 10 and value 5 the mark is on,
      // while GetVisualValue would give "?".
      panel.rows.push_back(mark(label, input.att.value != input.att.max));
    } else {
      panel.rows.push_back(bar(label, GetVisualValue(input.att), barFraction(input.att)));
    }
  }
  if (input.switchdab) {
    panel.rows.push_back(mark("DAB:", input.switchdab->value));
  } else {
    // Holds the place of the DAB row, so the threshold row keeps its position with or without a
    // DAB switch.
    panel.rows.push_back(row(PanelRow::Kind::Blank, ""));
  }
  if (shown(input.thres)) {
    panel.rows.push_back(bar(t().thres() + ":", GetVisualValue(input.thres),
                             barFraction(input.thres.value, input.thres.max, false)));
  }
  return panel;
}

PanelContent outputPanel(const Output& output, const OrvDeviceDsp& device) {
  PanelContent panel = titled(output.name);
  // The plan belongs to the device's extras, not to the output, so every output panel of a device
  // carries the same line.
  if (shown(device.extras.plans))
    panel.titleLines.push_back("Plan " +
                               entryAt(device.extras.plans.availables, device.extras.plans.value));
  if (shown(output.att)) {
    if (output.att.type == OutputAttenuationType::ONOFF) {
      // Same on/off rule as for the inputs, but drawn as a Toggle row instead of a Mark.
      panel.rows.push_back(
          mark(GetHeader(output.att), output.att.value != output.att.max, PanelRow::Kind::Toggle));
    } else {
      panel.rows.push_back(
          bar(GetHeader(output.att), GetVisualValue(output.att), barFraction(output.att)));
    }
  }
  if (shown(output.slope)) {
    // The bar grows with the size of the cut: value 4 of max 8 reads "-4dB" and fills half.
    panel.rows.push_back(bar(t().slope() + ":", GetVisualValue(output.slope),
                             barFraction(output.slope.value, output.slope.max, false)));
  }
  if (shown(output.attvhf)) {
    panel.rows.push_back(bar(t().vhfatt() + ":", GetVisualValue(output.attvhf),
                             barFraction(output.attvhf.value, output.attvhf.max, false)));
  }
  return panel;
}

PanelContent extrasPanel(const Extras& extras, const OrvDeviceDsp& device, const DabFlags& flags) {
  PanelContent panel = titled(extras.name);
  if (shown(extras.plans))
    panel.rows.push_back(
        text(t().plan() + ":", entryAt(extras.plans.availables, extras.plans.value)));
  if (shown(extras.remoteDC))
    panel.rows.push_back(text(t().remotesupp() + ":", GetVisualValue(extras.remoteDC)));
  if (shown(extras.lte)) {
    // The LTE value is stored in an input, and `takefrom` says in which one; the extras only hold
    // the list of texts. With four inputs, takefrom 2 reads inputs[2].lte.value and shows that
    // entry of extras.lte.availables, while takefrom 4 or -1 shows "?".
    const std::int64_t from = extras.lte.takefrom;
    const bool known = from >= 0 && from < static_cast<std::int64_t>(device.inputs.size());
    panel.rows.push_back(
        text("LTE:", known ? entryAt(extras.lte.availables,
                                     device.inputs[static_cast<std::size_t>(from)].lte.value)
                           : kUnknownText));
  }
  if (shown(extras.threshold))
    panel.rows.push_back(text(t().thres() + ": ", std::to_string(extras.threshold.value) + "dBuV"));
  if (shown(extras.fastagc)) panel.rows.push_back(mark(t().fastagc() + ":", extras.fastagc.value));
  if (shown(extras.monitor)) panel.rows.push_back(mark("MONITOR:", extras.monitor.value));
  if (shown(extras.fir))
    panel.rows.push_back(
        text(t().filtershape() + ":", entryAt(extras.fir.availables, extras.fir.value)));
  // The row follows the flags passed in, not the device, so they must be up to date before the
  // call.
  if (flags.dabSupported && flags.dabRowWanted) panel.rows.push_back(mark("DAB:", flags.dabActive));
  return panel;
}

// A disabled slot gets a short panel and returns early; an enabled one gets channels, frequencies,
// a bandwidth line and any overlap. The table must be the one built from `plan`, since the slot's
// channel indices are read against both.
SlotPanelContent slotPanel(const Slot& slot, const OrvDeviceDsp& device, const Plan& plan,
                           const std::vector<LookUpTableElement>& table) {
  SlotPanelContent panel;
  panel.enabled = slot.enable;
  // Ids count from 0 and are shown from 1: id 2 reads "#3".
  panel.discText = "#" + std::to_string(slot.id + 1);
  if (!slot.enable) {
    panel.inputBox = "--";
    panel.title = t().notassigned();
    panel.subtitle = t().taptoassign();
    // The warning can be set here too, but the disc stays Disabled and no overlap text is filled
    // in.
    panel.warning = slot.overlap.value_or(false);
    panel.disc = SlotPanelContent::Disc::Disabled;
    return panel;
  }
  const bool inputKnown =
      slot.inNum >= 0 && slot.inNum < static_cast<std::int64_t>(device.inputs.size());
  panel.inputBox =
      inputKnown ? device.inputs[static_cast<std::size_t>(slot.inNum)].name : kUnknownText;
  panel.title = slotChannelsLine(slot, table);
  panel.frequencies = slotFrequenciesLine(slot, plan, table);

  // This layout shows the bandwidth shift from the slot's flags in place of a width in MHz, for
  // DAB slots as well, because it is tested first.
  if (layoutKindNamed(device.cfgversion) == LayoutKind::V5) {
    std::string adj = kUnknownText;
    if (slot.flags) {
      try {
        // An out_of_range from the lookup leaves `adj` at "?", the same text as for a slot without
        // flags; other exceptions pass through.
        adj = Slot::getShiftValueString(slot.flags->bwshift.min, slot.flags->bwshift.max,
                                        slot.flags->bwshift.value);
      } catch (const std::out_of_range&) {
      }
    }
    panel.subtitle = "BW: " + adj;
  } else if (isDabLabel(table, slot.inIndex)) {
    panel.subtitle = "BW: " + formatMHz(slotBandwidthMHz(slot, plan)) + "MHz";
  } else {
    // `bandIndex` is a position in the device's band list, not the count itself: with the list {1,
    // 2, 4}, bandIndex 2 shows 4.
    const bool bandKnown =
        slot.bandIndex >= 0 &&
        slot.bandIndex < static_cast<std::int64_t>(device.slotAvailableBands.size());
    const std::string mux =
        bandKnown
            ? std::to_string(device.slotAvailableBands[static_cast<std::size_t>(slot.bandIndex)])
            : kUnknownText;
    panel.subtitle =
        "BW: " + formatMHz(slotBandwidthMHz(slot, plan)) + "MHz (" + mux + " " + t().mux() + ")";
  }
  // The flag is read as stored, and one not computed yet counts as no overlap. Only the list of
  // overlapping slots is worked out now.
  panel.warning = slot.overlap.value_or(false);
  if (panel.warning) panel.overlapText = slotOverlapsText(slotOverlaps(device, slot));
  panel.disc = panel.warning ? SlotPanelContent::Disc::Overlap : SlotPanelContent::Disc::Normal;
  return panel;
}

}  // namespace ixa
