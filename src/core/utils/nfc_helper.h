#pragma once
// Whether this computer offers NFC tag access. The desktop build has no NFC reader support,
// so the answer is false unless a platform adapter (or a test's simulated tag) installs a
// probe.
#include <functional>

namespace ixa {

class NfcHelper final {
 public:
  using Probe = std::function<bool()>;

  // Logs the error "Checking if NFC is available --> " and the answer (tag "nfc_helper").
  static bool isNfcAvailable();
  // Replaces the answer; an empty probe restores the desktop answer (false).
  static void setAvailabilityProbe(Probe probe);
};

}  // namespace ixa
