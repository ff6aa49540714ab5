#pragma once
// The expanding floating button: a round button at the bottom-right corner that opens into its
// action buttons (the i-th of n opens in the direction i * 90 / (n - 1) degrees, 0 left, 90 up,
// at `distance`) over 250 ms, and closes again with the cross that appears under it. It stays
// open after an action.
#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

#include "navigation/app_icon.h"

class QToolButton;
class QVariantAnimation;

namespace ixa::ui {

struct ActionButton {
  AppIcon icon;
  QString tooltip;
  std::function<void()> action;
};

class ExpandableFab final : public QWidget {
  Q_OBJECT
 public:
  ExpandableFab(AppIcon icon, double distance, std::vector<ActionButton> actions,
                const QColor& color, const QColor& primary, QWidget* parent);

  bool isOpen() const { return open_; }
  void toggle();
  // The action buttons, in order (for tests and keyboard users).
  const std::vector<QToolButton*>& actionButtons() const { return buttons_; }
  QToolButton* openButton() const { return openButton_; }
  // Puts the widget at the bottom-right corner of its parent.
  void place();
  // The height of the strip the closed button takes at the bottom of its parent: a page keeps
  // its content out of it, so the button never covers a value.
  static int restingHeight();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutAt(double progress);

  double distance_;
  bool open_ = false;
  double progress_ = 0;
  QToolButton* openButton_;
  QToolButton* closeButton_;
  std::vector<QToolButton*> buttons_;
  QVariantAnimation* animation_;
};

}  // namespace ixa::ui
