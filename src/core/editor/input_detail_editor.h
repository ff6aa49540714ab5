#pragma once
// The input editor's logic (InputDetailScreen): a working copy of one input, the texts and
// controls of its cards, the filter list of the input and the add-filter action. The widget
// binds each card to the matching *Shown / *Text / control members and redraws after every call.
//
// The working copy reaches the model only through applyInputResult. Filters added here, or
// edited through their own slot editors, change the device at once: neither CLEAR nor the back
// arrow undoes them.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editor/detail_editor_common.h"
#include "editor/slider_setting.h"
#include "models/dsp_sub_models/dsp_input.h"
#include "models/dsp_sub_models/dsp_slot.h"
#include "utils/channel_plans.h"

namespace ixa {

struct OrvDeviceDsp;

class InputDetailEditor {
 public:
  // `device` is the shared model (not copied); `plan` and `table` are the frame's current plan
  // and lookup table.
  InputDetailEditor(const Input& input, OrvDeviceDsp& device, Plan plan,
                    std::vector<LookUpTableElement> table);

  // "Input VHF".
  std::string title() const;
  const Input& input() const { return input_; }
  // The DAB switch of the model's input when the editor opened (nothing without a switch);
  // applyInputResult needs it.
  std::optional<bool> dabBefore() const { return dabBefore_; }

  bool dcShown() const;
  std::string dcText() const;  // "DC: ON"
  void setDc(bool on);

  bool attShown() const;
  std::string attText() const;      // "ATTEN: -5dB"
  bool attIsSwitch() const;         // ONOFF: a switch instead of a slider
  bool attSwitchOn() const;         // on when value differs from max
  void setAttSwitch(bool on);       // on: min, off: max
  SliderSetting attSlider() const;  // ATTEN min..max; the gain-like types -max..-min
  void moveAttSlider(double raw);

  bool dabShown() const;        // the input has a supported DAB switch
  std::string dabText() const;  // "DAB: OFF"
  void setDab(bool on);

  bool thresShown() const;
  std::string thresText() const;  // "THRES: 55dBuV"
  SliderSetting thresSlider() const;
  void moveThresSlider(double raw);

  bool lteShown() const;
  std::string lteText() const;  // "LTE: 4G"
  std::vector<DropDownItem> lteItems() const;
  // The current entry of the drop-down, nothing when the choice is outside the list.
  std::optional<std::int64_t> lteSelected() const;
  void chooseLte(std::int64_t position);

  // The filter list and the add button (not for a BAND input).
  bool filtersShown() const;
  std::string filtersHeading() const;    // "Filters"
  std::string addFilterTooltip() const;  // "Add Filter"
  // Copies of the device's slots in use on this input (after an overlap check); open a slot
  // editor on the model's slot with slotPositionById.
  std::vector<Slot> filters();
  // Puts the first free slot on this input at its next free channel, then checks overlaps.
  // Nothing changes when every slot is in use.
  void addFilter();
  // The slot-changed callback of the filter list's panels.
  void onSlotChanged();

  // CLEAR: every value of the page back to what it was at opening.
  void clear();
  std::optional<Input> close(CloseReason reason) const;

 private:
  Input input_;
  Input inputCopy_;
  OrvDeviceDsp& device_;
  Plan plan_;
  std::vector<LookUpTableElement> table_;
  std::int64_t lte_;
  bool thereIsDabSwitch_;
  std::optional<bool> dabBefore_;
};

// Applies a closed input editor's result to the input at `position` of the device (the
// panel's _showSetupDialog). Nothing: logs "Input modifications canceled" and returns false.
// Otherwise copies the attenuation, type, DC, LTE and threshold values; then, for an input with
// a DAB switch, disables the reserved slots when the switch went off, copies the switch and,
// while it is on (newLib devices), disables the enabled slots below the DAB index and turns the
// reserved slots into DAB slots. Returns true (the panel rebuilds). The caller refreshes the
// frame in both cases.
bool applyInputResult(OrvDeviceDsp& device, std::size_t position, std::optional<bool> dabBefore,
                      const std::optional<Input>& result, const Plan& plan);

}  // namespace ixa
