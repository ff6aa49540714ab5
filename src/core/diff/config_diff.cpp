/*
 * Compares two configurations of one device model and lists what differs as lines for the user.
 * configDifferences checks that the models match, wraps each device in a Side, and runs the info,
 * input, output, extras and filter comparisons over both. They add to one Collector, so the order
 * of the calls is the order of the result. Apart from the passwords, values are compared as
 * display text. The support flags of the earlier configuration decide which settings are compared.
 */
#include "diff/config_diff.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "editor/dab_flags.h"
#include "editor/dsp_widgets_texts.h"
#include "editor/panel_row.h"
#include "editor/slot_detail_editor.h"
#include "editor/slot_texts.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"

namespace ixa {
namespace {

constexpr const char* kArrow = " \u2192 ";

using Kind = ConfigDifference::Kind;

// One configuration as the editor frame reads it: the device with the plans attached, its
// current plan and that plan's lookup table.
struct Side {
  OrvDeviceDsp device;
  Plan plan;
  std::vector<LookUpTableElement> table;
  DabFlags flags;

  // Works on a copy of the device, because the plans are attached to it. The table is built from
  // the plan that the device's own extras select, so two sides with different plans can show the
  // same slot with different channels. The plans pointer must not be null.
  Side(const OrvDeviceDsp& source, const std::shared_ptr<const Channel_Plans>& plans)
      : device(source) {
    device.setChannelPlans(plans);
    plan = plans->getPlan(device.extras.plans.value);
    table = plan.buildLookUpTable();
    flags = computeDabFlags(device);
  }
};

std::string subjectOf(const std::string& owner, const std::string& label) {
  return owner + " " + bareLabel(label);
}

class Collector {
 public:
  // Equality is judged on the finished text: two raw values that display alike leave no entry.
  // Callers can therefore pass every pair without testing it first.
  void field(Kind kind, std::string subject, std::string before, std::string after) {
    if (before == after) return;
    out_.push_back({kind, std::move(subject), std::move(before), std::move(after)});
  }
  void add(ConfigDifference difference) { out_.push_back(std::move(difference)); }
  // Hands the entries over by moving them out, so it is called last.
  std::vector<ConfigDifference> take() { return std::move(out_); }

