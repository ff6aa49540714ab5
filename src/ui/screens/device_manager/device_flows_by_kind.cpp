/*
 * Routes the screen's device actions to one of two flows objects that it owns. run() looks at the
 * catalogue device's type on every call, while runNfc() goes to the NFC object whatever the type.
 * standardDeviceFlows() builds the pair and picks the USB side by the same test.
 */
#include "ui/screens/device_manager/device_flows_by_kind.h"

#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/device_manager/nfc_device_flows.h"
#include "ui/screens/device_manager/usb_device_flows_binding.h"

namespace ixa::ui {

DeviceFlowsByKind::DeviceFlowsByKind(DeviceManagerScreen& screen, std::unique_ptr<DeviceFlows> usb,
                                     std::unique_ptr<DeviceFlows> nfc)
    : screen_(screen), usb_(std::move(usb)), nfc_(std::move(nfc)) {}

void DeviceFlowsByKind::run(BottomBarAction action) {
  if (screen_.catalogueDevice().type == OrvDeviceType::DSPUSB) {
    usb_->run(action);
  } else {
    nfc_->run(action);
  }
}

void DeviceFlowsByKind::runNfc(NfcAction action) { nfc_->runNfc(action); }

std::unique_ptr<DeviceFlows> standardDeviceFlows(DeviceManagerScreen& screen) {
  // Only a USB device's screen talks to a programmer.
  std::unique_ptr<DeviceFlows> usb = screen.catalogueDevice().type == OrvDeviceType::DSPUSB
                                         ? makeUsbDeviceFlows(screen)
                                         : std::make_unique<LogOnlyDeviceFlows>(screen);
  // For a type other than DSPUSB the log-only object merely fills the USB slot, since run() then
  // goes to the NFC flows.
  return std::make_unique<DeviceFlowsByKind>(screen, std::move(usb),
                                             std::make_unique<NfcDeviceFlows>(screen));
}

}  // namespace ixa::ui
