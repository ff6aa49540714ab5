#pragma once
// The extras editor's logic (ExtrasDetailScreen) and its result ExtraDialogResult.
//
// Two actions change shared state at once and are undone neither by CLEAR nor by the back
// arrow: confirming the "AUTO" filter shape resets every slot's bandwidth adjustment in the
// model, and the DAB switch changes the shared dabActive flag (until the extras panel's next
// build recomputes it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/dab_flags.h"
#include "editor/detail_editor_common.h"
#include "editor/slider_setting.h"
#include "models/dsp_sub_models/dsp_extras.h"

namespace ixa {

struct OrvDeviceDsp;

struct ExtraDialogResult {
  Extras extras;
  std::int64_t lteValue = 0;
  std::int64_t thresValue = 0;
  bool dabOn = false;

  bool operator==(const ExtraDialogResult&) const = default;
};

class ExtrasDetailEditor {
 public:
  // Choosing a filter shape either takes effect at once or first needs the yes/no question.
  enum class FirChoice { Done, NeedsQuestion };

  // `device` is the shared model and `flags` the frame's shared DAB flags; both must outlive
  // the editor.
  ExtrasDetailEditor(const Extras& extras, OrvDeviceDsp& device, DabFlags& flags);

  std::string title() const;  // "Extras"
  const Extras& extras() const { return extras_; }
  // dabActive just before opening; applyExtrasResult needs it.
  bool dabBefore() const { return dabBefore_; }

  bool remoteDcShown() const;
  std::string remoteDcText() const;                      // "REMOTE SUPPLY: 12V"
  std::vector<DropDownItem> remoteDcItems() const;       // value: the voltage, text "12V"
  std::optional<std::int64_t> remoteDcSelected() const;  // the voltage shown
  // Sets the position to the last one holding `voltage`; an unknown voltage changes nothing.
  void chooseRemoteDc(std::int64_t voltage);

  bool lteShown() const;
  std::string lteText() const;  // "LTE: 4G"
  std::vector<DropDownItem> lteItems() const;
  std::optional<std::int64_t> lteSelected() const;
  void chooseLte(std::int64_t position);

  bool thresholdShown() const;
  std::string thresholdText() const;  // "THRES: 55 dBuV"
  std::int64_t thresholdValue() const { return thresValue_; }
  SliderSetting thresholdSlider() const;
  void moveThreshold(double raw);

  bool fastAgcShown() const;
  std::string fastAgcText() const;  // "FAST AGC: ON"
  void setFastAgc(bool on);

  bool monitorShown() const;
  std::string monitorText() const;  // "MONITOR: OFF"
  void setMonitor(bool on);

  bool firShown() const;
  std::string firText() const;  // "FILTER SHAPE: AUTO"
  std::vector<DropDownItem> firItems() const;
  std::optional<std::int64_t> firSelected() const;
  // "AUTO" on a DSPUSB device needs the question (title firQuestionTitle, message
  // firQuestionMessage, buttons yes / no); the choice waits for answerFirQuestion.
  FirChoice chooseFir(std::int64_t position);
  std::string firQuestionTitle() const;    // "This will reset all mux bw flags."
  std::string firQuestionMessage() const;  // "Continue?"
  std::string yesText() const;
  std::string noText() const;
  // true: every slot's bandwidth adjustment goes to its zero in the model, and "AUTO" is taken;
  // false: "MAN" is taken instead; nothing (dialog dismissed): the choice stays as it was.
  void answerFirQuestion(std::optional<bool> yes);

  bool planShown() const;
  std::string planText() const;  // "PLAN: EUROPE"
  std::vector<DropDownItem> planItems() const;
  std::optional<std::int64_t> planSelected() const;
  void choosePlan(std::int64_t position);

  bool dabShown() const;        // newLib device without an input DAB switch
  std::string dabText() const;  // "DAB: ON"
  void setDab(bool on);         // changes the shared dabActive at once

  std::string confirmText() const;
  std::string clearText() const;
  // CLEAR: the record, the threshold and dabActive as at opening; the LTE choice stays.
  void clear();
  std::optional<ExtraDialogResult> close(CloseReason reason) const;

 private:
  Extras extras_;
  Extras extrasCopy_;
  OrvDeviceDsp& device_;
  DabFlags& flags_;
  bool dabBefore_;
  std::int64_t lteValue_ = 0;
  std::int64_t thresValue_ = 0;
  std::int64_t thresCopy_ = 0;
  bool dabCopy_ = false;
  std::int64_t thresStep_ = 0;
  bool noDabInput_ = true;
  std::optional<std::int64_t> pendingFir_;
};

// Applies a closed extras editor's result (the panel's _showSetupDialog). Nothing: no change,
// nothing logged, false. Otherwise: the extras values and threshold, the LTE choice of the
// input at lte.takefrom, the single-set LTE and threshold of every input, dabActive; with DAB
// on the reserved slots go onto the first VHF or VHF/UHF input at the first plan's DAB index,
// with DAB off after it was on they are disabled. Returns true (the panel rebuilds).
bool applyExtrasResult(OrvDeviceDsp& device, DabFlags& flags, bool dabBefore,
                       const std::optional<ExtraDialogResult>& result);

}  // namespace ixa
