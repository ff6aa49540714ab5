/*
 * Edits a private copy of one output, so the model stays unchanged until the dialog closes and its
 * result is applied. Two copies are taken at construction: the setters change one, and clear()
 * restores from the other. Sliders are rebuilt from the working copy on each call, and the move
 * methods snap the raw position with that same slider before storing it. applyOutputResult then
 * carries over just the edited values.
 */
#include "editor/output_detail_editor.h"

#include "editor/dsp_widgets_texts.h"
#include "i18n/strings.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

double real(std::int64_t v) { return static_cast<double>(v); }

SliderSetting freeSlider(const Output::_SteppedValue& v) {
  return SliderSetting::make(real(v.min), real(v.max), real(v.value), std::nullopt);
}

// Without divisions snap() only clamps, and wholeNumber() then cuts towards zero: inside the range
// 3.7 is stored as 3 and -3.7 as -3. When the range has no width the value is left alone.
void moveFree(Output::_SteppedValue& v, double raw) {
  const SliderSetting s = freeSlider(v);
  if (s.enabled) v.value = wholeNumber(s.snap(raw));
}

}  // namespace

OutputDetailEditor::OutputDetailEditor(const Output& output)
    : output_(Output::from(output)), outputCopy_(Output::from(output)) {}

std::string OutputDetailEditor::title() const { return t().output() + " " + output_.name; }

bool OutputDetailEditor::attShown() const { return output_.att.support && output_.att.userChange; }
std::string OutputDetailEditor::attText() const {
  return GetHeader(output_.att) + GetVisualValue(output_.att);
}
bool OutputDetailEditor::attIsSwitch() const {
  return output_.att.type == OutputAttenuationType::ONOFF;
}
bool OutputDetailEditor::attSwitchOn() const { return output_.att.value != output_.att.max; }
void OutputDetailEditor::setAttSwitch(bool on) {
  output_.att.value = on ? output_.att.min : output_.att.max;
}

SliderSetting OutputDetailEditor::attSlider() const {
  const auto& a = output_.att;
  const std::int64_t divisions = stepDivisions(a.min, a.max, a.step);
  if (a.type == OutputAttenuationType::ATTEN)
    return SliderSetting::make(real(a.min), real(a.max), real(a.value), divisions);
  // Negating swaps the ends: with min 0, max 20 and value 5 the slider runs from -20 to 0 and
  // stands at -5. The divisions depend only on the width of the range, so they hold for both
  // directions.
  return SliderSetting::make(-real(a.max), -real(a.min), -real(a.value), divisions);
}

void OutputDetailEditor::moveAttSlider(double raw) {
  const SliderSetting s = attSlider();
  if (!s.enabled) return;
  const std::int64_t v = wholeNumber(s.snap(raw));
  // Undoes the negation made in attSlider(), so position -5 is stored as 5. Both type tests must
  // stay in step, or the value is stored with the wrong sign.
  output_.att.value = output_.att.type == OutputAttenuationType::ATTEN ? v : -v;
}

bool OutputDetailEditor::slopeShown() const {
  return output_.slope.support && output_.slope.userChange;
}
std::string OutputDetailEditor::slopeText() const {
  return t().slope() + ": " + GetVisualValue(output_.slope);
}
SliderSetting OutputDetailEditor::slopeSlider() const { return freeSlider(output_.slope); }
void OutputDetailEditor::moveSlope(double raw) { moveFree(output_.slope, raw); }

bool OutputDetailEditor::attVhfShown() const {
  return output_.attvhf.support && output_.attvhf.userChange;
}
std::string OutputDetailEditor::attVhfText() const {
  return t().vhfatt() + ": " + GetVisualValue(output_.attvhf);
}
SliderSetting OutputDetailEditor::attVhfSlider() const { return freeSlider(output_.attvhf); }
void OutputDetailEditor::moveAttVhf(double raw) { moveFree(output_.attvhf, raw); }

void OutputDetailEditor::clear() { output_ = Output::from(outputCopy_); }

std::optional<Output> OutputDetailEditor::close(CloseReason reason) const {
  // BackArrow is the one reason that drops the edits; any other returns the working copy.
  if (reason == CloseReason::BackArrow) return std::nullopt;
  return output_;
}

bool applyOutputResult(Output& model, const std::optional<Output>& result) {
  if (!result) {
    logError("Output modifications canceled", "output_dsp_widget");
    return false;
  }
  model.att.value = result->att.value;
  model.slope.value = result->slope.value;
  model.attvhf.value = result->attvhf.value;
  return true;
}

}  // namespace ixa