 private:
  std::vector<ConfigDifference> out_;
};

std::string serialText(std::int64_t serial) {
  // A serial of 0 counts as not known and is shown that way, so going from 0 to 1234 reads as
  // unknown text, an arrow and 1234.
  return serial == 0 ? kUnknownText : std::to_string(serial);
}

// The image pads a short barcode with zero bytes, which read back as spaces.
std::string barcodeText(std::string barcode) {
  while (!barcode.empty() && barcode.back() == ' ') barcode.pop_back();
  // Without the trimming, the same short barcode with and without its padding would be reported as
  // a change.
  return barcode;
}

// The passwords skip field(), which would keep both texts. Their entries carry a subject and empty
// before and after values, and line() prints only the subject.
void compareInfo(const Info& a, const Info& b, Collector& out) {
  out.field(Kind::Info, subjectOf(a.name, "HW:"), formatRelease(a.hw), formatRelease(b.hw));
  out.field(Kind::Info, subjectOf(a.name, "FW:"), formatRelease(a.fw), formatRelease(b.fw));
  out.field(Kind::Info, subjectOf(a.name, t().serial()), serialText(a.serial),
            serialText(b.serial));
  out.field(Kind::Info, subjectOf(a.name, t().barcode()), barcodeText(a.barcode),
            barcodeText(b.barcode));
  // Only that a password changed, never a value.
  if (a.psw_usr != b.psw_usr) out.add({Kind::Password, t().diff_userpsw(), {}, {}});
  if (a.psw_gbl != b.psw_gbl) out.add({Kind::Password, t().diff_globalpsw(), {}, {}});
}

std::string inputAttText(const Input::_Attenuation& att) {
  // An on/off attenuator counts as off when its value equals its maximum and as on at any other
  // value, so with a maximum of 20, a value of 20 is off and 0 is on.
  if (att.type == InputAttenuationType::ONOFF) return onOffText(att.value != att.max);
  return GetVisualValue(att);
}

std::string outputAttText(const Output::_Attenuation& att) {
  if (att.type == OutputAttenuationType::ONOFF) return onOffText(att.value != att.max);
  return GetVisualValue(att);
}

// The LTE choice of the input at `position`, as the extras panel names it.
std::string lteText(const OrvDeviceDsp& device, std::int64_t position) {
  // Needed because the extras pass their takefrom value here as the position, and it may lie
  // outside the list of inputs. The check runs before the cast to an unsigned index.
  if (position < 0 || position >= static_cast<std::int64_t>(device.inputs.size()))
    return kUnknownText;
  return entryAt(device.extras.lte.availables,
                 device.inputs[static_cast<std::size_t>(position)].lte.value);
}

// Inputs are paired by index, which holds because sameModel has already required equal counts. The
// name and the support flags come from the earlier side.
void compareInputs(const Side& a, const Side& b, Collector& out) {
  const Extras& extras = a.device.extras;
  for (std::size_t i = 0; i < a.device.inputs.size(); ++i) {
    const Input& x = a.device.inputs[i];
    const Input& y = b.device.inputs[i];
    if (!x.support) continue;  // not on the device: the frame has no panel for it
    const auto field = [&](const std::string& label, std::string before, std::string after) {
      out.field(Kind::Input, subjectOf(x.name, label), std::move(before), std::move(after));
    };
    field("TYPE", toString(x.type), toString(y.type));
    if (x.dc.support) field("DC:", onOffText(x.dc.value), onOffText(y.dc.value));
    if (x.att.support) field(attLabel(x.att.type), inputAttText(x.att), inputAttText(y.att));
    // The switch may be absent, so it is read only when both sides have one.
    if (x.switchdab && y.switchdab)
      field("DAB:", onOffText(x.switchdab->value), onOffText(y.switchdab->value));
    // A value set once for every input is told once, on the extras.
    if (x.thres.support && !extras.threshold.singleSet)
      field(t().thres(), GetVisualValue(x.thres), GetVisualValue(y.thres));
    if (x.lte.support && !extras.lte.singleSet) {
      const auto position = static_cast<std::int64_t>(i);
      field("LTE:", lteText(a.device, position), lteText(b.device, position));
    }
  }
}

// Pairs outputs by index as compareInputs does, and names each entry after the earlier side's
// output.
void compareOutputs(const Side& a, const Side& b, Collector& out) {
  for (std::size_t i = 0; i < a.device.outputs.size(); ++i) {
    const Output& x = a.device.outputs[i];
    const Output& y = b.device.outputs[i];
    const auto field = [&](const std::string& label, std::string before, std::string after) {
      out.field(Kind::Output, subjectOf(x.name, label), std::move(before), std::move(after));
    };
    if (x.att.support) field(GetHeader(x.att), outputAttText(x.att), outputAttText(y.att));
    if (x.slope.support) field(t().slope(), GetVisualValue(x.slope), GetVisualValue(y.slope));
    if (x.attvhf.support) field(t().vhfatt(), GetVisualValue(x.attvhf), GetVisualValue(y.attvhf));
  }
}

// Covers the settings that belong to the whole device. Threshold and LTE are compared here only
// when singleSet is on, the opposite of the test in compareInputs, so a change is not told twice.
void compareExtras(const Side& a, const Side& b, Collector& out) {
  const Extras& x = a.device.extras;
  const Extras& y = b.device.extras;
  const auto field = [&](const std::string& label, std::string before, std::string after) {
    out.field(Kind::Extras, subjectOf(x.name, label), std::move(before), std::move(after));
  };
  if (x.plans.support)
    field(t().plan(), entryAt(x.plans.availables, x.plans.value),
          entryAt(y.plans.availables, y.plans.value));
  if (x.remoteDC.support)
    field(t().remotesupp(), GetVisualValue(x.remoteDC), GetVisualValue(y.remoteDC));
  // With a single setting for all inputs, takefrom gives the position of the input whose LTE value
  // is shown. Each side uses its own takefrom.
  if (x.lte.support && x.lte.singleSet)
    field("LTE:", lteText(a.device, x.lte.takefrom), lteText(b.device, y.lte.takefrom));
  if (x.threshold.support && x.threshold.singleSet)
    field(t().thres(), std::to_string(x.threshold.value) + "dBuV",
          std::to_string(y.threshold.value) + "dBuV");
  if (x.fastagc.support)
    field(t().fastagc(), onOffText(x.fastagc.value), onOffText(y.fastagc.value));
  if (x.monitor.support) field("MONITOR:", onOffText(x.monitor.value), onOffText(y.monitor.value));
  if (x.autotuning.support)
    field("TUNING:", std::to_string(x.autotuning.value), std::to_string(y.autotuning.value));
  if (x.fir.support)
    field(t().filtershape(), entryAt(x.fir.availables, x.fir.value),
          entryAt(y.fir.availables, y.fir.value));
  // Devices whose DAB follows the reserved filters rather than an input's switch.
  if (a.flags.dabSupported && a.flags.dabRowWanted)
    field("DAB:", onOffText(a.flags.dabActive), onOffText(b.flags.dabActive));
}

// A filter slot as its panel and its editor show it.
struct FilterView {
  bool enabled = false;
  std::string input;     // the input's name
  std::string channels;  // "E32 -> E37", or "NOT ASSIGNED"
  // The adjustments the slot editor shows: label, value.
  std::vector<std::pair<std::string, std::string>> adjustments;

