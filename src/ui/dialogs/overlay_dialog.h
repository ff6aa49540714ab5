#pragma once
// A dialog drawn over the window on a dimmed backdrop. It keeps the page underneath from being
// used while it is shown, yet never blocks the event loop: callers get the answer through
// finished(). The card sizes itself to its content within the window: texts wrap to its width,
// and content taller than the window scrolls. A tap on the backdrop either does nothing or
// dismisses the dialog, as the dialog was made; Escape also answers a dialog given an escape
// result. Whatever lies below the topmost open dialog is disabled, so
// neither Tab nor a page's keyboard shortcut reaches it. When it closes, the keyboard focus goes
// back to where it was before it opened (or to the page now shown, when that is gone), so the
// page's shortcuts work again at once.
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

#include "ui/widgets/overlay.h"

namespace ixa::ui {

class OverlayDialog : public Overlay {
  Q_OBJECT
 public:
  enum class Barrier { Ignore, Dismiss };
  // The answer given by a dismissal through the backdrop.
  static constexpr int kDismissed = -1;

  OverlayDialog(QWidget* context, Barrier barrier, const QColor& background = Qt::white);
  ~OverlayDialog() override;

  // The dialog's own content area (the card holds a scroll area around content()).
  QFrame* card() const { return card_; }
  QVBoxLayout* content() const { return content_; }

  // Shows the dialog on top and gives it the focus.
  void open();
  // Closes the dialog with `result`; emits finished once, then deletes the dialog later.
  void finish(int result);
  Barrier barrier() const { return barrier_; }
  // What Escape answers in a dialog whose backdrop does nothing (its close or cancel button);
  // without one Escape does nothing there either.
  void setEscapeResult(int result) { escapeResult_ = result; }

  void backRequested() override;

 Q_SIGNALS:
  void finished(int result);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Enter presses the focused button, as in any desktop dialog.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives the card its width within the window and the height of its content, centred; content
  // taller than the window scrolls.
  void placeCard();

  // Disables the host's children below the topmost open dialog (other than `leaving`) and gives
  // back what an earlier call disabled above it.
  static void blockWhatLiesBelow(QWidget* host, const OverlayDialog* leaving = nullptr);
  // Gives the focus back after the dialog closed, unless another dialog took it meanwhile.
  void returnFocus();

  Barrier barrier_;
  QFrame* card_;
  QScrollArea* scroller_;
  QWidget* body_;
  QVBoxLayout* content_;
  QPointer<QWidget> focusBefore_;
  bool done_ = false;
  std::optional<int> escapeResult_;
};

}  // namespace ixa::ui
