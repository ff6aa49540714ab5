#pragma once
// What the screens ask of NfcBloc. Events are values: two events are equal when they are of the
// same kind and carry equal fields. The text form of an event is its name only, so that no
// image or password reaches the log through it.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "utils/one_of.h"

namespace ixa {

// Device manager and factory screens, at creation.
struct NfcEvent_StartSession {
  bool operator==(const NfcEvent_StartSession&) const = default;
};
// Read of a device without an NFC tag on board: only announces the operation.
struct NfcEvent_StartReadSession {
  bool operator==(const NfcEvent_StartReadSession&) const = default;
};
// Write of a device without an NFC tag on board: only announces the operation.
struct NfcEvent_StartWriteSession {
  std::vector<std::uint8_t> bytes;  // configuration image
  bool operator==(const NfcEvent_StartWriteSession&) const = default;
};
// Read the configuration frame of a device's own tag.
struct NfcEvent_ReadDirect {
  std::int64_t deviceId = 0;
  bool jumpNfcAck = false;
  bool newLibSupport = false;
  std::int64_t fwMin = 0;
  bool operator==(const NfcEvent_ReadDirect&) const = default;
};
// Write a configuration image to a device's own tag; the frame is read first to check the device.
struct NfcEvent_WriteDirect {
  std::int64_t deviceId = 0;
  std::vector<std::uint8_t> bytes;  // configuration image
  bool jumpNfcAck = false;
  bool newLibSupport = false;
  std::int64_t fwMin = 0;
  bool operator==(const NfcEvent_WriteDirect&) const = default;
};
// Read the frame before a password change.
struct NfcEvent_ReadForPsw {
  std::int64_t deviceId = 0;
  bool jumpNfcAck = false;
  bool operator==(const NfcEvent_ReadForPsw&) const = default;
};
// Write a new user password.
struct NfcEvent_SetUserPsw {
  std::uint16_t password = 0;
  bool operator==(const NfcEvent_SetUserPsw&) const = default;
};
// Write the frame a direct write held back (NfcState_ReadForPsw_iOS) once the screen accepted the
// device's password: both frames come from that state. A new session reads the device again and
// writes only when it is the same device with the same user password.
struct NfcEvent_WriteHeldBack {
  std::vector<std::uint8_t> readFrame;
  std::vector<std::uint8_t> writeFrame;
  bool jumpNfcAck = false;
  bool operator==(const NfcEvent_WriteHeldBack&) const = default;
};
// A separate session that reads the answer to something written before.
struct NfcEvent_GoToWaitWrAck {
  std::vector<std::uint8_t> bytes;  // what was written
  bool operator==(const NfcEvent_GoToWaitWrAck&) const = default;
};
struct NfcEvent_GoToIdle {
  bool operator==(const NfcEvent_GoToIdle&) const = default;
};
// The wait dialog's cancel button.
struct NfcEvent_OpCanceledByUser {
  bool operator==(const NfcEvent_OpCanceledByUser&) const = default;
};
// Read a configuration through the relay accessory.
struct NfcEvent_ReadThroughZEPD {
  std::int64_t deviceId = 0;
  bool jumpNfcAck = false;
  std::int64_t cfgLength = 0;
  std::uint32_t dsqAddress = 0;
  bool operator==(const NfcEvent_ReadThroughZEPD&) const = default;
};
// Write a configuration through the relay accessory.
struct NfcEvent_WriteThroughZEPD {
  std::int64_t deviceId = 0;
  bool jumpNfcAck = false;
  std::int64_t cfgLength = 0;  // image bytes: the relay header's payloadLenght - 2
  std::uint32_t dsqAddress = 0;
  std::vector<std::uint8_t> bytes;  // configuration image
  bool operator==(const NfcEvent_WriteThroughZEPD&) const = default;
};
// Relay who-is screen, at creation.
struct NfcEvent_StartSearchSession {
  bool operator==(const NfcEvent_StartSearchSession&) const = default;
};
// NFC test screen, at creation.
struct NfcEvent_StartTestSession {
  bool operator==(const NfcEvent_StartTestSession&) const = default;
};
// A value answer is expected (after a temperature request).
struct NfcEvent_WaitReadValue {
  std::vector<std::uint8_t> rawbuffer;  // not used
  bool operator==(const NfcEvent_WaitReadValue&) const = default;
};
// Read the 18-byte value answer.
struct NfcEvent_ReadValue {
  bool operator==(const NfcEvent_ReadValue&) const = default;
};
// Posted by the machine itself: runs a tag handler in turn with the other events. A step that the
// machine does not know (or no longer wants) is ignored.
struct NfcSessionStep {
  std::uint64_t id = 0;
  bool operator==(const NfcSessionStep&) const = default;
};

class NfcEvent : public OneOf<NfcEvent_StartSession, NfcEvent_StartReadSession,
                              NfcEvent_StartWriteSession, NfcEvent_ReadDirect, NfcEvent_WriteDirect,
                              NfcEvent_ReadForPsw, NfcEvent_SetUserPsw, NfcEvent_WriteHeldBack,
                              NfcEvent_GoToWaitWrAck, NfcEvent_GoToIdle, NfcEvent_OpCanceledByUser,
                              NfcEvent_ReadThroughZEPD, NfcEvent_WriteThroughZEPD,
                              NfcEvent_StartSearchSession, NfcEvent_StartTestSession,
                              NfcEvent_WaitReadValue, NfcEvent_ReadValue, NfcSessionStep> {
 public:
  using OneOf::OneOf;

  // The event's name ("NfcEvent_ReadDirect").
  std::string toString() const;
  bool operator==(const NfcEvent&) const = default;
};

}  // namespace ixa
