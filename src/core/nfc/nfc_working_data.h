#pragma once
// The working data of the NFC machines. One set is shared by every machine of the process (one
// screen at a time runs NFC operations) and outlives them: each value stays until an event sets
// it again. Tests give a machine a set of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "utils/time_span.h"

namespace ixa {

struct NfcWorkingData {
  std::vector<std::uint8_t> buffWR;    // image of the last write event
  std::int64_t requestedDeviceId = 0;  // device the running operation expects
  bool isWriting = false;              // true after a write event, false after a read event
  bool ackBypass = false;              // last jumpNfcAck of a direct or password-read event
  // Time stamps of a direct write: tag found, write started, write ended, acknowledgement read.
  std::optional<TimeStamp> tagFound;
  std::optional<TimeStamp> writeStarted;
  std::optional<TimeStamp> writeEnded;
  std::optional<TimeStamp> ackRead;
};

// The process-wide set.
std::shared_ptr<NfcWorkingData> nfcWorkingData();

}  // namespace ixa
