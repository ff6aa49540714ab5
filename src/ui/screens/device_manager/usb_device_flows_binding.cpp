/*
 * Connects the USB flows to one device manager screen. The constructor fills the callbacks through
 * which a flow asks for passwords, shows toasts and progress, loads an image and reports its end.
 * run gathers the target, refuses a second operation, registers the programmer and starts the
 * flow; a password change does so after a question. onStarted then disables the device body and
 * onFinished enables it again. A flow can end before its start call returns, so onStarted checks
 * that it is still running.
 */
#include "ui/screens/device_manager/usb_device_flows_binding.h"

#include <algorithm>

#include "i18n/strings.h"
#include "platform/qt_poster.h"
#include "platform/usb/usb_command_runner.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/password_req_widget.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/theme/theme.h"
#include "ui/widgets/busy_indicator.h"
#include "ui/widgets/toast.h"
#include "usb/usb_utils.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {
constexpr const char* kTag = "device_manager";
constexpr int kPasswordDigits = 3;

// Text for the log only. The switch has no default, so a compiler that checks enum switches can
// point out a new outcome missing here; the last return covers such a value at run time.
const char* outcomeText(UsbFlowOutcome outcome) {
  switch (outcome) {
    case UsbFlowOutcome::Finished:
      return "finished";
    case UsbFlowOutcome::NotConnected:
      return "not connected";
    case UsbFlowOutcome::WrongPassword:
      return "wrong password";
    case UsbFlowOutcome::ReadFailed:
      return "read failed";
    case UsbFlowOutcome::WriteFailed:
      return "write failed";
    case UsbFlowOutcome::Cancelled:
      return "cancelled";
    case UsbFlowOutcome::PasswordMismatch:
      return "new passwords differ";
  }
  return "?";
}
}  // namespace

UsbDeviceFlowsBinding::UsbDeviceFlowsBinding(DeviceManagerScreen& screen, UsbCommandFn command)
    : QObject(&screen), screen_(screen), busy_(new BusyIndicator(&screen)) {
  // A child of the screen so that it can be found; the screen's DeviceFlows pointer owns it and
  // deletes it first.
  setObjectName("usbDeviceFlows");
  if (!command) command = usbCommandFn(UsbCommandRunner::instance(), qtPoster(this));
  // The callbacks capture this object directly because they are handed to flows_, which is a
  // member and goes with it.
  UsbFlowCallbacks callbacks;
  callbacks.askPassword = [this](PasswordPrompt, const std::string& message,
                                 UsbFlowCallbacks::PasswordAnswer answer) {
    // The pad hands the number straight to the flow; it is never logged or kept here.
    pad_ = PasswordReqWidget::open(&screen_, QString::fromStdString(message), kPasswordDigits,
                                   std::move(answer));
  };
  callbacks.toast = [this](const UsbFlowToast& toast) {
    showToast(&screen_, QString::fromStdString(toast.text),
              toast.success ? colors::kToastGreen : colors::kToastRed);
  };
  callbacks.busy = [this](const std::optional<std::string>& name) { showBusy(name); };
  callbacks.loadDeviceUSB = [this](LoadDeviceUSB event) {
    // The image was read from the device, or the device acknowledged it: it holds it now.
    screen_.deviceHolds(event.buffer, stepName_);
    // Must stay after deviceHolds, which reads event.buffer; the move may leave that buffer empty.
    screen_.deviceManagerBloc().add(std::move(event));
  };
  callbacks.finished = [this](const UsbFlowResult& result) { onFinished(result); };
  flows_ = std::make_unique<UsbDeviceFlows>(std::move(command), std::move(callbacks));
}

UsbDeviceFlowsBinding::~UsbDeviceFlowsBinding() {
  // The pad lives over the window: a screen closed while it asks takes it away unanswered.
  if (pad_ != nullptr) {
    // deleteLater leaves the deletion to the event loop, so hide takes the pad off the screen at
    // once.
    pad_->hide();
    pad_->deleteLater();
  }
}

// A flow needs the shown model, the versions and the channel plans together. While one of them is
// missing there is no target and a press does nothing.
std::optional<UsbFlowTarget> UsbDeviceFlowsBinding::target() const {
  if (!screen_.shownModel() || !screen_.cfgVersions() || !screen_.channelPlans()) {
    return std::nullopt;
  }
  return UsbFlowTarget{screen_.catalogueDevice().deviceId, screen_.shownModel(),
                       screen_.cfgVersions(), screen_.channelPlans()};
}

