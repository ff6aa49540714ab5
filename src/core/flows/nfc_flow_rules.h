#pragma once
// The rules of the device manager's NFC flows that need no screen: which event a READ or WRITE
// posts, the pictures of the wait dialogs, the passwords a read frame holds, the timing lines of a
// write and the device the wrong-device question opens. The screen (src/ui) only shows dialogs
// around them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/orv_device.h"
#include "models/orv_device_dsp.h"
#include "nfc/nfc_event.h"
#include "nfc/nfc_state.h"
#include "nfc/nfc_working_data.h"
#include "nfc_management/nfc_command_headers.h"
#include "utils/cfg_versions.h"
#include "utils/global_var.h"

namespace ixa {

// Picture of the "LEAN ON DEVICE TOP" dialog and of the "DON'T MOVE" dialog, by device kind.
std::string approachPicture(const CustomDefaults& flavor, OrvDeviceType kind);
std::string handOverPicture(const CustomDefaults& flavor, OrvDeviceType kind);

// The relay start address of a model: its dsqCfgAddress read as hexadecimal ("0x" optional);
// 0 (logged) when absent or not a hexadecimal number.
std::uint32_t dsqStartAddress(const OrvDeviceDsp& model);

// The event of an NFC read of `model` (a catalogue device of `kind`); sets the device id of the
// read header. Writes the flow's log lines.
NfcEvent nfcReadEvent(const OrvDeviceDsp& model, OrvDeviceType kind, NfcCommandHeaders& headers);
// The event of an NFC write of `image`, as nfcReadEvent. `catalogueId` is only logged.
NfcEvent nfcWriteEvent(const OrvDeviceDsp& model, OrvDeviceType kind, std::int64_t catalogueId,
                       std::vector<std::uint8_t> image, NfcCommandHeaders& headers);

// The user and global passwords of a device as read over NFC.
struct DevicePasswords {
  std::int64_t user = 0;
  std::int64_t global = 0;
  // A user password of 0: the device is not protected.
  bool asked() const noexcept { return user != 0; }
  bool accepts(std::int64_t typed) const noexcept { return typed == user || typed == global; }
};

// The passwords in the frame of NfcState_ReadedContent, NfcState_ReadForPsw or
// NfcState_ReadForPsw_iOS (its read frame), after the 16-byte header; nothing for any other state
// or a frame too short for the layout's password fields.
std::optional<DevicePasswords> passwordsOf(const NfcState& state, const cfg_version& version);

// The two TIME lines of a write ended at `t4`; empty unless the working data holds t0 to t3.
std::vector<std::string> nfcTimingLines(const NfcWorkingData& data, TimeStamp t4);

// The catalogue device the wrong-device question opens: the found name and id, kind "DSPNFC" when
// the name contains "DS", else "KMXNFC".
OrvDevice wrongDeviceTarget(const std::string& foundName, std::int64_t foundId);

}  // namespace ixa

namespace ixa {

// The catalogue device the who-is screen opens for a device the relay reports.
OrvDevice whoIsTarget(const std::string& name, std::int64_t deviceId);

}  // namespace ixa
