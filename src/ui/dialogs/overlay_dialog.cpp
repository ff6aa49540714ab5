#include "ui/dialogs/overlay_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariant>
#include <algorithm>

#include "ui/theme/theme.h"

namespace ixa::ui {

namespace {
// The card's width: its preferred width, narrower when the window is.
constexpr int kCardMinWidth = 280;
constexpr int kCardMaxWidth = 560;
constexpr int kWindowMargin = 24;
}  // namespace

OverlayDialog::OverlayDialog(QWidget* context, Barrier barrier, const QColor& background)
    : Overlay(context), barrier_(barrier) {
  card_ = new QFrame(this);
  card_->setObjectName("dialogCard");
  card_->setStyleSheet(QStringLiteral("QFrame#dialogCard { background: %1; border-radius: 12px; }")
                           .arg(cssColor(background)));
  auto* cardLayout = new QVBoxLayout(card_);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  scroller_ = new QScrollArea(card_);
  scroller_->setObjectName("dialogScroller");
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(true);
  scroller_->setFocusPolicy(Qt::NoFocus);
  scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroller_->viewport()->setAutoFillBackground(false);
  body_ = new QWidget;
  body_->setObjectName("dialogBody");
  content_ = new QVBoxLayout(body_);
  content_->setContentsMargins(24, 20, 24, 16);
  content_->setSpacing(12);
  scroller_->setWidget(body_);
  body_->setAutoFillBackground(false);  // the card's colour shows through (setWidget turns it on)
  cardLayout->addWidget(scroller_);
  body_->installEventFilter(this);
  hide();
}

void OverlayDialog::placeCard() {
  const QRect area = rect().adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
  const int width =
      std::max(std::min(kCardMaxWidth, area.width()), std::min(kCardMinWidth, rect().width()));
  // The content's height at that width (wrapped texts grow taller as the card narrows).
  QLayout* layout = body_->layout();
  int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                           : layout->totalSizeHint().height();
  height = std::max(height, layout->totalMinimumSize().height());
  const int maxHeight = std::max(area.height(), std::min(120, rect().height()));
  height = std::min(height, maxHeight);
  card_->setGeometry(QRect(rect().center().x() - width / 2 + 1,
                           rect().center().y() - height / 2 + 1, width, height));
}

void OverlayDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (enter && modifiers == Qt::NoModifier) {
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    if (button != nullptr && card_->isAncestorOf(button) && button->isEnabled()) {
      button->click();
      event->accept();
      return;
    }
  }
  Overlay::keyPressEvent(event);
}

void OverlayDialog::resizeEvent(QResizeEvent* event) {
  Overlay::resizeEvent(event);
  placeCard();
}

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event) {
  // The content changed (a text, a widget added): the card follows.
  if (watched == body_ && event->type() == QEvent::LayoutRequest) placeCard();
  return Overlay::eventFilter(watched, event);
}

namespace {
// Marks a widget that a dialog disabled, so only those are enabled again.
constexpr char kBlockedByDialog[] = "ixaBlockedByDialog";
}  // namespace

OverlayDialog::~OverlayDialog() {
  // A dialog removed while open (its screen left) must not leave the page disabled.
  if (parentWidget() != nullptr) blockWhatLiesBelow(parentWidget(), this);
}

void OverlayDialog::blockWhatLiesBelow(QWidget* host, const OverlayDialog* leaving) {
  // Children are kept in stacking order (raise() moves a widget to the end).
  const QList<QWidget*> layers = host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  qsizetype top = -1;
  for (qsizetype i = 0; i < layers.size(); ++i) {
    const auto* dialog = qobject_cast<const OverlayDialog*>(layers[i]);
    if (dialog != nullptr && dialog != leaving && !dialog->isHidden()) top = i;
  }
  for (qsizetype i = 0; i < layers.size(); ++i) {
    QWidget* layer = layers[i];
    if (layer == leaving) continue;
    if (i < top) {
      if (layer->isEnabled()) {
        layer->setProperty(kBlockedByDialog, true);
        layer->setEnabled(false);
      }
    } else if (layer->property(kBlockedByDialog).toBool()) {
      layer->setProperty(kBlockedByDialog, QVariant());
      layer->setEnabled(true);
    }
  }
}

void OverlayDialog::showEvent(QShowEvent* event) {
  Overlay::showEvent(event);
  blockWhatLiesBelow(parentWidget());
}

void OverlayDialog::hideEvent(QHideEvent* event) {
  Overlay::hideEvent(event);
  blockWhatLiesBelow(parentWidget());
  returnFocus();
}

namespace {
// Whether `widget` can hold the keyboard focus now: shown, enabled and not inside a closed layer.
bool canHoldFocus(const QWidget* widget) {
  return widget != nullptr && widget->isVisible() && widget->isEnabled() &&
         widget->focusPolicy() != Qt::NoFocus;
}
}  // namespace

void OverlayDialog::returnFocus() {
  QWidget* const host = parentWidget();
  if (host == nullptr) return;
  // Another dialog (or anything else that can take keys) already has it: leave it there.
  QWidget* const current = QApplication::focusWidget();
  if (current != nullptr && current != this && !isAncestorOf(current) &&
      current->window() == window() && canHoldFocus(current)) {
    return;
  }
  if (canHoldFocus(focusBefore_.data())) {
    focusBefore_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // What had it is gone (a page replaced while the dialog was open): the topmost layer that is
  // not an overlay and takes keys gets it, which passes it on to its own focus proxy (the
  // navigator to the page shown). Toasts and other notes take none.
  const QList<QWidget*> layers = host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    QWidget* const layer = *it;
    if (qobject_cast<Overlay*>(layer) != nullptr || !layer->isVisible() || !layer->isEnabled())
      continue;
    if (layer->focusProxy() == nullptr && layer->focusPolicy() == Qt::NoFocus) continue;
    layer->setFocus(Qt::OtherFocusReason);
    return;
  }
}

void OverlayDialog::open() {
  // Where the focus goes back when the dialog closes; taken before the page below is disabled.
  if (QWidget* const focused = QApplication::focusWidget();
      focused != nullptr && focused != this && !isAncestorOf(focused)) {
    focusBefore_ = focused;
  }
  // The dialog takes the focus first: screen readers name it by its first text (its title).
  if (accessibleName().isEmpty()) {
    for (const QLabel* label : card_->findChildren<QLabel*>()) {
      if (!label->text().trimmed().isEmpty() && label->property("appIcon").isNull()) {
        setAccessibleName(label->text());
        break;
      }
    }
  }
  setGeometry(parentWidget()->rect());
  placeCard();
  show();
  raise();
  blockWhatLiesBelow(parentWidget());
  setFocus(Qt::OtherFocusReason);
}

void OverlayDialog::finish(int result) {
  if (done_) return;
  done_ = true;
  hide();
  Q_EMIT finished(result);
  deleteLater();
}

void OverlayDialog::backRequested() {
  if (barrier_ == Barrier::Dismiss) {
    finish(kDismissed);
  } else if (escapeResult_) {
    finish(*escapeResult_);
  }
}

void OverlayDialog::mousePressEvent(QMouseEvent* event) {
  // Only presses on the backdrop reach here: the card and its children take their own.
  if (barrier_ == Barrier::Dismiss && !card_->geometry().contains(event->position().toPoint()))
    finish(kDismissed);
  event->accept();
}

void OverlayDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

}  // namespace ixa::ui
