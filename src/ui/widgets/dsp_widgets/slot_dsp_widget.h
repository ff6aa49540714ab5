#pragma once
// The panel of one filter slot, and the empty placeholder of a slot in use by the DAB function.
#include <functional>

#include "editor/slot_panel_content.h"
#include "ui/widgets/dsp_widgets/dsp_card.h"

class QLabel;

namespace ixa::ui {

class RoundLabel;

class SlotDspWidget final : public DspCard {
  Q_OBJECT
 public:
  using ContentFn = std::function<SlotPanelContent()>;
  SlotDspWidget(std::int64_t slotId, ContentFn content, QWidget* parent = nullptr);
  std::int64_t slotId() const { return slotId_; }
  void refresh();
  const SlotPanelContent& shown() const { return shown_; }

 private:
  std::int64_t slotId_;
  ContentFn content_;
  SlotPanelContent shown_;
  RoundLabel* box_;
  QLabel* title_;
  QLabel* frequencies_;
  QLabel* subtitle_;
  RoundLabel* disc_;
};

// Takes no space, shows nothing, cannot be tapped.
class SlotDabWidget final : public QWidget {
  Q_OBJECT
 public:
  explicit SlotDabWidget(std::int64_t slotId, QWidget* parent = nullptr);
  std::int64_t slotId() const { return slotId_; }

 private:
  std::int64_t slotId_;
};

}  // namespace ixa::ui
