#pragma once
// The drawer's entry of the demo: plugs the simulated programmer in or out, as a hand at the USB
// socket would. Only the demo shows it.
#include <QPushButton>
#include <functional>

namespace ixa::ui {

struct DemoProgrammerSwitch {
  std::function<bool()> plugged;
  std::function<bool(bool plugged)> setPlugged;  // false: nothing changed
  // The demo host's switch (platform/usb/demo_launcher.h).
  static DemoProgrammerSwitch demoHost();
};

class DemoProgrammerEntry final : public QPushButton {
  Q_OBJECT
 public:
  DemoProgrammerEntry(DemoProgrammerSwitch programmer, QWidget* parent = nullptr);

 private:
  void toggle();
  void refresh();
  DemoProgrammerSwitch programmer_;
};

}  // namespace ixa::ui
