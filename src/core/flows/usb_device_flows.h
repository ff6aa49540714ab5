#pragma once
// READ, WRITE and password change of a USB device: the flows between the device manager's
// buttons and the programmer, with the password checks that guard them. No widgets here: the
// screen binds the callbacks to its password pad, toasts and busy indicator, and dsptool binds
// them to its options, so both run the same logic.
//
// Guarantees:
// - every flow first checks that the programmer is attached; when it is not, the red
//   "NOT CONNECTED" toast is shown and nothing is sent;
// - while a flow runs (transfers and password pad included) a second start is ignored and
//   answers false; the busy callback names the transfer in progress ("READING DEVICE",
//   "WRITING DEVICE") and is cleared when it ends;
// - a device whose user password is not 0 is used only after the pad answered its user or its
//   global password; a wrong answer gives the red "Wrong Password!", a pad left without an
//   answer is a cancel that says nothing; either way nothing is written or loaded;
// - a new password is typed twice; two different numbers give the red mismatch text and
//   nothing is written;
// - a read shorter than the layout's image (end + 1 bytes), or one that failed, is never
//   decoded: red "UNKNOWN ERROR", the shown model stays as it was;
// - an image with a value outside the model's description (checkImageFields) is not written:
//   the red toast names the fields, and the outcome is WriteFailed;
// - the green "OP FINISHED" and the LoadDeviceUSB of the written image come only after the
//   programmer's final acknowledgement of the write; otherwise the red "SOMETHING GONE WRONG"
//   and no LoadDeviceUSB, so the screen keeps the user's edits;
// - after that acknowledgement the device is read back and compared with the image sent
//   (write_verification.h): only a match logs "VERIFIED" and ends as above; a read-back that
//   differs or fails ends in VerifyFailed with the red text naming the differing fields, and no
//   LoadDeviceUSB (the edits and their undo steps stay). setVerifyWrites(false) skips the check;
// - images are encoded and decoded with the channel plan the model selects;
// - exactly one `finished` call ends every started flow; passwords never reach the log;
// - with a journal set, a READ that loaded, a WRITE that ended (verified or not) or failed after
//   the image was sent, and a password change are recorded, the image as the device holds it;
//   the journal never changes how a flow ends.
// All callbacks run on the loop that delivers the command results; the object is not
// thread-safe. Destroying it while a flow runs drops the flow's later steps silently.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device_manager/device_manager_event.h"
#include "flows/new_password_entry.h"
#include "usb/orv_usb_cmd.h"
#include "usb/usb_command.h"

