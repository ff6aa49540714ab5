#pragma once
// The slot editor's logic (SlotDetailScreen): a working copy of one filter slot with its enable
// switch, input drop-down, width slider, input and output channel sliders and fine adjustments.
// Every move* call snaps its raw value the way the slider shows it, then applies the handler's
// rule (a band never lands on the DAB index; the output channel never does either).
//
// The working copy, adjustments included, reaches the model only through applySlotResult.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/detail_editor_common.h"
#include "editor/slider_setting.h"
#include "models/dsp_sub_models/dsp_slot.h"
#include "utils/channel_plans.h"

namespace ixa {

struct OrvDeviceDsp;

class SlotDetailEditor {
 public:
  enum class AdjustmentCard { Hidden, Blank, Shown };

  // `device` is read (never changed) for its inputs, type, LTE choices and FIR choice.
  SlotDetailEditor(const Slot& slot, const OrvDeviceDsp& device, Plan plan,
                   std::vector<LookUpTableElement> table);

  std::string title() const;  // "Filter 3"
  const Slot& slot() const { return slot_; }
  // The cards below Enable are shown; follows the Enable switch (CLEAR keeps it).
  bool settingVisible() const { return settingVisible_; }
  bool dabSwitch() const { return dabSwitch_; }
  const std::string& lteName() const { return lteName_; }
  std::int64_t lteIndex() const { return lteIndex_; }

  std::string enableText() const;  // "Enable:"
  // On: the slot goes to its input's next free channel, output on the same channel. Off: the
  // adjustments go back to their zero.
  void setEnable(bool on);

  std::string inputText() const;  // "Input: VHF/UHF"
  const std::vector<std::string>& inputItems() const { return inputItems_; }
  // Position in inputItems of the slot's input; nothing when it is not listed.
  std::optional<std::size_t> inputSelected() const;
  void chooseInput(const std::string& name);

  bool bandwidthShown() const;        // more than one width to choose from
  std::string bandwidthText() const;  // "BW: 2 Mux"
  SliderSetting bandwidthSlider() const;
  void moveBandwidth(double raw);

  std::string inputChannelText() const;  // "CH: E21 (474.0MHz)"
  SliderSetting inputChannelSlider() const;
  void moveInputChannel(double raw);
  std::string outputChannelText() const;
  SliderSetting outputChannelSlider() const;
  void moveOutputChannel(double raw);
  // Why the output channel slider cannot be used (a band, the DAB channel); empty when it can.
  std::string outputChannelFixedReason() const;
  // Page Up / Page Down of the channel sliders: the channels of the widest filter the device
  // offers, at least 2.
  double channelPageStep() const;

  // A channel typed beside a channel slider (readChannel: "E34", "34", "474 MHz"). Accepted: the
  // slider is moved there (with the slider's own rules) and the message is empty. Refused: the
  // slot is unchanged and the message says why, naming the channel and the limit it breaks.
  struct EntryResult {
    bool accepted = false;
    std::string message;
  };
  EntryResult enterInputChannel(std::string_view text);
  EntryResult enterOutputChannel(std::string_view text);

  // What the working copy overlaps among the device's other slots; the editor warns with it
  // before CONFIRM.
  std::string overlapWarning() const;

  AdjustmentCard adjustmentCard() const;
  bool bwAdjShown() const;
  std::string bwAdjText() const;      // "BW ADJ: STANDARD/AUTO"
  SliderSetting bwAdjSlider() const;  // three positions; fixed while the FIR choice is "AUTO"
  void moveBwAdj(double raw);
  bool freqAdjShown() const;
  std::string freqAdjText() const;  // "FREQ ADJ: +250KHz"
  SliderSetting freqAdjSlider() const;
  void moveFreqAdj(double raw);
  bool levAdjShown() const;
  std::string levAdjText() const;  // "LEV ADJ: -2dB"
  SliderSetting levAdjSlider() const;
  bool levAdjWarning() const;  // drawn in red above 7
  void moveLevAdj(double raw);

  // CLEAR: every value as at opening; settingVisible keeps its value.
  void clear();
  std::optional<Slot> close(CloseReason reason) const;

  // Recomputes lteName and lteIndex for input `inNum` (or extras.lte.takefrom with singleSet).
  void refreshState(std::int64_t inNum);

 private:
  InputType inputTypeAt(std::int64_t inNum) const;
  // The channel named by `text`, or the refusal to show; `slider` is the slider it must fit.
  std::optional<std::int64_t> readEntry(std::string_view text, const SliderSetting& slider,
                                        bool input, std::string& why) const;
  std::string inputName() const;
  bool bandwidthUsable() const;

  Slot slot_;
  Slot slotCopy_;
  const OrvDeviceDsp& device_;
  Plan plan_;
  std::vector<LookUpTableElement> table_;
  bool settingVisible_;
  std::vector<std::string> inputItems_;
  bool dabSwitch_ = false;
  std::string lteName_;
  std::int64_t lteIndex_ = 0;
};

// The position in device.slots of the slot with `id`, or nothing.
std::optional<std::size_t> slotPositionById(const OrvDeviceDsp& device, std::int64_t id);

// Applies a closed slot editor's result to the slot at `position` (the panel's
// _showSetupDialog). Nothing: logs "Slot modifications canceled" and returns false (no
// callback). Otherwise copies width, enable, channels and input (and the adjustments on DSPUSB
// devices with supportUBflags), checks overlaps and returns true: the caller calls its
// slot-changed callback and rebuilds.
bool applySlotResult(OrvDeviceDsp& device, std::size_t position, const std::optional<Slot>& result);

}  // namespace ixa
