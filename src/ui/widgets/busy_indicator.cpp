/*
 * Shows a dark card with a text and a turning arc, centred on its page. start() sets the text,
 * places the card and runs an endless animation, whose steps update angle_ and repaint; stop()
 * halts and hides it. Visibility is the state that running() and text() report, so a card on a
 * hidden page counts as not running.
 */
#include "ui/widgets/busy_indicator.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {
constexpr int kArc = 44;  // diameter of the turning arc
constexpr int kTurnMs = 1000;
}  // namespace

BusyIndicator::BusyIndicator(QWidget* page) : QWidget(page) {
  setObjectName("busyIndicator");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  auto* column = new QVBoxLayout(this);
  // The top margin leaves room for the painted arc: 44 + 30 = 74, while the arc spans 18 to 62,
  // which leaves 12 above the text.
  column->setContentsMargins(28, kArc + 30, 28, 18);
  label_ = new QLabel(this);
  label_->setObjectName("busyText");
  label_->setAlignment(Qt::AlignCenter);
  label_->setFont(scaledFont(1.2, true));
  label_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  column->addWidget(label_);

  turn_ = new QVariantAnimation(this);
  turn_->setStartValue(0);
  // 360 looks the same as 0, so the endless loop (-1) joins without a jump.
  turn_->setEndValue(360);
  turn_->setDuration(kTurnMs);
  turn_->setLoopCount(-1);
  connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    angle_ = value.toInt();
    update();
  });
  // A child gets no event when its parent is resized, so the card watches the page.
  page->installEventFilter(this);
  hide();
}

void BusyIndicator::start(const QString& text) {
  label_->setText(text);
  setAccessibleName(text);
  // Placing comes after the text, which decides the size.
  place();
  show();
  raise();
  // A second start() only changes the text; the arc keeps turning from where it is.
  if (turn_->state() != QAbstractAnimation::Running) turn_->start();
}

void BusyIndicator::stop() {
  turn_->stop();
  hide();
}

QString BusyIndicator::text() const { return isVisible() ? label_->text() : QString(); }

// The card is at least 240 wide: on a page 800 wide that puts it at x = 280.
void BusyIndicator::place() {
  adjustSize();
  const QSize size(std::max(width(), 240), height());
  resize(size);
  const QWidget* page = parentWidget();
  move((page->width() - size.width()) / 2, (page->height() - size.height()) / 2);
}

bool BusyIndicator::eventFilter(QObject* watched, QEvent* event) {
  // Resizes while hidden can be skipped, since start() places the card again.
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
  return QWidget::eventFilter(watched, event);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x21, 0x21, 0x21));
  painter.drawRoundedRect(rect(), 12, 12);
  painter.setBrush(Qt::NoBrush);
  const QRectF arc((width() - kArc) / 2.0, 18, kArc, kArc);
  painter.setPen(QPen(QColor(255, 255, 255, 60), 5));
  painter.drawEllipse(arc);
  // The bright part spans 100 degrees over the faint full circle. Its start angle is negated to
  // turn clockwise: at 90 it starts at the bottom.
  painter.setPen(QPen(QColor(0x4C, 0xAF, 0x50), 5, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise.
  painter.drawArc(arc, -angle_ * 16, 100 * 16);
}

}  // namespace ixa::ui
