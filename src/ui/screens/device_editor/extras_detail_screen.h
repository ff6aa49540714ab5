#pragma once
// The extras editor: remote supply, LTE choice, threshold, fast AGC, monitor, filter shape, plan
// and, on devices without an input DAB switch, DAB. Choosing the "AUTO" filter shape first asks
// whether every slot's bandwidth adjustment may be reset.
#include <functional>
#include <optional>

#include "editor/extras_detail_editor.h"
#include "ui/screens/device_editor/detail_page.h"

namespace ixa::ui {

class ExtrasDetailScreen final : public DetailPage {
  Q_OBJECT
 public:
  // The result, and the DAB state before opening that applying it needs.
  using Done = std::function<void(const std::optional<ExtraDialogResult>&, bool dabBefore)>;
  ExtrasDetailScreen(const Extras& extras, OrvDeviceDsp& device, DabFlags& flags,
                     const RouteArgs& args, Navigator& navigator, Done done);
  const ExtrasDetailEditor& editor() const { return editor_; }

 private:
  void deliver(CloseReason reason) override { done_(editor_.close(reason), editor_.dabBefore()); }
  void clearEditor() override { editor_.clear(); }
  void chooseFir(std::int64_t position);

  ExtrasDetailEditor editor_;
  Done done_;
};

}  // namespace ixa::ui