namespace ixa {

struct OrvDeviceDsp;
struct cfg_version;
class CFG_versions;
class Channel_Plans;
struct UsbFlowShared;
class JournalRecorder;

// Runs one USB command with the programmer of catalogue model `deviceId` and calls `done` once,
// later, on the flows' loop (see usbCommandFn in platform/usb/usb_command_runner.h).
using UsbCommandFn =
    std::function<void(std::int64_t deviceId, const OrvUsbCmd& command,
                       std::vector<std::uint8_t> data, std::function<void(UsbCommandResult)> done)>;

// A toast the screen shows at the end of a flow: green for success, red for failure.
struct UsbFlowToast {
  bool success = false;
  std::string text;  // already translated
  bool operator==(const UsbFlowToast&) const = default;
};

// How a flow ended.
enum class UsbFlowOutcome {
  Finished,          // the device took the image (write, password) or the image was loaded (read)
  NotConnected,      // the programmer is not attached; nothing was sent
  WrongPassword,     // the pad's answer matched neither password
  ReadFailed,        // the read failed or came back short; nothing was decoded
  WriteFailed,       // no final acknowledgement, or the image could not be built or sent
  Cancelled,         // a password pad was left without a number; nothing was written or loaded
  PasswordMismatch,  // the new password was typed differently twice; nothing was written
  VerifyFailed,      // the device took the image but reads back otherwise (or not at all)
};

struct UsbFlowResult {
  UsbFlowOutcome outcome = UsbFlowOutcome::Finished;
  std::string detail;  // for a log or a command line; never holds a password
};

// What the flows reach outside themselves. All must be set except `isAttached`.
struct UsbFlowCallbacks {
  using PasswordAnswer = ixa::PasswordAnswer;
  // Opens the password pad with `message` (the translated text of `prompt`); `answer` receives
  // the number typed, or nothing when the pad was closed without one. May answer at once or
  // later from the loop.
  std::function<void(PasswordPrompt prompt, const std::string& message, PasswordAnswer answer)>
      askPassword;
  std::function<void(const UsbFlowToast&)> toast;
  // The name of the transfer that starts, or nothing when it ended.
  std::function<void(const std::optional<std::string>&)> busy;
  // Posts LoadDeviceUSB to the device manager logic: the screen then shows the image.
  std::function<void(LoadDeviceUSB)> loadDeviceUSB;
  // Called once at the end of every started flow.
  std::function<void(const UsbFlowResult&)> finished;
  // Attach test by product id; absent: orvUsbCheckIfAttachedFromPidVid.
  std::function<bool(std::int64_t)> isAttached;
};

// What a flow works on: the catalogue device's number (the programmer's product id) and the
// model shown with the layouts and plans it was loaded with (DeviceManagerStateLoaded).
struct UsbFlowTarget {
  std::int64_t catalogueDeviceId = 0;
  std::shared_ptr<OrvDeviceDsp> model;
  std::shared_ptr<const CFG_versions> cfgVersions;
  std::shared_ptr<const Channel_Plans> channelPlans;
};

class UsbDeviceFlows final {
 public:
  // Throws std::invalid_argument when `command` or a required callback is missing.
  UsbDeviceFlows(UsbCommandFn command, UsbFlowCallbacks callbacks);
  ~UsbDeviceFlows();
  UsbDeviceFlows(const UsbDeviceFlows&) = delete;
  UsbDeviceFlows& operator=(const UsbDeviceFlows&) = delete;

  // READ: read the image, check the password, post LoadDeviceUSB with it.
  bool _FAB_read_usb(const UsbFlowTarget& target);
  // WRITE: encode the shown model, read the device to check its password, write the image.
  bool _FAB_write_usb(const UsbFlowTarget& target);
  // WRITE of a ready image (the command line writes a file) with the same checks.
  bool writeImage(const UsbFlowTarget& target, std::vector<std::uint8_t> image);
  // PSW: read the image, check the password, ask the new one, write the image with it.
  bool _FAB_change_psw_usb(const UsbFlowTarget& target);

  // True from a start until its `finished` call.
  bool running() const;

  // Whether a write (WRITE, PSW) is read back and compared before it counts as done: on unless
  // a script asked otherwise (dsptool usb write --no-verify).
  void setVerifyWrites(bool verify);
  // Where the flows record what they did; nothing: they record nothing.
  void setJournal(std::shared_ptr<const JournalRecorder> journal);

 private:
  struct Run;
  // Checks that no flow runs and that the programmer is attached, then runs `body`; `name` heads
  // the flow's log lines and `failure` is what an unexpected error ends it as.
  bool start(const UsbFlowTarget& target, std::string name, UsbFlowOutcome failure,
             std::function<void(const std::shared_ptr<Run>&)> body);
  // Reads the device, checks its password, then writes `image` (of the layout's length).
  static void writeAfterCheck(const std::shared_ptr<Run>& run, std::vector<std::uint8_t> image);
  // Puts `password` at the layout's user-password positions, low byte first.
  static void setUserPassword(const cfg_version& version, std::vector<std::uint8_t>& image,
                              std::int64_t password);

  std::shared_ptr<UsbFlowShared> shared_;
};

}  // namespace ixa
