/*
 * Edits one input on a working copy and stores the accepted values in the device. The setters
 * change input_, the text and slider members read it back, and close returns it unless the user
 * left by the back arrow; applyInputResult then copies the values into the model. The filter calls
 * skip this path and work on the shared device at once. The caller has to pass dabBefore on, since
 * the edited copy no longer tells where the switch stood at opening.
 */
#include "editor/input_detail_editor.h"

#include "editor/dab_flags.h"
#include "editor/dsp_widgets_texts.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr std::string_view kTag = "input_dsp_widget";

bool gainLike(InputAttenuationType type) { return type != InputAttenuationType::ATTEN; }

}  // namespace

InputDetailEditor::InputDetailEditor(const Input& input, OrvDeviceDsp& device, Plan plan,
                                     std::vector<LookUpTableElement> table)
    : input_(Input::from(input)),
      inputCopy_(Input::from(input)),
      device_(device),
      plan_(std::move(plan)),
      table_(std::move(table)),
      lte_(input.lte.value),
      thereIsDabSwitch_(input.switchdab && input.switchdab->support) {
  if (input.switchdab) dabBefore_ = input.switchdab->value;
}

std::string InputDetailEditor::title() const { return t().input() + " " + input_.name; }

bool InputDetailEditor::dcShown() const { return input_.dc.support && input_.dc.userChange; }
std::string InputDetailEditor::dcText() const { return "DC: " + onOffText(input_.dc.value); }
void InputDetailEditor::setDc(bool on) { input_.dc.value = on; }

bool InputDetailEditor::attShown() const { return input_.att.support && input_.att.userChange; }
std::string InputDetailEditor::attText() const {
  return attLabel(input_.att.type) + GetVisualValue(input_.att);
}
bool InputDetailEditor::attIsSwitch() const {
  return input_.att.type == InputAttenuationType::ONOFF;
}
// Max means off and every other value reads as on: with 0 to 20, a stored 7 shows on, and
// switching off stores 20.
bool InputDetailEditor::attSwitchOn() const { return input_.att.value != input_.att.max; }
void InputDetailEditor::setAttSwitch(bool on) {
  input_.att.value = on ? input_.att.min : input_.att.max;
}

// Gain-like types are mirrored, so the two ends swap as well as change sign: a stored range of 0
// to 20 at 5 becomes -20 to 0 at -5, which keeps the lower end first. The number of divisions is
// the same either way.
SliderSetting InputDetailEditor::attSlider() const {
  const auto& a = input_.att;
  const std::int64_t divisions = stepDivisions(a.min, a.max, a.step);
  if (gainLike(a.type))
    return SliderSetting::make(-static_cast<double>(a.max), -static_cast<double>(a.min),
                               -static_cast<double>(a.value), divisions);
  return SliderSetting::make(static_cast<double>(a.min), static_cast<double>(a.max),
                             static_cast<double>(a.value), divisions);
}

void InputDetailEditor::moveAttSlider(double raw) {
  const SliderSetting s = attSlider();
  if (!s.enabled) return;
  const std::int64_t v = wholeNumber(s.snap(raw));
  // Undoes the mirroring of attSlider: a slider at -8 stores 8. Both must treat a type alike, or a
  // move would store the wrong sign.
  input_.att.value = gainLike(input_.att.type) ? -v : v;
}

bool InputDetailEditor::dabShown() const { return thereIsDabSwitch_; }
std::string InputDetailEditor::dabText() const {
  return "DAB: " + onOffText(input_.switchdab && input_.switchdab->value);
}
void InputDetailEditor::setDab(bool on) {
  if (input_.switchdab) input_.switchdab->value = on;
}

bool InputDetailEditor::thresShown() const {
  return input_.thres.support && input_.thres.userChange;
}
std::string InputDetailEditor::thresText() const {
  return t().thres() + ": " + GetVisualValue(input_.thres);
}
SliderSetting InputDetailEditor::thresSlider() const {
  return SliderSetting::make(static_cast<double>(input_.thres.min),
                             static_cast<double>(input_.thres.max),
                             static_cast<double>(input_.thres.value), std::nullopt);
}
void InputDetailEditor::moveThresSlider(double raw) {
  const SliderSetting s = thresSlider();
  if (!s.enabled) return;
  input_.thres.value = wholeNumber(s.snap(raw));
}

