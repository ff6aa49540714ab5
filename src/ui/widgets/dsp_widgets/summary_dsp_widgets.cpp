#include "ui/widgets/dsp_widgets/summary_dsp_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/panel_accessible_name.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

SummaryDspWidget::SummaryDspWidget(ContentFn content, const QColor& primary, bool tappable,
                                   QWidget* parent)
    : DspCard(tappable, parent), content_(std::move(content)), primary_(primary) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  refresh();
}

void SummaryDspWidget::refresh() {
  shown_ = content_();
  if (inner_ != nullptr) {
    layout()->removeWidget(inner_);
    delete inner_;
  }
  inner_ = new QWidget(this);
  auto* row = new QHBoxLayout(inner_);
  row->setContentsMargins(0, 0, 0, 0);

  auto* titleColumn = new QVBoxLayout;
  auto* title = new QLabel(QString::fromStdString(shown_.title), inner_);
  title->setObjectName("panelTitle");
  title->setFont(scaledFont(1.3, true));
  title->setWordWrap(true);
  titleColumn->addWidget(title);
  for (const std::string& line : shown_.titleLines) {
    auto* small = new QLabel(QString::fromStdString(line), inner_);
    small->setObjectName("panelTitleLine");
    small->setFont(scaledFont(0.85));
    titleColumn->addWidget(small);
  }
  titleColumn->addStretch(1);
  auto* titleBox = new QWidget(inner_);
  titleBox->setLayout(titleColumn);
  titleBox->setFixedWidth(150);
  row->addWidget(titleBox);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  int line = 0;
  for (const PanelRow& item : shown_.rows) {
    auto* label = new QLabel(QString::fromStdString(item.label), inner_);
    label->setObjectName("rowLabel");
    grid->addWidget(label, line, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(
        makeRowValue(item, primary_, inner_), line, 1,
        Qt::AlignVCenter | (item.kind == PanelRow::Kind::Bar ? Qt::Alignment{} : Qt::AlignLeft));
    ++line;
  }
  grid->setColumnStretch(1, 1);
  row->addLayout(grid, 1);
  layout()->addWidget(inner_);
  // Screen readers read the card as one sentence.
  setAccessibleName(QString::fromStdString(panelAccessibleName(shown_)));
}

}  // namespace ixa::ui
