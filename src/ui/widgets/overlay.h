#pragma once
// Views laid over the whole window (dialogs, the drawer, toasts): they live as children of the
// window's content and follow its size.
#include <QWidget>

namespace ixa::ui {

// The widget over which overlays of `context` are placed: the central widget of its main window,
// or its top-level widget.
QWidget* overlayHost(QWidget* context);

// A full-window overlay that takes part in the back request (Escape, Alt+Left): the topmost
// visible one answers it instead of the page underneath.
class Overlay : public QWidget {
  Q_OBJECT
 public:
  explicit Overlay(QWidget* context);
  // What a back request does while this overlay is on top.
  virtual void backRequested() = 0;

  // The topmost visible overlay over `host`, or nullptr.
  static Overlay* topmost(QWidget* host);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ixa::ui
