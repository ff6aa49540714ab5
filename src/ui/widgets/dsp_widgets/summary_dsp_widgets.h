#pragma once
// The summary panels of the editor frame: a card with the record's name on the left and its
// rows on the right, read from the model at every refresh (they keep no model data).
#include <functional>

#include "editor/panel_row.h"
#include "ui/widgets/dsp_widgets/dsp_card.h"

namespace ixa::ui {

class SummaryDspWidget : public DspCard {
  Q_OBJECT
 public:
  using ContentFn = std::function<PanelContent()>;
  SummaryDspWidget(ContentFn content, const QColor& primary, bool tappable,
                   QWidget* parent = nullptr);
  // Reads the record again and redraws.
  void refresh();
  const PanelContent& shown() const { return shown_; }

 private:
  ContentFn content_;
  QColor primary_;
  PanelContent shown_;
  QWidget* inner_ = nullptr;
};

// The device's identity; tapping it does nothing.
class InfoDspWidget final : public SummaryDspWidget {
  Q_OBJECT
 public:
  InfoDspWidget(ContentFn content, const QColor& primary, QWidget* parent = nullptr)
      : SummaryDspWidget(std::move(content), primary, false, parent) {
    setObjectName("infoDspWidget");
  }
};

class InputDspWidget final : public SummaryDspWidget {
  Q_OBJECT
 public:
  InputDspWidget(ContentFn content, const QColor& primary, QWidget* parent = nullptr)
      : SummaryDspWidget(std::move(content), primary, true, parent) {
    setObjectName("inputDspWidget");
  }
};

class OutputDspWidget final : public SummaryDspWidget {
  Q_OBJECT
 public:
  OutputDspWidget(ContentFn content, const QColor& primary, QWidget* parent = nullptr)
      : SummaryDspWidget(std::move(content), primary, true, parent) {
    setObjectName("outputDspWidget");
  }
};

class ExtrasDspWidget final : public SummaryDspWidget {
  Q_OBJECT
 public:
  ExtrasDspWidget(ContentFn content, const QColor& primary, QWidget* parent = nullptr)
      : SummaryDspWidget(std::move(content), primary, true, parent) {
    setObjectName("extrasDspWidget");
  }
};

}  // namespace ixa::ui
