#pragma once
// GeneralValueWidget: one value card of the extra-values screen: the command name on a
// light-blue box, the value to send, the entry (or the card's message), and the buttons that
// ask the screen to send. The card's rules live in GeneralValueCard.
#include <QFrame>

#include "collaudo/general_value_card.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ixa::ui {

class GeneralValueWidget final : public QFrame {
  Q_OBJECT
 public:
  // `card` must outlive the widget.
  GeneralValueWidget(GeneralValueCard& card, QWidget* parent = nullptr);

  GeneralValueCard& card() const { return card_; }
  // Redraws value and message from the card.
  void refresh();

 Q_SIGNALS:
  // "Send to device" or "Get From device".
  void sendRequested();

 private:
  // Takes the typed entry; false, with the reason shown, when the card refuses it.
  bool submit();

  GeneralValueCard& card_;
  QLabel* value_;
  QLabel* message_ = nullptr;
  QLineEdit* entry_ = nullptr;
  QLabel* refusal_ = nullptr;
};

}  // namespace ixa::ui
