#pragma once
// The device manager's flows chosen by the catalogue device's kind: a USB device ("DSPUSB") is
// always reached over USB, every other kind over NFC; the floating NFC button's actions always go
// over NFC.
#include <memory>

#include "ui/screens/device_manager/device_flows.h"

namespace ixa::ui {

class DeviceFlowsByKind final : public DeviceFlows {
 public:
  DeviceFlowsByKind(DeviceManagerScreen& screen, std::unique_ptr<DeviceFlows> usb,
                    std::unique_ptr<DeviceFlows> nfc);

  void run(BottomBarAction action) override;
  void runNfc(NfcAction action) override;

 private:
  DeviceManagerScreen& screen_;
  std::unique_ptr<DeviceFlows> usb_;
  std::unique_ptr<DeviceFlows> nfc_;
};

// The program's flows of a device manager screen.
std::unique_ptr<DeviceFlows> standardDeviceFlows(DeviceManagerScreen& screen);

}  // namespace ixa::ui
