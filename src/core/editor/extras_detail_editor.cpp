/*
 * Edits the extras settings on a working copy and writes the chosen values back to the device. The
 * constructor copies the record, the setters change the copy, and close hands it over for
 * applyExtrasResult to store. The LTE choice and the threshold are kept beside the record while
 * editing, so they travel as separate result fields. The DAB flag is shared with the frame, so its
 * old value is saved before anything here changes it.
 */
#include "editor/extras_detail_editor.h"

#include "editor/dsp_widgets_texts.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "extras_dsp_widget";
constexpr std::int64_t kDefaultThreshold = 55;

// A setting is offered only when the device has it and the user may change it; either flag alone
// keeps the control hidden.
template <typename Setting>
bool shown(const Setting& s) {
  return s.support && s.userChange;
}

std::vector<DropDownItem> positionItems(const std::vector<std::string>& list) {
  std::vector<DropDownItem> items;
  for (std::size_t i = 0; i < list.size(); ++i)
    items.push_back({static_cast<std::int64_t>(i), list[i]});
  return items;
}

std::optional<std::int64_t> inList(const std::vector<std::string>& list, std::int64_t position) {
  if (position < 0 || position >= static_cast<std::int64_t>(list.size())) return std::nullopt;
  return position;
}

const Input* inputAt(const OrvDeviceDsp& device, std::int64_t position) {
  if (position < 0 || position >= static_cast<std::int64_t>(device.inputs.size())) return nullptr;
  return &device.inputs[static_cast<std::size_t>(position)];
}

}  // namespace

// dabBefore_ and dabCopy_ both take the flag before the loop at the end can overwrite it. That
// lets applyExtrasResult see whether DAB was on, and lets clear put the flag back.
ExtrasDetailEditor::ExtrasDetailEditor(const Extras& extras, OrvDeviceDsp& device, DabFlags& flags)
    : extras_(Extras::from(extras)),
      extrasCopy_(Extras::from(extras)),
      device_(device),
      flags_(flags),
      dabBefore_(flags.dabActive) {
  if (const Input* from = inputAt(device_, extras_.lte.takefrom)) lteValue_ = from->lte.value;
  const auto& th = extras_.threshold;
  // A stored threshold outside its range starts the slider at the default: with a range of 40 to
  // 70, a stored 90 becomes 55.
  thresValue_ = (th.value < th.min || th.value > th.max) ? kDefaultThreshold : th.value;
  thresCopy_ = th.value;
  dabCopy_ = flags_.dabActive;
  // The slider takes a count of divisions, not a step size: 40 to 70 in steps of 5 gives 6. A
  // missing or zero step cannot be divided by, so the whole span is used instead, here 30
  // divisions of one unit.
  if (!th.step || *th.step == 0) {
    logError("Thres Step is null", kTag);
    thresStep_ = th.max - th.min;
  } else {
    thresStep_ = (th.max - th.min) / *th.step;
  }
  // Inputs with their own switch decide the flag, and the last of them wins: on, then off, leaves
  // DAB off. Finding one also hides the DAB switch of this editor.
  if (device_.newLib.support) {
    for (const Input& input : device_.inputs) {
      if (!input.switchdab) continue;
      noDabInput_ = false;
      flags_.dabActive = input.switchdab->value;
    }
  }
}

std::string ExtrasDetailEditor::title() const { return t().extras(); }

bool ExtrasDetailEditor::remoteDcShown() const { return shown(extras_.remoteDC); }
std::string ExtrasDetailEditor::remoteDcText() const {
  return t().remotesupp() + ": " + GetVisualValue(extras_.remoteDC);
}
std::vector<DropDownItem> ExtrasDetailEditor::remoteDcItems() const {
  std::vector<DropDownItem> items;
  for (const std::int64_t v : extras_.remoteDC.availables)
    items.push_back({v, std::to_string(v) + "V"});
  return items;
}
std::optional<std::int64_t> ExtrasDetailEditor::remoteDcSelected() const {
  const auto& r = extras_.remoteDC;
  if (r.value < 0 || r.value >= static_cast<std::int64_t>(r.availables.size())) return std::nullopt;
  return r.availables[static_cast<std::size_t>(r.value)];
}
void ExtrasDetailEditor::chooseRemoteDc(std::int64_t voltage) {
  const auto& list = extras_.remoteDC.availables;
  // Counts down from the end so that a repeated voltage lands on its last position: 12 in {5, 12,
  // 12} sets 2. Testing before the decrement ends the loop at once on an empty list.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i] == voltage) {
      extras_.remoteDC.value = static_cast<std::int64_t>(i);
      return;
    }
  }
}

