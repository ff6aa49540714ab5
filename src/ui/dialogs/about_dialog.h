#pragma once
// Help > About: the versions of the program, Qt, libusb and pcsc-lite, and the licences of the
// libraries the program uses, in an overlay dialog over the window (it scrolls when the window
// is too small for it). Closed by CLOSE, Escape or a tap outside.
#include <QString>

#include "about/about_content.h"

class QAction;
class QObject;
class QWidget;

namespace ixa::ui {

class OverlayDialog;

// Shows `content` over the window of `context`.
OverlayDialog* showAbout(QWidget* context, const AboutContent& content);

// The About command: shows the dialog over `window` with this run's versions, the program named
// by the window's flavour title (`programName`). The action's text follows the language.
QAction* makeAboutAction(QWidget* window, const QString& programName, QObject* parent);

}  // namespace ixa::ui
