#pragma once
// READ, WRITE and PSW of the devices reached over NFC, the floating NFC button's actions, and the
// screen's answer to every state of its NFC machine: the wait dialogs with the approach and
// hand-over pictures, the password gate on every frame read, the held-back write once the
// password is accepted, the error alerts, the wrong-device question and the timing lines of a
// write.
//
// One operation at a time: READ and WRITE start one only while the machine is idle, and every
// final state is answered with NfcEvent_GoToIdle.
#include <QPointer>
#include <functional>
#include <memory>

#include "nfc/nfc_state.h"
#include "ui/dialogs/wait_alert.h"
#include "ui/screens/device_manager/device_flows.h"
#include "utils/cfg_versions.h"

namespace ixa::ui {

class NfcDeviceFlows final : public DeviceFlows {
 public:
  explicit NfcDeviceFlows(DeviceManagerScreen& screen);
  ~NfcDeviceFlows() override;

  void run(BottomBarAction action) override;
  void runNfc(NfcAction action) override;

 private:
  void read();
  void write();
  void changePassword();
  void onState(const NfcState& state);
  void react(const NfcState& state);
  void askNewPassword();
  // Asks the password of the device whose frame `state` carries, when it has one; `then` gets
  // whether the read frame may be used.
  void checkPassword(const NfcState& state, std::function<void(bool)> then);
  void openWait(const WaitAlertOptions& options);
  void closeWait();
  void goToIdle();
  void showError(const std::string& text);
  void askWrongDevice(const std::string& required, const std::string& found, std::int64_t foundId,
                      bool relay);
  bool warnNoNfc() const;
  const cfg_version* version() const;
  // Callbacks of dialogs that may answer after the screen is gone hold this weakly.
  std::function<void()> guarded(std::function<void()> work) const;

  DeviceManagerScreen& screen_;
  int listener_ = 0;
  QPointer<WaitAlert> wait_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ixa::ui
