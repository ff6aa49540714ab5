/*
 * Turns a bottom-bar or NFC action into one log line under the "device_manager" tag and talks to
 * no device.
 */
#include "ui/screens/device_manager/device_flows.h"

#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
const char* actionName(BottomBarAction action) {
  switch (action) {
    case BottomBarAction::Read:
      return "READ";
    case BottomBarAction::Write:
      return "WRITE";
    case BottomBarAction::Password:
      return "PSW";
    // Load, Save, Pdf and Reset would end here, but the screen handles those itself and passes
    // only the three above to run().
    default:
      return "OTHER";
  }
}
}  // namespace

void LogOnlyDeviceFlows::run(BottomBarAction action) {
  (void)screen_;
  logInfo(
      std::string("_DeviceManagerScreen.bottomNavigationBar -> clicked on ") + actionName(action),
      "device_manager");
}

void LogOnlyDeviceFlows::runNfc(NfcAction action) {
  logInfo(std::string("_DeviceManagerScreen.floatingActionButton -> clicked on ") +
              (action == NfcAction::Read ? "NFC READ" : "NFC WRITE"),
          "device_manager");
}

}  // namespace ixa::ui
