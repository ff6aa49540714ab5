#pragma once
// The device manager screen's bottom bar: which buttons it shows for a flavour and a device
// kind, in order, with their labels, icons and keyboard shortcuts.
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "navigation/app_icon.h"
#include "utils/global_var.h"

namespace ixa {

enum class BottomBarAction { Load, Save, Pdf, Password, Reset, Read, Write };

struct BottomBarButton {
  BottomBarAction action;
  std::string label;  // translated
  AppIcon icon;
  std::string shortcut;  // portable key text, e.g. "Ctrl+O"
  std::string name;      // stable name for logs and tests: "LOAD", "SAVE", "PDF", ...

  bool operator==(const BottomBarButton&) const = default;
};

// LOAD, SAVE, PDF (pdfEnabled), PSW (not DSPZEPD), RESET, READ and WRITE (nfcMode clear).
std::vector<BottomBarButton> bottomBarButtons(const CustomDefaults& flavor, OrvDeviceType type);

// "_DeviceManagerScreen.bottomNavigationBar -> clicked on " + the button's name.
std::string bottomBarLogLine(const BottomBarButton& button);

// Does the title bar show the attach mark of the device's programmer?
bool showsAttachMark(OrvDeviceType type);

}  // namespace ixa
