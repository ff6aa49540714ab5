#pragma once
// The output editor's logic (OutputDetailScreen): a working copy of one output with its
// attenuation (switch or slider), slope and VHF attenuation. The copy reaches the model only
// through applyOutputResult.
#include <optional>
#include <string>

#include "editor/detail_editor_common.h"
#include "editor/slider_setting.h"
#include "models/dsp_sub_models/dsp_output.h"

namespace ixa {

class OutputDetailEditor {
 public:
  explicit OutputDetailEditor(const Output& output);

  std::string title() const;  // "Output OUT 1"
  const Output& output() const { return output_; }

  bool attShown() const;
  std::string attText() const;  // "LEVEL: 115dBuV"
  bool attIsSwitch() const;
  bool attSwitchOn() const;         // on when value differs from max
  void setAttSwitch(bool on);       // on: min, off: max
  SliderSetting attSlider() const;  // ATTEN min..max; AMPLIF and LEVEL -max..-min
  void moveAttSlider(double raw);

  bool slopeShown() const;
  std::string slopeText() const;  // "SLOPE: -4dB"
  SliderSetting slopeSlider() const;
  void moveSlope(double raw);

  bool attVhfShown() const;
  std::string attVhfText() const;  // "VHF ATT: -3dB"
  SliderSetting attVhfSlider() const;
  void moveAttVhf(double raw);

  void clear();
  std::optional<Output> close(CloseReason reason) const;

 private:
  Output output_;
  Output outputCopy_;
};

// Applies a closed output editor's result to `model` (the panel's _showSetupDialog): nothing
// logs "Output modifications canceled" and returns false; otherwise the attenuation, slope and
// VHF attenuation values are copied and true returned (the panel rebuilds).
bool applyOutputResult(Output& model, const std::optional<Output>& result);

}  // namespace ixa
