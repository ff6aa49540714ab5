/*
 * Builds the ordered panel list of the editor frame from the device model and the channel plans.
 * The constructor and refreshSlotsList() both run build(), which replaces the plan, lookup table,
 * entries and DAB flags together. The device is shared and edited elsewhere, so a refresh is
 * needed before entries() reflects a change.
 */
#include "editor/device_dsp_manager_state.h"

#include <stdexcept>

#include "editor/settings_entry.h"
#include "i18n/strings.h"
#include "models/orv_device_dsp.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {
constexpr std::string_view kTag = "dsp_device_manager";
}

DeviceDspManagerState::DeviceDspManagerState(std::shared_ptr<OrvDeviceDsp> device,
                                             std::shared_ptr<const Channel_Plans> plans)
    : device_(std::move(device)), plans_(std::move(plans)) {
  // Checked before build(), which dereferences the device without a test.
  if (!device_) throw std::invalid_argument("DeviceDspManagerState needs a device");
  build();
}

void DeviceDspManagerState::refreshSlotsList() {
  logInfo("REFRESH SLOTs", kTag);
  build();
}

std::string DeviceDspManagerState::noPlanText() { return t().noplan(); }

std::string DeviceDspManagerState::header(const std::string& group) { return "<" + group + ">"; }

void DeviceDspManagerState::refreshDabFlags() { dabFlags_ = computeDabFlags(*device_); }

void DeviceDspManagerState::build() {
  // Cleared before the plan check, so the early return leaves nothing of an earlier build behind.
  entries_.clear();
  table_.clear();
  plan_.reset();
  if (!plans_ || plans_->plans.empty()) {
    logError("no channel plans: the editor frame cannot be built", kTag);
    dabFlags_ = computeDabFlags(*device_);
    return;
  }
  // Attached first, because computeDabFlags and isHiddenDabSlot read the plans from the device,
  // not from this object.
  device_->setChannelPlans(plans_);
  plan_ = plans_->getPlan(device_->extras.plans.value);
  table_ = plan_->buildLookUpTable();
  dabFlags_ = computeDabFlags(*device_);

  using Item = SettingsEntry::Item;
  using Panel = FrameEntry::Panel;
  for (const SettingsEntry& s : getSettings(*device_)) {
    FrameEntry e;
    e.group = s.group;
    e.position = s.position;
    e.id = s.id;
    switch (s.item) {
      case Item::Info:
        e.panel = Panel::Info;
        break;
      case Item::Input:
        e.panel = Panel::Input;
        break;
      case Item::Output:
        e.panel = Panel::Output;
        break;
      case Item::Extras:
        e.panel = Panel::Extras;
        break;
      case Item::Slot:
        e.panel =
            isHiddenDabSlot(*device_, s.id.value_or(-1), s.position) ? Panel::SlotDab : Panel::Slot;
        break;
    }
    // Only the previous entry is compared, so a group that came back after another one would get a
    // second header.
    e.startsGroup = entries_.empty() || entries_.back().group != e.group;
    entries_.push_back(std::move(e));
  }
  logInfo("frame built with " + std::to_string(entries_.size()) + " panels", kTag);
}

}  // namespace ixa
