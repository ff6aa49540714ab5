#pragma once
// The input editor: DC feed, attenuation, DAB switch, threshold and LTE choice of one input, and
// the list of the filter slots of that input with the button that adds one. Filters added or
// edited here change the device at once (neither CLEAR nor the back arrow undoes them).
#include <functional>
#include <optional>

#include "editor/input_detail_editor.h"
#include "ui/screens/device_editor/detail_page.h"

class QToolButton;

namespace ixa::ui {

class InputDetailScreen final : public DetailPage {
  Q_OBJECT
 public:
  // The result, and the DAB state before opening that applying it needs.
  using Done = std::function<void(const std::optional<Input>&, std::optional<bool> dabBefore)>;
  InputDetailScreen(const Input& input, OrvDeviceDsp& device, const Plan& plan,
                    const std::vector<LookUpTableElement>& table, const RouteArgs& args,
                    Navigator& navigator, Done done);
  const InputDetailEditor& editor() const { return editor_; }
  // Opens the slot editor of the model's slot `id` from the filter list.
  void openSlot(std::int64_t id);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void deliver(CloseReason reason) override { done_(editor_.close(reason), editor_.dabBefore()); }
  void clearEditor() override { editor_.clear(); }
  void rebuildFilters();
  void addFilter();

  OrvDeviceDsp& device_;
  Plan plan_;
  std::vector<LookUpTableElement> table_;
  InputDetailEditor editor_;
  Done done_;
  QWidget* filters_ = nullptr;
  QToolButton* addButton_ = nullptr;
};

}  // namespace ixa::ui
