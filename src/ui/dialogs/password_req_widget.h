#pragma once
// The password pad: "PASSWORD REQUEST", a message and three digit boxes. Digits are typed or
// pasted; as soon as the last box is filled the pad closes by itself and hands the number back.
// Leaving it (back request, tap outside) hands back nothing. What is typed never reaches a log.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/dialogs/overlay_dialog.h"

namespace ixa::ui {

// The digit boxes: the filled ones with a green border, the one being typed blue, the rest grey.
class PinField final : public QWidget {
  Q_OBJECT
 public:
  PinField(int digits, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  // Adds what it can of `typed` (digits only) to the boxes.
  void insert(const QString& typed);

 Q_SIGNALS:
  void completed(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  QSize sizeHint() const override;

 private:
  int digits_;
  QString text_;
};

class PasswordReqWidget final : public OverlayDialog {
  Q_OBJECT
 public:
  using Answer = std::function<void(std::optional<std::int64_t> password)>;

  // Opens the pad over the window of `context`; `answer` is called once.
  static PasswordReqWidget* open(QWidget* context, const QString& message, int digits,
                                 Answer answer);

  PinField* field() const { return field_; }

 private:
  PasswordReqWidget(QWidget* context, const QString& message, int digits, Answer answer);
  PinField* field_;
  std::optional<std::int64_t> result_;
};

}  // namespace ixa::ui