bool InputDetailEditor::lteShown() const { return input_.lte.support && input_.lte.userChange; }
std::string InputDetailEditor::lteText() const {
  return "LTE: " + entryAt(device_.extras.lte.availables, lte_);
}
std::vector<DropDownItem> InputDetailEditor::lteItems() const {
  std::vector<DropDownItem> items;
  const auto& list = device_.extras.lte.availables;
  for (std::size_t i = 0; i < list.size(); ++i)
    items.push_back({static_cast<std::int64_t>(i), list[i]});
  return items;
}
std::optional<std::int64_t> InputDetailEditor::lteSelected() const {
  if (lte_ < 0 || lte_ >= static_cast<std::int64_t>(device_.extras.lte.availables.size()))
    return std::nullopt;
  return lte_;
}
// lte_ feeds the drop-down and its text while close returns input_, so both must change together.
void InputDetailEditor::chooseLte(std::int64_t position) {
  lte_ = position;
  input_.lte.value = position;
}

bool InputDetailEditor::filtersShown() const { return input_.type != InputType::BAND; }
std::string InputDetailEditor::filtersHeading() const { return t().slots(); }
std::string InputDetailEditor::addFilterTooltip() const { return t().addslot(); }

std::vector<Slot> InputDetailEditor::filters() { return device_.getSlotsOfInput(input_); }

void InputDetailEditor::addFilter() {
  if (!filtersShown()) return;
  device_.assignFreeSlot(input_, device_.type);
  // The new slot can change which slots overlap, so the check has to follow the assignment.
  device_.checkSlotsOverlap();
}

void InputDetailEditor::onSlotChanged() {
  logInfo("Changed slot", kTag);
  device_.checkSlotsOverlap();
}

void InputDetailEditor::clear() {
  input_ = Input::from(inputCopy_);
  // Without this the drop-down would still show the dropped choice while input_ already holds the
  // old value.
  lte_ = input_.lte.value;
}

std::optional<Input> InputDetailEditor::close(CloseReason reason) const {
  if (reason == CloseReason::BackArrow) return std::nullopt;
  return input_;
}

bool applyInputResult(OrvDeviceDsp& device, std::size_t position, std::optional<bool> dabBefore,
                      const std::optional<Input>& result, const Plan& plan) {
  if (!result) {
    logError("Input modifications canceled", kTag);
    return false;
  }
  // A position past the end changes nothing and returns false, as a cancelled editor does.
  if (position >= device.inputs.size()) return false;
  Input& input = device.inputs[position];
  input.att.value = result->att.value;
  input.type = result->type;
  input.dc.value = result->dc.value;
  input.lte.value = result->lte.value;
  input.thres.value = result->thres.value;
  // The model's own switch decides here, not the one in the result; the values copied above stay
  // stored either way.
  if (!input.switchdab) {
    logError("SwitchDAB not present", kTag);
    return true;
  }
  const bool dabNow = result->switchdab && result->switchdab->value;
  // Only a change from on to off disables the reserved slots; if the switch was off or missing at
  // opening, this step leaves them alone.
  if (dabBefore.value_or(false) && !dabNow) {
    for (std::size_t i = 0; i < device.slots.size(); ++i) {
      if (isReservedDabSlot(device, static_cast<std::int64_t>(i))) device.slots[i].enable = false;
    }
  }
  input.switchdab->value = dabNow;
  if (dabNow && device.newLib.support) {
    const std::int64_t d = plan.dab.index;
    for (std::size_t i = 0; i < device.slots.size(); ++i) {
      Slot& slot = device.slots[i];
      // With a DAB index of 10, an enabled slot at output 4 is disabled while one at 10 or above
      // stays. A reserved slot at 4 is disabled here too, but the next step enables it again at
      // 10.
      if (slot.enable && slot.outIndex < d) slot.enable = false;
      if (isReservedDabSlot(device, static_cast<std::int64_t>(i))) {
        slot.enable = true;
        slot.inIndex = d;
        slot.outIndex = d;
      }
    }
  }
  return true;
}

}  // namespace ixa
