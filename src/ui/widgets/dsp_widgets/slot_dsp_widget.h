#pragma once
// The panel of one filter slot, and the empty placeholder of a slot in use by the DAB function.
//
// A slot panel paints its input box, texts and disc itself: a device shows thirty of them, and
// as labels in layouts (six widgets and two layouts each) their building, sizing and first paint
// were most of the device screen's start. Its height comes from the fonts' line heights alone;
// a text longer than its place is elided.
#include <QFont>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "editor/slot_panel_content.h"
#include "ui/widgets/dsp_widgets/dsp_card.h"

namespace ixa::ui {

class SlotDspWidget final : public DspCard {
  Q_OBJECT
 public:
  using ContentFn = std::function<SlotPanelContent()>;
  SlotDspWidget(std::int64_t slotId, ContentFn content, QWidget* parent = nullptr);
  std::int64_t slotId() const { return slotId_; }
  void refresh();
  const SlotPanelContent& shown() const { return shown_; }
  // The disc at the right (the slot's number, or the overlap triangle), in the panel's
  // coordinates; its tooltip names what the slot overlaps.
  QRect discRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // One line of the text column: its font and text, both the panel's own.
  struct TextLine {
    const QFont* font;
    const std::string* text;
  };
  // Title, frequencies (when there are any) and subtitle, top down.
  std::vector<TextLine> textLines() const;
  static int textHeight(const std::vector<TextLine>& lines);
  QRect inner() const;
  QRect boxRect() const;

  std::int64_t slotId_;
  ContentFn content_;
  SlotPanelContent shown_;
  QFont boxFont_;
  QFont titleFont_;
  QFont subtitleFont_;
  QFont discFont_;
  QString discText_;  // the slot's number, or the warning glyph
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
