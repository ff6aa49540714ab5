#pragma once
// The slot editor: enable, input, width, input and output channel and, on devices that have
// them, the three fine adjustments of one filter slot.
#include <functional>
#include <optional>

#include "editor/slot_detail_editor.h"
#include "ui/screens/device_editor/detail_page.h"

namespace ixa::ui {

class SlotDetailScreen final : public DetailPage {
  Q_OBJECT
 public:
  using Done = std::function<void(const std::optional<Slot>&)>;
  SlotDetailScreen(const Slot& slot, const OrvDeviceDsp& device, const Plan& plan,
                   const std::vector<LookUpTableElement>& table, const RouteArgs& args,
                   Navigator& navigator, Done done);
  const SlotDetailEditor& editor() const { return editor_; }

 private:
  void deliver(CloseReason reason) override { done_(editor_.close(reason)); }
  void clearEditor() override { editor_.clear(); }
  using EnterFn = std::function<SlotDetailEditor::EntryResult(std::string_view)>;
  // The entry beside a channel slider that takes a typed channel, its refusal shown under the
  // card; names the row (`name`) for people and screen readers.
  void addChannelEntry(SettingSlider* slider, const std::string& name, ShownFn shown,
                       EnterFn enter);

  SlotDetailEditor editor_;
  Done done_;
};

}  // namespace ixa::ui
