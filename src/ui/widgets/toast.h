#pragma once
// Toasts and snack bars: short messages over the window that hide by themselves. They never take
// the focus or the mouse, so the user goes on working while they show.
#include <QColor>
#include <QString>
#include <chrono>

#include "navigation/app_icon.h"

class QWidget;
class QLabel;

namespace ixa::ui {

struct ToastStyle {
  QColor background = Qt::black;
  QColor foreground = Qt::white;
  AppIcon icon = AppIcon::Usb;
  double textScale = 1.6;  // relative to the system font
  std::chrono::milliseconds duration = std::chrono::milliseconds(2500);
};

// A toast centred on the window of `context`. Answers the toast's widget (name "toast").
QWidget* showToastMessage(QWidget* context, const QString& text, const ToastStyle& style);

// The flows' toast: the given colour, white text, a USB icon in a USB flavour (key containing
// "usb"), otherwise an NFC icon.
QWidget* showToast(QWidget* context, const QString& text, const QColor& color);

// A snack bar along the bottom of the window of `context` (name "snackBar").
QWidget* showSnackBar(QWidget* context, const QString& text);

}  // namespace ixa::ui
