/*
 * Builds a round button that fans out into action buttons. The constructor makes the children and
 * a running animation, and layoutAt() then derives every position, opacity and visibility from one
 * progress value between 0 (closed) and 1 (open). toggle() only flips open_ and aims the
 * animation; its valueChanged signal drives layoutAt(), which also reads open_. A mask cut to the
 * visible buttons and an event filter on the parent keep the square widget in its corner without
 * blocking the page.
 */
#include "ui/widgets/expandable_fab.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QToolButton>
#include <QVariantAnimation>

#include "dialogs/fab_geometry.h"
#include "platform/icons/icon_font.h"
#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {

constexpr int kFabSize = 72;
constexpr int kActionSize = 56;
constexpr int kMargin = 16;

QToolButton* roundButton(AppIcon icon, int size, int glyph, const QColor& background,
                         const QColor& foreground, QWidget* parent) {
  auto* button = new QToolButton(parent);
  const IconFont& icons = IconFont::instance();
  button->setText(icons.glyph(icon));
  QFont font = icons.font(glyph);
  // Without the icon font the button text is a word rather than a glyph, so the theme's text font
  // replaces the glyph-sized one.
  if (!icons.available()) font = scaledFont(0.9, true);
  button->setFont(font);
  button->setFixedSize(size, size);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; color: %2; border-radius: %3px; "
                     "border: none; } QToolButton:focus { border: 3px solid black; }")
          .arg(cssColor(background), cssColor(foreground))
          .arg(size / 2));
  return button;
}

}  // namespace

ExpandableFab::ExpandableFab(AppIcon icon, double distance, std::vector<ActionButton> actions,
                             const QColor& color, const QColor& primary, QWidget* parent)
    : QWidget(parent), distance_(distance) {
  setObjectName("expandableFab");
  // The corner button's centre lies 52 px (16 + 36) from the right and bottom edges. An action
  // centred distance + 40 px to its left, 28 px in radius, then still has 128 - 52 - 40 - 28 = 8
  // px before the widget's edge.
  const int span = static_cast<int>(distance) + kFabSize + kActionSize;
  setFixedSize(span, span);
  setAttribute(Qt::WA_TranslucentBackground);

  closeButton_ = roundButton(AppIcon::Close, kActionSize, 28, Qt::white, primary, this);
  closeButton_->setObjectName("fabCloseButton");
  closeButton_->setToolTip(tr("Close"));
  // The buttons show an icon glyph as their text: screen readers get the tooltip instead.
  closeButton_->setAccessibleName(closeButton_->toolTip());
  connect(closeButton_, &QToolButton::clicked, this, &ExpandableFab::toggle);

  for (const ActionButton& action : actions) {
    auto* button = roundButton(action.icon, kActionSize, 30, color, Qt::white, this);
    button->setToolTip(action.tooltip);
    button->setAccessibleName(action.tooltip);
    button->setObjectName("fabActionButton");
    connect(button, &QToolButton::clicked, this, [run = action.action] {
      // An ActionButton may come with an empty function, and calling an empty std::function
      // throws.
      if (run) run();
    });
    // layoutAt() casts graphicsEffect() without a null check, so each action button and the open
    // button must have its effect before the first layoutAt(). The button owns the effect.
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    buttons_.push_back(button);
  }

  openButton_ = roundButton(icon, kFabSize, 44, color, Qt::white, this);
  openButton_->setObjectName("fabOpenButton");
  openButton_->setToolTip(tr("NFC"));
  openButton_->setAccessibleName(openButton_->toolTip());
  openButton_->setGraphicsEffect(new QGraphicsOpacityEffect(openButton_));
  connect(openButton_, &QToolButton::clicked, this, &ExpandableFab::toggle);

  animation_ = new QVariantAnimation(this);
  animation_->setDuration(250);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { layoutAt(value.toDouble()); });
  // Has to follow the creation of all buttons, because layoutAt() uses every one of them.
  layoutAt(0);
  // A child gets no event when its parent is resized, so the parent is watched to keep the corner
  // position.
  if (parent != nullptr) parent->installEventFilter(this);
  place();
}

void ExpandableFab::toggle() {
  open_ = !open_;
  animation_->stop();
  // Starting from progress_ lets a toggle in mid-flight turn round without a jump: closing at 0.4
  // runs from 0.4 to 0.
  animation_->setStartValue(progress_);
  animation_->setEndValue(open_ ? 1.0 : 0.0);
  animation_->setEasingCurve(open_ ? QEasingCurve::OutCubic : QEasingCurve::OutQuad);
  animation_->start();
  if (open_ && !buttons_.empty()) buttons_.front()->setFocus();
}

void ExpandableFab::layoutAt(double progress) {
  progress_ = progress;
  // The centre of the open button, which the action buttons fan out from and the cross is centred
  // on.
  const QPoint corner(width() - kMargin - kFabSize / 2, height() - kMargin - kFabSize / 2);
  const int count = static_cast<int>(buttons_.size());
  for (int i = 0; i < count; ++i) {
    QToolButton* button = buttons_[static_cast<std::size_t>(i)];
    const FabOffset offset = fabActionOffset(i, count, distance_ + 4 + kFabSize / 2.0, progress);
    button->move(corner.x() + static_cast<int>(offset.dx) - kActionSize / 2,
                 corner.y() + static_cast<int>(offset.dy) - kActionSize / 2);
    static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())->setOpacity(progress);
    button->setVisible(progress > 0.01);
  }
  closeButton_->move(corner.x() - kActionSize / 2, corner.y() - kActionSize / 2);
  closeButton_->setVisible(progress > 0.01);
  // While open, the open button fades out, shrinks to 0.7 and does not react.
  const int size = static_cast<int>(kFabSize * (1.0 - 0.3 * progress));
  openButton_->setFixedSize(size, size);
  openButton_->move(corner.x() - size / 2, corner.y() - size / 2);
  static_cast<QGraphicsOpacityEffect*>(openButton_->graphicsEffect())->setOpacity(1.0 - progress);
  openButton_->setVisible(progress < 0.99);
  openButton_->setEnabled(!open_);
  // Both buttons share the corner, so stacking decides which one is on top: the cross while open,
  // the open button while closing.
  openButton_->raise();
  if (open_) closeButton_->raise();
  // Only the buttons take clicks; the rest of the square lets them through to the page.
  QRegion region;
  for (QWidget* child : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    // isVisibleTo() ignores whether the widget itself is shown yet; isVisible() would be false for
    // all the buttons during construction.
    if (child->isVisibleTo(this)) region += child->geometry();
  }
  setMask(region.isEmpty() ? QRegion(openButton_->geometry()) : region);
}

int ExpandableFab::restingHeight() { return kFabSize + 2 * kMargin; }

void ExpandableFab::place() {
  if (parentWidget() == nullptr) return;
  // The widget's bottom-right corner meets the parent's; in a parent smaller than the square the
  // position goes negative and the overhang is clipped.
  move(parentWidget()->width() - width(), parentWidget()->height() - height());
  raise();
}

bool ExpandableFab::eventFilter(QObject* watched, QEvent* event) {
  // The parent already has its new size when this event arrives. The event is only observed and
  // goes on to the parent.
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

}  // namespace ixa::ui
