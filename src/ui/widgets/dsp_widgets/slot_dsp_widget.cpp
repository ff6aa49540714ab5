/*
 * Paints a filter slot's panel from a snapshot of its content: input box at the left, disc at the
 * right, a column of texts between. refresh() calls the content function, keeps the result in
 * shown_ and derives the card colour, the disc's text and font and the accessible name from it.
 * Painting, size hints and the tooltip read that snapshot only, so a model change shows after the
 * next refresh(). A second widget, of zero height, just carries a slot id.
 */
#include "ui/widgets/dsp_widgets/slot_dsp_widget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "platform/icons/icon_font.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {

// The panel's measures, as its labels had them in a row layout.
constexpr int kMarginX = 8;
constexpr int kMarginY = 6;
constexpr int kSpacing = 6;
constexpr int kTextSpacing = 1;
constexpr QSize kBox(73, 50);
constexpr int kDisc = 44;
// Narrower than this, the texts are elided rather than the panel widened.
constexpr int kMinTextWidth = 120;

}  // namespace

SlotDspWidget::SlotDspWidget(std::int64_t slotId, ContentFn content, QWidget* parent)
    : DspCard(true, parent),
      slotId_(slotId),
      content_(std::move(content)),
      boxFont_(scaledFont(1.0, true)),
      titleFont_(scaledFont(1.05, true)),
      subtitleFont_(scaledFont(0.9)) {
  setObjectName("slotDspWidget");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Calls the content function straight away, so it must be callable by now; an empty
  // std::function would throw.
  refresh();
}

void SlotDspWidget::refresh() {
  shown_ = content_();
  setCardColour(shown_.enabled ? dspcolors::kCard : dspcolors::kCardDisabled);
  discFont_ = scaledFont(1.0, true);
  // Without the icon font, the bold text font set above stays in use for the warning glyph.
  if (shown_.warning && IconFont::instance().available()) discFont_ = IconFont::instance().font(24);
  discText_ = shown_.warning ? IconFont::instance().glyph(AppIcon::Warning)
                             : QString::fromStdString(shown_.discText);
  const QString overlap = QString::fromStdString(shown_.overlapText);
  // Every text the panel paints, for screen readers: it has no labels of its own to read.
  QString name = QString::fromStdString(shown_.discText + " " + shown_.title);
  if (!shown_.frequencies.empty())
    name += QStringLiteral(", ") + QString::fromStdString(shown_.frequencies);
  name += QStringLiteral(", ") + QString::fromStdString(shown_.subtitle);
  if (shown_.warning && !overlap.isEmpty()) name += QStringLiteral(". ") + overlap;
  setAccessibleName(name);
  updateGeometry();  // a frequencies line comes or goes
  update();
}

QRect SlotDspWidget::inner() const {
  return contentsRect().adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
}

QRect SlotDspWidget::boxRect() const {
  const QRect area = inner();
  // The + 1 makes up for center() rounding down on an even height: for an area from y 6 to 65 the
  // centre is 35, so the box covers 11 to 60, with five pixels free above and below.
  return {QPoint(area.left(), area.center().y() - kBox.height() / 2 + 1), kBox};
}

QRect SlotDspWidget::discRect() const {
  const QRect area = inner();
  return {area.right() - kDisc + 1, area.center().y() - kDisc / 2 + 1, kDisc, kDisc};
}

QSize SlotDspWidget::sizeHint() const {
  const QSize least = minimumSizeHint();
  // Asks for three times the least text width: the 120 pixels already in the minimum plus 240.
  return {least.width() + 2 * kMinTextWidth, least.height()};
}

// The entries point at this widget's members and font, so the list is for use at once, not for
// keeping.
std::vector<SlotDspWidget::TextLine> SlotDspWidget::textLines() const {
  std::vector<TextLine> lines{{&titleFont_, &shown_.title}};
  if (!shown_.frequencies.empty()) lines.push_back({&font(), &shown_.frequencies});
  lines.push_back({&subtitleFont_, &shown_.subtitle});
  return lines;
}