bool ExtrasDetailEditor::lteShown() const { return shown(extras_.lte); }
std::string ExtrasDetailEditor::lteText() const {
  return "LTE: " + entryAt(extras_.lte.availables, lteValue_);
}
std::vector<DropDownItem> ExtrasDetailEditor::lteItems() const {
  return positionItems(extras_.lte.availables);
}
std::optional<std::int64_t> ExtrasDetailEditor::lteSelected() const {
  return inList(extras_.lte.availables, lteValue_);
}
void ExtrasDetailEditor::chooseLte(std::int64_t position) { lteValue_ = position; }

bool ExtrasDetailEditor::thresholdShown() const { return shown(extras_.threshold); }
std::string ExtrasDetailEditor::thresholdText() const {
  return t().thres() + ": " + std::to_string(thresValue_) + " dBuV";
}
SliderSetting ExtrasDetailEditor::thresholdSlider() const {
  const auto& th = extras_.threshold;
  return SliderSetting::make(static_cast<double>(th.min), static_cast<double>(th.max),
                             static_cast<double>(thresValue_), thresStep_);
}
void ExtrasDetailEditor::moveThreshold(double raw) {
  const SliderSetting s = thresholdSlider();
  if (s.enabled) thresValue_ = wholeNumber(s.snap(raw));
}

bool ExtrasDetailEditor::fastAgcShown() const { return shown(extras_.fastagc); }
std::string ExtrasDetailEditor::fastAgcText() const {
  return t().fastagc() + ": " + onOffText(extras_.fastagc.value);
}
void ExtrasDetailEditor::setFastAgc(bool on) { extras_.fastagc.value = on; }

bool ExtrasDetailEditor::monitorShown() const { return shown(extras_.monitor); }
std::string ExtrasDetailEditor::monitorText() const {
  return "MONITOR: " + onOffText(extras_.monitor.value);
}
void ExtrasDetailEditor::setMonitor(bool on) { extras_.monitor.value = on; }

bool ExtrasDetailEditor::firShown() const { return shown(extras_.fir); }
std::string ExtrasDetailEditor::firText() const {
  return t().filtershape() + ": " + entryAt(extras_.fir.availables, extras_.fir.value);
}
std::vector<DropDownItem> ExtrasDetailEditor::firItems() const {
  return positionItems(extras_.fir.availables);
}
std::optional<std::int64_t> ExtrasDetailEditor::firSelected() const {
  return inList(extras_.fir.availables, extras_.fir.value);
}

// When the question is needed, the position is only parked in pendingFir_ and extras_ stays as it
// was, so the old shape remains the selected one until the answer comes.
ExtrasDetailEditor::FirChoice ExtrasDetailEditor::chooseFir(std::int64_t position) {
  if (device_.type == OrvDeviceType::DSPUSB &&
      entryAt(device_.extras.fir.availables, position) == "AUTO") {
    pendingFir_ = position;
    return FirChoice::NeedsQuestion;
  }
  extras_.fir.value = position;
  return FirChoice::Done;
}

std::string ExtrasDetailEditor::firQuestionTitle() const { return t().cancelallbw(); }
std::string ExtrasDetailEditor::firQuestionMessage() const { return t().tocontinue(); }
std::string ExtrasDetailEditor::yesText() const { return t().yes(); }
std::string ExtrasDetailEditor::noText() const { return t().no(); }

void ExtrasDetailEditor::answerFirQuestion(std::optional<bool> yes) {
  if (!pendingFir_) return;
  std::int64_t k = *pendingFir_;
  // Cleared before the answer is looked at, so a dismissed question leaves nothing waiting and a
  // second answer has no effect.
  pendingFir_.reset();
  if (!yes) return;
  if (*yes) {
    for (Slot& slot : device_.slots) {
      if (slot.flags) slot.flags->bwshift.value = slot.flags->bwshift.zero;
    }
    logInfo("Reset all BW flags!", kTag);
  } else {
    // A no also sets the shape: the position that getBwManIndex returns replaces the parked one.
    k = device_.getBwManIndex();
  }
  extras_.fir.value = k;
}

