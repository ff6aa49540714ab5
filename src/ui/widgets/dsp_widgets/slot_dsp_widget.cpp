#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/icons/icon_font.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dsp_widgets/round_label.h"

namespace ixa::ui {

SlotDspWidget::SlotDspWidget(std::int64_t slotId, ContentFn content, QWidget* parent)
    : DspCard(true, parent), slotId_(slotId), content_(std::move(content)) {
  setObjectName("slotDspWidget");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  box_ = new RoundLabel(4, this);
  box_->setObjectName("slotInputBox");
  box_->setFixedSize(73, 50);
  box_->setAlignment(Qt::AlignCenter);
  box_->setFont(scaledFont(1.0, true));
  row->addWidget(box_);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  title_ = new QLabel(this);
  title_->setObjectName("slotTitle");
  title_->setFont(scaledFont(1.05, true));
  frequencies_ = new QLabel(this);
  frequencies_->setObjectName("slotFrequencies");
  subtitle_ = new QLabel(this);
  subtitle_->setObjectName("slotSubtitle");
  subtitle_->setFont(scaledFont(0.9));
  texts->addWidget(title_);
  texts->addWidget(frequencies_);
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);

  disc_ = new RoundLabel(22, this);
  disc_->setObjectName("slotDisc");
  disc_->setFixedSize(44, 44);
  disc_->setAlignment(Qt::AlignCenter);
  row->addWidget(disc_);
  refresh();
}

void SlotDspWidget::refresh() {
  shown_ = content_();
  setCardColour(shown_.enabled ? dspcolors::kCard : dspcolors::kCardDisabled);
  const QColor boxColour = shown_.enabled ? dspcolors::kLightBlue : dspcolors::kDarkGrey;
  box_->setText(QString::fromStdString(shown_.inputBox));
  box_->setColours(boxColour, shown_.enabled ? Qt::black : Qt::white);
  title_->setText(QString::fromStdString(shown_.title));
  frequencies_->setText(QString::fromStdString(shown_.frequencies));
  frequencies_->setVisible(!shown_.frequencies.empty());
  subtitle_->setText(QString::fromStdString(shown_.subtitle));

  QColor discColour = dspcolors::kLightBlue;
  if (shown_.disc == SlotPanelContent::Disc::Disabled) discColour = dspcolors::kDarkGrey;
  if (shown_.disc == SlotPanelContent::Disc::Overlap) discColour = dspcolors::kRed;
  const bool light = shown_.disc != SlotPanelContent::Disc::Normal;
  QFont font = scaledFont(1.0, true);
  QString text = QString::fromStdString(shown_.discText);
  if (shown_.warning) {
    const IconFont& icons = IconFont::instance();
    text = icons.glyph(AppIcon::Warning);
    if (icons.available()) font = icons.font(24);
  }
  disc_->setFont(font);
  disc_->setText(text);
  disc_->setProperty("warning", shown_.warning);
  // The triangle names what the slot overlaps, for the pointer and for screen readers.
  const QString overlap = QString::fromStdString(shown_.overlapText);
  disc_->setToolTip(shown_.warning ? overlap : QString());
  disc_->setAccessibleName(shown_.warning ? overlap : QString::fromStdString(shown_.discText));
  disc_->setColours(discColour, light ? Qt::white : Qt::black);
  QString name =
      QStringLiteral("%1 %2 %3")
          .arg(QString::fromStdString(shown_.discText), QString::fromStdString(shown_.title),
               QString::fromStdString(shown_.subtitle));
  if (shown_.warning && !overlap.isEmpty()) name += QStringLiteral(". ") + overlap;
  setAccessibleName(name);
}

SlotDabWidget::SlotDabWidget(std::int64_t slotId, QWidget* parent)
    : QWidget(parent), slotId_(slotId) {
  setObjectName("slotDabWidget");
  setFixedHeight(0);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace ixa::ui
