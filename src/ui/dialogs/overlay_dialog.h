#pragma once
// A dialog drawn over the window on a dimmed backdrop. It keeps the page underneath from being
// used while it is shown, yet never blocks the event loop: callers get the answer through
// finished(). A tap on the backdrop (or a back request) either does nothing or dismisses the
// dialog, as the dialog was made. Whatever lies below the topmost open dialog is disabled, so
// neither Tab nor a page's keyboard shortcut reaches it.
#include <QColor>
#include <QFrame>
#include <QVBoxLayout>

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

  // The dialog's own content area.
  QFrame* card() const { return card_; }
  QVBoxLayout* content() const { return content_; }

  // Shows the dialog on top and gives it the focus.
  void open();
  // Closes the dialog with `result`; emits finished once, then deletes the dialog later.
  void finish(int result);
  Barrier barrier() const { return barrier_; }

  void backRequested() override;

 Q_SIGNALS:
  void finished(int result);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Disables the host's children below the topmost open dialog (other than `leaving`) and gives
  // back what an earlier call disabled above it.
  static void blockWhatLiesBelow(QWidget* host, const OverlayDialog* leaving = nullptr);

  Barrier barrier_;
  QFrame* card_;
  QVBoxLayout* content_;
  bool done_ = false;
};

}  // namespace ixa::ui
