#pragma once
// The summary panels of the editor frame: a card with the record's name on the left and its
// rows on the right, read from the model at every refresh (they keep no model data).
//
// A summary panel paints its texts, marks and bars itself: as labels in layouts (a dozen widgets
// each, the marks with style sheets of their own) the ten panels of a device took a sixth of the
// device screen's start. The measures are the layouts' own: rows as high as their tallest part,
// spread over the title column's height when it is the taller.
#include <QFont>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "editor/panel_row.h"
#include "ui/widgets/dsp_widgets/dsp_card.h"

class QPainter;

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

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where each part of the panel goes, for a panel `width` wide (height: the panel's own).
  struct Placement {
    QRect title;
    std::vector<QRect> titleLines;
    std::vector<QRect> labels;
    std::vector<QRect> values;
  };
  // How a mark or toggle is drawn: on (a tick) or off (a cross).
  struct Mark {
    QFont font;
    QString glyph;
  };
  const Mark& mark(const PanelRow& row) const { return row.on ? marks_[1] : marks_[0]; }
  const QFont& valueFont(const PanelRow& row) const;
  int titleHeight() const;
  int valueHeight(const PanelRow& row) const;
  int valueWidth(const PanelRow& row, bool least) const;
  int labelsWidth() const;
  int titleColumnHeight() const;
  int rowsHeight() const;
  QSize hint(bool least) const;
  Placement place(const QRect& area) const;
  void paintValue(QPainter& painter, const PanelRow& row, const QRect& box) const;

  ContentFn content_;
  QColor primary_;
  PanelContent shown_;
  QFont titleFont_;
  QFont titleLineFont_;
  QFont textFont_;
  QFont smallFont_;
  QFont barFont_;
  std::array<Mark, 2> marks_;  // off, on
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