  // Equal keys: the same filter, wherever it sits.
  bool sameFilter(const FilterView& other) const {
    // Two unused slots are not the same filter, so empty slots never pair up as a move. The slot's
    // number is left out of the comparison, which lets a filter be recognised in another slot.
    return enabled && other.enabled && input == other.input && channels == other.channels &&
           adjustments == other.adjustments;
  }
};

// Cuts at the first ": " and drops both characters, so "A: 3" becomes "A" and "3". Text without
// that separator becomes a label with an empty value.
std::pair<std::string, std::string> splitCardText(const std::string& text) {
  const std::size_t colon = text.find(": ");
  if (colon == std::string::npos) return {text, {}};
  return {text.substr(0, colon), text.substr(colon + 2)};
}

// An unused slot returns early with only the "not assigned" text, so whatever input or frequencies
// it still stores cannot show up as a difference. For a slot in use, the input number is
// range-checked before it is used as an index.
FilterView filterView(const Side& side, std::size_t position) {
  const Slot& slot = side.device.slots[position];
  FilterView view;
  if (!slot.enable) {
    view.channels = t().notassigned();
    return view;
  }
  view.enabled = true;
  view.input = slot.inNum >= 0 && slot.inNum < static_cast<std::int64_t>(side.device.inputs.size())
                   ? side.device.inputs[static_cast<std::size_t>(slot.inNum)].name
                   : kUnknownText;
  view.channels = slotChannelsLine(slot, side.table);
  // Asking the slot editor keeps this list in step with the screen: an adjustment the editor would
  // not show is not compared.
  const SlotDetailEditor editor(slot, side.device, side.plan, side.table);
  if (editor.bwAdjShown()) view.adjustments.push_back(splitCardText(editor.bwAdjText()));
  if (editor.freqAdjShown()) view.adjustments.push_back(splitCardText(editor.freqAdjText()));
  if (editor.levAdjShown()) view.adjustments.push_back(splitCardText(editor.levAdjText()));
  return view;
}

// Slot ids count from 0 and are shown from 1, so id 0 is printed as 1.
std::string filterName(const Slot& slot) { return t().slot() + " " + std::to_string(slot.id + 1); }

// Two filters in use in the same slot: a changed input names the input on both sides.
void compareFilterInPlace(const std::string& name, const FilterView& x, const FilterView& y,
                          Collector& out) {
  if (x.input != y.input) {
    out.field(Kind::Filter, name, x.input + " " + x.channels, y.input + " " + y.channels);
  } else {
    out.field(Kind::Filter, name, x.channels, y.channels);
  }
  // Adjustments are matched by label, not by position, since the two sides may show different
  // ones. One that only a single side shows has nothing to be compared with and adds no line.
  for (const auto& [label, value] : x.adjustments) {
    const auto other = std::find_if(y.adjustments.begin(), y.adjustments.end(),
                                    [&](const auto& entry) { return entry.first == label; });
    if (other != y.adjustments.end())
      out.field(Kind::Filter, name + " " + label, value, other->second);
  }
}

// Works in two passes: the first finds filters that moved to another slot, the second writes the
// lines in slot order. Swapping the filters of slots 1 and 2 gives two move lines and nothing
// else, because what left and what arrived is already told.
void compareFilters(const Side& a, const Side& b, Collector& out) {
  const std::size_t count = a.device.slots.size();
  std::vector<FilterView> x;
  std::vector<FilterView> y;
  for (std::size_t p = 0; p < count; ++p) {
    // Both lists are completed before any comparison, because the move search looks at slots ahead
    // of the current one.
    x.push_back(filterView(a, p));
    y.push_back(filterView(b, p));
  }
  const auto unchanged = [&](std::size_t p) {
    // Either the slot is unused on both sides, or it holds the same filter with the same input,
    // channels and adjustments.
    return (!x[p].enabled && !y[p].enabled) || x[p].sameFilter(y[p]);
  };
  // A filter that left one slot and holds another, both slots changed otherwise: a move. Each
  // filter pairs with the first free slot that holds the same filter.
  std::vector<std::optional<std::size_t>> movedTo(count);
  // Marks destinations already taken. If two identical filters go from slots 1 and 2 to slots 3
  // and 4, the first takes slot 3 and the second has to go on to slot 4.
  std::vector<bool> arrived(count, false);
  for (std::size_t p = 0; p < count; ++p) {
    if (unchanged(p) || !x[p].enabled) continue;
    for (std::size_t q = 0; q < count; ++q) {
      // An unchanged slot is no destination: the filter there was in place before, so a matching
      // filter that disappeared elsewhere was removed, not moved.
      if (q == p || arrived[q] || unchanged(q) || !x[p].sameFilter(y[q])) continue;
      movedTo[p] = q;
      arrived[q] = true;
      break;
    }
  }
  for (std::size_t p = 0; p < count; ++p) {
    const std::string name = filterName(a.device.slots[p]);
    if (movedTo[p]) {
      // A move carries only the channels in before; after stays empty because the filter itself is
      // the same on both sides.
      out.add({Kind::FilterMove,
               name + kArrow + filterName(b.device.slots[*movedTo[p]]),
               x[p].channels,
               {}});
    }
    if (unchanged(p)) continue;
    // A slot that a filter left or reached is, for its own line, not in use on that side.
    const bool left = x[p].enabled && !movedTo[p];
    // If a filter moved from slot 1 to slot 3 and a new one took slot 1, left is false and reached
    // is true for slot 1, so its line goes from "not assigned" to the new channels.
    const bool reached = y[p].enabled && !arrived[p];
    if (left && reached) {
      compareFilterInPlace(name, x[p], y[p], out);
    } else {
      // When left and reached are both false, the two texts are equal and field() drops the entry,
      // so a slot explained fully by moves gets no line of its own.
      out.field(Kind::Filter, name, left ? x[p].channels : t().notassigned(),
                reached ? y[p].channels : t().notassigned());
    }
  }
}

// The equal counts are what allow the comparisons to use one index for both devices. The id and
// the configuration version must match as well.
bool sameModel(const OrvDeviceDsp& a, const OrvDeviceDsp& b) {
  return a.deviceId == b.deviceId && a.cfgversion == b.cfgversion &&
         a.inputs.size() == b.inputs.size() && a.outputs.size() == b.outputs.size() &&
         a.slots.size() == b.slots.size();
}

}  // namespace

// Passwords print no values, and moves print the channels once, since their subject already holds
// both slot names and the arrow.
std::string ConfigDifference::line() const {
  switch (kind) {
    case Kind::Password:
      return subject;
    case Kind::FilterMove:
      return subject + ": " + before;
    default:
      return subject + ": " + before + kArrow + after;
  }
}

std::vector<ConfigDifference> configDifferences(const OrvDeviceDsp& before,
                                                const OrvDeviceDsp& after,
                                                std::shared_ptr<const Channel_Plans> plans) {
  // Both checks come before the Side objects are built, because their constructor uses the plans
  // without testing them.
  if (!sameModel(before, after))
    throw std::invalid_argument("the two configurations are not of one model");
  if (!plans || plans->plans.empty())
    throw std::invalid_argument("no channel plan to read the filters with");
  const Side a(before, plans);
  const Side b(after, plans);
  Collector out;
  compareInfo(a.device.info, b.device.info, out);
  compareInputs(a, b, out);
  compareOutputs(a, b, out);
  compareExtras(a, b, out);
  compareFilters(a, b, out);
  return out.take();
}

// Gives one line per difference, in the same order; an empty list gives no lines.
std::vector<std::string> differenceLines(const std::vector<ConfigDifference>& differences) {
  std::vector<std::string> lines;
  lines.reserve(differences.size());
  for (const ConfigDifference& difference : differences) lines.push_back(difference.line());
  return lines;
}

}  // namespace ixa
