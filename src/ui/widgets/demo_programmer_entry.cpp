/*
 * Offers a button that plugs or unplugs the simulated programmer through two callbacks. It keeps
 * no plugged flag of its own: toggle and refresh both ask the callback, so the text and icon
 * follow the real state.
 */
#include "ui/widgets/demo_programmer_entry.h"

#include "platform/usb/demo_launcher.h"
#include "ui/theme/theme.h"
#include "ui/widgets/icon_widgets.h"
#include "utils/debug_console.h"

namespace ixa::ui {

DemoProgrammerSwitch DemoProgrammerSwitch::demoHost() {
  return {[] { return demo::demoProgrammerPlugged(); },
          [](bool plugged) { return demo::setDemoProgrammerPlugged(plugged); }};
}

DemoProgrammerEntry::DemoProgrammerEntry(DemoProgrammerSwitch programmer, QWidget* parent)
    : QPushButton(parent), programmer_(std::move(programmer)) {
  setObjectName("demoProgrammerEntry");
  setIconSize(QSize(24, 24));
  setFont(scaledFont(1.15, true));
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(QStringLiteral(
      "QPushButton { text-align: left; padding: 10px; border: 1px dashed rgba(0,0,0,60);"
      " border-radius: 6px; }"
      "QPushButton:hover, QPushButton:focus { background: rgba(0,0,0,20); }"));
  connect(this, &QPushButton::clicked, this, &DemoProgrammerEntry::toggle);
  refresh();
}

// Reads the current state and asks for the opposite. If the switch refuses, the failure is logged
// and the button keeps its look, since nothing changed.
void DemoProgrammerEntry::toggle() {
  const bool plug = !programmer_.plugged();
  if (!programmer_.setPlugged(plug)) {
    logError("demo: the programmer could not be switched", "demo");
    return;
  }
  logInfo(plug ? "demo: programmer plugged in" : "demo: programmer unplugged", "demo");
  refresh();
}

// Runs at construction and after a successful toggle.
void DemoProgrammerEntry::refresh() {
  const bool plugged = programmer_.plugged();
  setText(plugged ? tr("Unplug demo programmer") : tr("Plug in demo programmer"));
  setToolTip(plugged ? tr("The simulated programmer is plugged in: click to pull it out")
                     : tr("The simulated programmer is unplugged: click to plug it in"));
  setIcon(iconOf(plugged ? AppIcon::Usb : AppIcon::CancelCircle, 24,
                 plugged ? QColor(0x2E, 0x7D, 0x32) : QColor(0x9E, 0x9E, 0x9E)));
  // Exposes the state as a property, readable without relying on the translated text.
  setProperty("plugged", plugged);
}

}  // namespace ixa::ui