int SlotDspWidget::textHeight(const std::vector<TextLine>& lines) {
  // Line heights only: measuring the texts' widths would shape them, thirty panels over.
  int height = -kTextSpacing;
  // The negative start cancels the gap after the last line: three lines of 16 pixels give -1 + 3 *
  // 17 = 50, which is 48 plus two gaps.
  for (const TextLine& line : lines) height += QFontMetrics(*line.font).height() + kTextSpacing;
  return height;
}

QSize SlotDspWidget::minimumSizeHint() const {
  const QMargins frame = contentsMargins();
  const int height = std::max({kBox.height(), kDisc, textHeight(textLines())}) + 2 * kMarginY;
  const int width = kBox.width() + kDisc + 2 * kSpacing + kMinTextWidth + 2 * kMarginX;
  return {width + frame.left() + frame.right(), height + frame.top() + frame.bottom()};
}

bool SlotDspWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Only the triangle has a tooltip: what the slot overlaps.
    const auto* help = static_cast<QHelpEvent*>(event);
    if (shown_.warning && !shown_.overlapText.empty() && discRect().contains(help->pos())) {
      QToolTip::showText(help->globalPos(), QString::fromStdString(shown_.overlapText), this,
                         discRect());
    } else {
      QToolTip::hideText();
      // Lets Qt offer the tooltip event to the parent widget, though the base class is not asked.
      event->ignore();
    }
    return true;
  }
  return DspCard::event(event);
}

void SlotDspWidget::paintEvent(QPaintEvent* event) {
  DspCard::paintEvent(event);  // the card's frame
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);

  // The input box.
  const QRect box = boxRect();
  painter.setBrush(shown_.enabled ? dspcolors::kLightBlue : dspcolors::kDarkGrey);
  painter.drawRoundedRect(QRectF(box), 4, 4);
  painter.setPen(shown_.enabled ? Qt::black : Qt::white);
  painter.setFont(boxFont_);
  painter.drawText(box, Qt::AlignCenter, QString::fromStdString(shown_.inputBox));

  // The disc: the slot's number, or the triangle of an overlap.
  const QRect disc = discRect();
  QColor discColour = dspcolors::kLightBlue;
  // The colour follows shown_.disc but the glyph follows shown_.warning, so the content function
  // has to keep the two in step.
  if (shown_.disc == SlotPanelContent::Disc::Disabled) discColour = dspcolors::kDarkGrey;
  if (shown_.disc == SlotPanelContent::Disc::Overlap) discColour = dspcolors::kRed;
  painter.setPen(Qt::NoPen);
  painter.setBrush(discColour);
  painter.drawEllipse(QRectF(disc));
  painter.setPen(shown_.disc != SlotPanelContent::Disc::Normal ? Qt::white : Qt::black);
  painter.setFont(discFont_);
  painter.drawText(disc, Qt::AlignCenter, discText_);

  // The texts between them, centred down the panel as a column.
  const QRect area = inner();
  const int left = box.right() + 1 + kSpacing;
  // At the least width of 265, with no frame margins, the box ends at 80, left is 87 and the disc
  // starts at 213, which leaves 213 - 6 - 87 = 120. A narrower panel stops at 0 rather than going
  // negative.
  const int width = std::max(0, disc.left() - kSpacing - left);
  const std::vector<TextLine> lines = textLines();
  int top = area.top() + (area.height() - textHeight(lines)) / 2;
  painter.setPen(palette().color(QPalette::WindowText));
  for (const TextLine& line : lines) {
    const int height = QFontMetrics(*line.font).height();
    painter.setFont(*line.font);
    drawElidedLine(painter, QRect(left, top, width, height), QString::fromStdString(*line.text));
    top += height + kTextSpacing;
  }
}

SlotDabWidget::SlotDabWidget(std::int64_t slotId, QWidget* parent)
    : QWidget(parent), slotId_(slotId) {
  setObjectName("slotDabWidget");
  setFixedHeight(0);
  // Keeps the Tab key from landing on a widget nobody can see.
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace ixa::ui
