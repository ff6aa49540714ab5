#pragma once
// What NfcBloc tells the screens. Two states are equal when they are of the same kind and carry
// equal fields; the machine never emits a state equal to the one it emitted last.
//
// The text form of a state shows its name and its fields, frames by their length only (a
// configuration frame holds the device's passwords).
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "utils/one_of.h"

namespace ixa {

// Nothing running.
struct NfcState_Idle {
  bool operator==(const NfcState_Idle&) const = default;
};
// The computer has no NFC tag access.
struct NfcState_NotAvailable {
  bool operator==(const NfcState_NotAvailable&) const = default;
};
// An operation runs; `message` is shown in the wait dialog.
struct NfcState_OpInProgress {
  std::string message;
  bool operator==(const NfcState_OpInProgress&) const = default;
};
// Configuration frame read (the whole frame: header, image, CRC).
struct NfcState_ReadedContent {
  std::vector<std::uint8_t> bytes;
  bool operator==(const NfcState_ReadedContent&) const = default;
};
// Frame read for a password change.
struct NfcState_ReadForPsw {
  std::vector<std::uint8_t> bytes;
  bool operator==(const NfcState_ReadForPsw&) const = default;
};
// A write was held back because the device has a user password. Once the screen accepted the
// password it posts NfcEvent_WriteHeldBack with both frames.
struct NfcState_ReadForPsw_iOS {
  std::vector<std::uint8_t> readFrame;
  std::vector<std::uint8_t> writeFrame;
  bool operator==(const NfcState_ReadForPsw_iOS&) const = default;
};
// Configuration written and acknowledged; `bytes` is the image written.
struct NfcState_WrittenContent {
  std::vector<std::uint8_t> bytes;
  bool operator==(const NfcState_WrittenContent&) const = default;
};
// Password written.
struct NfcState_OpDone {
  bool operator==(const NfcState_OpDone&) const = default;
};
// The tag belongs to another device, or to the other library variant of the same device.
struct NfcState_WrongDevice {
  std::string requiredName;
  std::string foundName;
  std::int64_t foundId = 0;
  bool operator==(const NfcState_WrongDevice&) const = default;
};
// Hardware or firmware release missing in the frame.
struct NfcState_UnKwnownError {
  bool operator==(const NfcState_UnKwnownError&) const = default;
};
// The device answered that the frame was not for it.
struct NfcState_PreviousOpError {
  bool operator==(const NfcState_PreviousOpError&) const = default;
};
// The acknowledgement did not confirm the write.
struct NfcState_CRCerror {
  bool operator==(const NfcState_CRCerror&) const = default;
};
// Communication failed or was cancelled; `message` says why.
struct NfcState_CommKO {
  std::string message;
  bool operator==(const NfcState_CommKO&) const = default;
};
// Test session started, waiting for a tag.
struct NfcState_TestNfc {
  bool operator==(const NfcState_TestNfc&) const = default;
};
// Who-is session started, waiting for the relay's tag.
struct NfcState_SearchNfc {
  bool operator==(const NfcState_SearchNfc&) const = default;
};
// Text read from the test tag, or the failure text.
struct NfcState_TestNfcOK {
  std::string text;
  bool operator==(const NfcState_TestNfcOK&) const = default;
};
// Who-is request written; the user must bring the reader to the relay again.
struct NfcState_ChangeAlert {
  bool operator==(const NfcState_ChangeAlert&) const = default;
};
// The relay reports this device.
struct NfcState_DeviceFound {
  std::string name;
  std::int64_t deviceId = 0;
  bool operator==(const NfcState_DeviceFound&) const = default;
};
// The relay reports a device id without a device description.
struct NfcState_DeviceUnknown {
  bool operator==(const NfcState_DeviceUnknown&) const = default;
};
// The relay's answer does not report success.
struct NfcState_Timeout {
  bool operator==(const NfcState_Timeout&) const = default;
};
// The frame was written to the relay; the device's acceptance is not confirmed.
struct NfcState_WrittenContentMaybe {
  bool operator==(const NfcState_WrittenContentMaybe&) const = default;
};
// The relay holds the configuration of another device.
struct NfcState_WrongDeviceToZEPD {
  std::string requiredName;
  std::string foundName;
  std::int64_t foundId = 0;
  bool operator==(const NfcState_WrongDeviceToZEPD&) const = default;
};
// A value answer is expected.
struct NfcState_WaitReadedValue {
  bool operator==(const NfcState_WaitReadedValue&) const = default;
};
// The value answer (18 bytes).
struct NfcState_ReadedTemp {
  std::vector<std::uint8_t> bytes;
  bool operator==(const NfcState_ReadedTemp&) const = default;
};

class NfcState
    : public OneOf<NfcState_Idle, NfcState_NotAvailable, NfcState_OpInProgress,
                   NfcState_ReadedContent, NfcState_ReadForPsw, NfcState_ReadForPsw_iOS,
                   NfcState_WrittenContent, NfcState_OpDone, NfcState_WrongDevice,
                   NfcState_UnKwnownError, NfcState_PreviousOpError, NfcState_CRCerror,
                   NfcState_CommKO, NfcState_TestNfc, NfcState_SearchNfc, NfcState_TestNfcOK,
                   NfcState_ChangeAlert, NfcState_DeviceFound, NfcState_DeviceUnknown,
                   NfcState_Timeout, NfcState_WrittenContentMaybe, NfcState_WrongDeviceToZEPD,
                   NfcState_WaitReadedValue, NfcState_ReadedTemp> {
 public:
  using OneOf::OneOf;
  NfcState() = default;  // NfcState_Idle

  // The state's name alone ("NfcState_CommKO").
  std::string name() const;
  // "NfcState_CommKO { OP CANCELED }", "NfcState_ReadedContent { 595 bytes }", ...
  std::string toString() const;
  bool operator==(const NfcState&) const = default;
};

}  // namespace ixa
