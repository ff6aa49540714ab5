#pragma once
// The READ, WRITE and PSW buttons and the NFC button's actions of the device manager screen all
// come here. The flows that talk to the device plug in through AppContext::makeDeviceFlows;
// until then each action only writes its log line.
#include "device_manager_view/bottom_bar.h"

namespace ixa::ui {

class DeviceManagerScreen;

enum class NfcAction { Read, Write };

class DeviceFlows {
 public:
  virtual ~DeviceFlows() = default;
  // READ, WRITE or PSW of the bottom bar (the other buttons are the screen's own).
  virtual void run(BottomBarAction action) = 0;
  virtual void runNfc(NfcAction action) = 0;
};

// Writes the action's log line and does nothing else.
class LogOnlyDeviceFlows final : public DeviceFlows {
 public:
  explicit LogOnlyDeviceFlows(DeviceManagerScreen& screen) : screen_(screen) {}
  void run(BottomBarAction action) override;
  void runNfc(NfcAction action) override;

 private:
  DeviceManagerScreen& screen_;
};

}  // namespace ixa::ui
