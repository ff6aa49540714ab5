#pragma once
// The output editor: attenuation (switch or slider), slope and VHF attenuation of one output.
#include <functional>
#include <optional>

#include "editor/output_detail_editor.h"
#include "ui/screens/device_editor/detail_page.h"

namespace ixa::ui {

class OutputDetailScreen final : public DetailPage {
  Q_OBJECT
 public:
  using Done = std::function<void(const std::optional<Output>&)>;
  OutputDetailScreen(const Output& output, const RouteArgs& args, Navigator& navigator, Done done);
  const OutputDetailEditor& editor() const { return editor_; }

 private:
  void deliver(CloseReason reason) override { done_(editor_.close(reason)); }
  void clearEditor() override { editor_.clear(); }

  OutputDetailEditor editor_;
  Done done_;
};

}  // namespace ixa::ui
