#pragma once
// A small card over the middle of a page while long work runs: a turning arc and the work's
// name ("READING DEVICE"). It never takes the mouse or the focus, so the page stays usable and
// the user sees that the program is working, not frozen.
#include <QString>
#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace ixa::ui {

class BusyIndicator final : public QWidget {
  Q_OBJECT
 public:
  // Hidden until start(); follows the size of `page`.
  explicit BusyIndicator(QWidget* page);

  // Shows the card with `text` (or changes its text while shown).
  void start(const QString& text);
  void stop();
  bool running() const { return isVisible(); }
  QString text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  QLabel* label_;
  QVariantAnimation* turn_;
  int angle_ = 0;
};

}  // namespace ixa::ui
