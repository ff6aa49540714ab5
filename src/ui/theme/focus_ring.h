#pragma once
// The keyboard focus ring: whatever control of a window takes the focus from the keyboard (Tab,
// a shortcut, a dialog opening) gets a clear ring drawn over its edge, so a keyboard user always
// sees where Enter and Space go. A click moves the focus without a ring, as desktop programs do.
// Text fields keep their own caret and frame; a widget that draws its own focus sets the
// property kOwnFocusRing.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ixa::ui {

inline constexpr char kOwnFocusRing[] = "ixaOwnFocusRing";

class FocusRing final : public QObject {
  Q_OBJECT
 public:
  // Follows the focus inside `window` (a top-level widget) for as long as it lives.
  explicit FocusRing(QWidget* window);
  ~FocusRing() override;

  // The widget that shows the ring now, if any.
  QWidget* ringed() const { return target_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show(QWidget* target);
  void clear();
  static bool drawsOwnFocus(const QWidget* widget);

  QPointer<QWidget> window_;
  QPointer<QWidget> target_;
  QPointer<QWidget> ring_;
};

}  // namespace ixa::ui
