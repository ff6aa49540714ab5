#pragma once
// The waiting dialog of the NFC operations: title, message, an optional busy indicator and,
// unless the picture is "none", the picture with a cancel button under it. Cancelling only asks
// the session to stop (through `cancel`); the screen closes the dialog when the session answers.
#include <QColor>
#include <QString>
#include <functional>

#include "ui/dialogs/overlay_dialog.h"

class QPushButton;

namespace ixa::ui {

struct WaitAlertOptions {
  QString title;
  QString message;
  bool spinner = true;
  QColor background = Qt::white;
  QColor foreground = Qt::black;
  QString picture = QStringLiteral("none");  // asset path, or "none"
};

class WaitAlert final : public OverlayDialog {
  Q_OBJECT
 public:
  static WaitAlert* open(QWidget* context, const WaitAlertOptions& options,
                         std::function<void()> cancel);

  // Escape cancels the operation, as the dialog's cancel button does.
  void backRequested() override;

 private:
  WaitAlert(QWidget* context, const WaitAlertOptions& options, std::function<void()> cancel);
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace ixa::ui