void UsbDeviceFlowsBinding::run(BottomBarAction action) {
  const auto flowTarget = target();
  if (!flowTarget) return;
  if (flows_->running()) {
    logWarning("a USB operation is running: the request is ignored", kTag);
    return;
  }
  registerProgrammer();
  bool started = false;
  switch (action) {
    case BottomBarAction::Read:
      // Set before the flow starts, because the loadDeviceUSB callback reads it to name the step.
      stepName_ = t().read();
      started = flows_->_FAB_read_usb(*flowTarget);
      break;
    case BottomBarAction::Write:
      stepName_ = t().write();
      started = flows_->_FAB_write_usb(*flowTarget);
      break;
    case BottomBarAction::Password:
      // Nothing has started yet at this point: the flow begins only after the user's yes, and that
      // handler calls onStarted itself.
      changePassword();
      return;
    default:
      return;
  }
  if (started) onStarted();
}

void UsbDeviceFlowsBinding::registerProgrammer() const {
  // The catalogue browser lists the programmers it shows; a screen opened straight from the
  // command line (--device) adds its own, or the commands would not find it.
  const OrvDevice& device = screen_.catalogueDevice();
  auto& entries = orvDeviceUsbList();
  // Looked up by product id, so repeated operations on the same device do not add a second entry.
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const OrvDeviceUsb& e) { return e.pid == device.deviceId; });
  if (entry == entries.end()) {
    entries.push_back(OrvDeviceUsb{device.name, kOrvUsbVendorId, device.deviceId, false});
    // push_back may move the list's storage and invalidate `entry`, so the iterator is taken again
    // from the new last element.
    entry = std::prev(entries.end());
  }
  // Refreshed on each call, also for an entry already listed, so that a programmer plugged in or
  // removed since the last operation is noticed.
  entry->attached = orvUsbCheckIfAttached(*entry);
}

void UsbDeviceFlowsBinding::changePassword() {
  const Translations& text = t();
  _showYesNoAlert(&screen_, QString::fromStdString(text.changepsw()),
                  QString::fromStdString(text.areyousure()), QString::fromStdString(text.yes()),
                  QString::fromStdString(text.no()), AppIcon::Lock,
                  [self = QPointer<UsbDeviceFlowsBinding>(this)](bool yes) {
                    if (!yes || self == nullptr) return;
                    // Taken when the user answers, not when the question opens, because the shown
                    // model may have changed in between.
                    const auto flowTarget = self->target();
                    self->registerProgrammer();
                    self->stepName_ = t().passcode();
                    if (flowTarget && self->flows_->_FAB_change_psw_usb(*flowTarget)) {
                      self->onStarted();
                    }
                  });
}

void UsbDeviceFlowsBinding::runNfc(NfcAction action) {
  logInfo(std::string("_DeviceManagerScreen.floatingActionButton -> clicked on ") +
              (action == NfcAction::Read ? "NFC READ" : "NFC WRITE") + " (USB device: ignored)",
          kTag);
}

void UsbDeviceFlowsBinding::onStarted() {
  // A flow that ended at once (not connected) has already called onFinished.
  if (!flows_->running()) return;
  // The widget is remembered so that onFinished enables the same one that was disabled, even if
  // the screen shows another body by then. The QPointer turns null if the widget is deleted
  // meanwhile.
  lockedBody_ = screen_.body();
  if (lockedBody_) lockedBody_->setEnabled(false);
}

// Also runs for a flow that ended before the body was locked; lockedBody_ is then null and only
// the indicator is stopped. The signal goes out last, when the screen can be used again.
void UsbDeviceFlowsBinding::onFinished(const UsbFlowResult& result) {
  showBusy(std::nullopt);
  if (lockedBody_) lockedBody_->setEnabled(true);
  lockedBody_.clear();
  logInfo(std::string("USB operation ended: ") + outcomeText(result.outcome) +
              (result.detail.empty() ? std::string() : " (" + result.detail + ")"),
          kTag);
  Q_EMIT flowFinished(result.outcome);
}

// An empty name stops the indicator. busy_ is a child of the screen and may already have been
// deleted, hence the null check.
void UsbDeviceFlowsBinding::showBusy(const std::optional<std::string>& name) {
  if (busy_ == nullptr) return;
  if (name) {
    busy_->start(QString::fromStdString(*name));
  } else {
    busy_->stop();
  }
}

std::unique_ptr<DeviceFlows> makeUsbDeviceFlows(DeviceManagerScreen& screen) {
  return std::make_unique<UsbDeviceFlowsBinding>(screen);
}

}  // namespace ixa::ui
