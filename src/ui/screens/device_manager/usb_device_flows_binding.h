#pragma once
// READ, WRITE and PSW of a USB device on its device manager screen: the USB flows bound to the
// screen's password pad, toasts, busy indicator and logic. The transfers run off the UI thread;
// while a flow runs the device body is disabled (so no edit can be lost under a write) and a
// second READ, WRITE or PSW is ignored, while the rest of the window keeps working.
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "flows/usb_device_flows.h"
#include "ui/screens/device_manager/device_flows.h"
#include "ui/widgets/busy_indicator.h"

namespace ixa::ui {

class UsbDeviceFlowsBinding final : public QObject, public DeviceFlows {
  Q_OBJECT
 public:
  // `command` runs the USB commands; empty: the process-wide runner over libusb.
  explicit UsbDeviceFlowsBinding(DeviceManagerScreen& screen, UsbCommandFn command = {});
  ~UsbDeviceFlowsBinding() override;

  void run(BottomBarAction action) override;
  // The NFC button has no USB meaning: the press is logged only.
  void runNfc(NfcAction action) override;

  bool running() const { return flows_->running(); }
  BusyIndicator* busyIndicator() const { return busy_; }

 Q_SIGNALS:
  // Once at the end of every flow started here.
  void flowFinished(ixa::UsbFlowOutcome outcome);

 private:
  std::optional<UsbFlowTarget> target() const;
  void registerProgrammer() const;
  void changePassword();
  void onStarted();
  void onFinished(const UsbFlowResult& result);
  void showBusy(const std::optional<std::string>& name);

  DeviceManagerScreen& screen_;
  QPointer<BusyIndicator> busy_;
  QPointer<QWidget> lockedBody_;
  QPointer<QWidget> pad_;
  std::unique_ptr<UsbDeviceFlows> flows_;
  std::string stepName_;  // the undo step of the load that ends the running flow
};

// The flows of a USB device's screen (the USB side of DeviceFlowsByKind).
std::unique_ptr<DeviceFlows> makeUsbDeviceFlows(DeviceManagerScreen& screen);

}  // namespace ixa::ui