bool ExtrasDetailEditor::planShown() const { return shown(extras_.plans); }
std::string ExtrasDetailEditor::planText() const {
  return t().plan() + ": " + entryAt(extras_.plans.availables, extras_.plans.value);
}
std::vector<DropDownItem> ExtrasDetailEditor::planItems() const {
  return positionItems(extras_.plans.availables);
}
std::optional<std::int64_t> ExtrasDetailEditor::planSelected() const {
  return inList(extras_.plans.availables, extras_.plans.value);
}
void ExtrasDetailEditor::choosePlan(std::int64_t position) { extras_.plans.value = position; }

bool ExtrasDetailEditor::dabShown() const { return flags_.dabSupported && noDabInput_; }
std::string ExtrasDetailEditor::dabText() const { return "DAB: " + onOffText(flags_.dabActive); }
void ExtrasDetailEditor::setDab(bool on) { flags_.dabActive = on; }

std::string ExtrasDetailEditor::confirmText() const { return t().confirm(); }
std::string ExtrasDetailEditor::clearText() const { return t().clear(); }

// Copies the snapshot rather than giving it away, so clear can be used again after further edits.
void ExtrasDetailEditor::clear() {
  extras_ = Extras::from(extrasCopy_);
  thresValue_ = thresCopy_;
  flags_.dabActive = dabCopy_;
}

std::optional<ExtraDialogResult> ExtrasDetailEditor::close(CloseReason reason) const {
  if (reason == CloseReason::BackArrow) return std::nullopt;
  return ExtraDialogResult{extras_, lteValue_, thresValue_, flags_.dabActive};
}

// Takes over only the values; the ranges, lists and support flags of the device's record are left
// alone.
bool applyExtrasResult(OrvDeviceDsp& device, DabFlags& flags, bool dabBefore,
                       const std::optional<ExtraDialogResult>& result) {
  if (!result) return false;
  const ExtraDialogResult& r = *result;
  Extras& e = device.extras;
  e.fastagc.value = r.extras.fastagc.value;
  e.monitor.value = r.extras.monitor.value;
  e.remoteDC.value = r.extras.remoteDC.value;
  e.fir.value = r.extras.fir.value;
  e.plans.value = r.extras.plans.value;
  e.threshold.value = r.thresValue;

  if (e.lte.takefrom >= 0 && e.lte.takefrom < static_cast<std::int64_t>(device.inputs.size()))
    device.inputs[static_cast<std::size_t>(e.lte.takefrom)].lte.value = r.lteValue;
  // With singleSet the one choice goes to every input, replacing what each had before; without it
  // only the input at takefrom gets the LTE value.
  for (Input& input : device.inputs) {
    if (e.lte.support && e.lte.singleSet) input.lte.value = r.lteValue;
    if (e.threshold.support && e.threshold.singleSet) input.thres.value = r.thresValue;
  }

  flags.dabActive = r.dabOn;
  // Runs a change on each slot listed in slotdab and skips numbers outside the slot list: with 8
  // slots, an entry of 8 is ignored.
  const auto reserved = [&device](auto&& change) {
    for (const std::int64_t n : device.newLib.slotdab) {
      if (n >= 0 && n < static_cast<std::int64_t>(device.slots.size()))
        change(device.slots[static_cast<std::size_t>(n)]);
    }
  };
  if (r.dabOn) {
    // By now the values and the flag are stored, so the result is still true and the panel
    // rebuilds, though no slot has been moved.
    if (!device.channelPlans || device.channelPlans->plans.empty()) {
      logError("no channel plans: the DAB slots cannot be placed", kTag);
      return true;
    }
    const std::int64_t d0 = device.channelPlans->plans.front().dab.index;
    // Position 0 is the fallback when no input has a VHF type. For BAND, VHF, VHFUHF the search
    // stops at 1.
    std::int64_t a = 0;
    for (std::size_t i = 0; i < device.inputs.size(); ++i) {
      const InputType type = device.inputs[i].type;
      if (type == InputType::VHF || type == InputType::VHFUHF) {
        a = static_cast<std::int64_t>(i);
        break;
      }
    }
    reserved([&](Slot& slot) {
      slot.enable = true;
      slot.inNum = a;
      slot.bandIndex = 0;
      slot.inIndex = d0;
      slot.outIndex = d0;
    });
  } else if (dabBefore) {
    // Depends on dabBefore: if DAB was already off, the listed slots keep their enable state.
    reserved([](Slot& slot) { slot.enable = false; });
  }
  return true;
}

}  // namespace ixa
