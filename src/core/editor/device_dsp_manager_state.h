#pragma once
// The editor frame's logic (DeviceDspManager's state): on every build it attaches the channel
// plans to the device, chooses the current plan and its lookup table, and turns the device's
// settings list into the ordered panels of the frame. The frame edits the device it is given in
// place; it makes no copy.
//
// Guarantees: entries() follow getSettings' order exactly (Info, Inputs, Output, Extras,
// Filters); unsupported inputs have no entry; reserved DAB slots in use show as SlotDab. With
// no channel plan at all the frame is in its error state (hasPlan() false, no entries) instead
// of failing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/dab_flags.h"
#include "utils/channel_plans.h"

namespace ixa {

class Channel_Plans;
struct OrvDeviceDsp;

struct FrameEntry {
  enum class Panel { Info, Input, Output, Extras, Slot, SlotDab };

  Panel panel = Panel::Info;
  std::string group;               // group text, current language
  bool startsGroup = false;        // first entry of a run of one group: a header goes above it
  std::size_t position = 0;        // record position in inputs / outputs / slots
  std::optional<std::int64_t> id;  // slots: the slot's id

  bool operator==(const FrameEntry&) const = default;
};

class DeviceDspManagerState {
 public:
  // Builds at once. `device` must not be null.
  DeviceDspManagerState(std::shared_ptr<OrvDeviceDsp> device,
                        std::shared_ptr<const Channel_Plans> plans);

  // Rebuilds the whole frame (logs "REFRESH SLOTs"): plans attached again, overlap flags
  // recomputed, hidden DAB slots and the current plan following the model.
  void refreshSlotsList();

  bool hasPlan() const { return plan_.has_value(); }
  // The message shown in place of the frame when there is no channel plan.
  static std::string noPlanText();

  OrvDeviceDsp& device() { return *device_; }
  const OrvDeviceDsp& device() const { return *device_; }
  // The plan at extras.plans.value, or the first; only while hasPlan().
  const Plan& currentPlan() const { return *plan_; }
  const std::vector<LookUpTableElement>& lookUpTable() const { return table_; }
  const std::vector<FrameEntry>& entries() const { return entries_; }
  // "<Info>", "<Inputs>", ...: the header text of a group.
  static std::string header(const std::string& group);

  // The DAB flags as the extras panel last computed them (at every build of the frame, and by
  // refreshDabFlags after the extras panel's own rebuild).
  DabFlags& dabFlags() { return dabFlags_; }
  const DabFlags& dabFlags() const { return dabFlags_; }
  void refreshDabFlags();

 private:
  void build();

  std::shared_ptr<OrvDeviceDsp> device_;
  std::shared_ptr<const Channel_Plans> plans_;
  std::optional<Plan> plan_;
  std::vector<LookUpTableElement> table_;
  std::vector<FrameEntry> entries_;
  DabFlags dabFlags_;
};

}  // namespace ixa
