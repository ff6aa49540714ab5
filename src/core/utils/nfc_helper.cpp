/*
 * Answers whether NFC is present by calling one replaceable, program-wide probe; with none
 * installed the answer is false.
 */
#include "utils/nfc_helper.h"

#include <string>

#include "utils/debug_console.h"

namespace ixa {
namespace {

NfcHelper::Probe& probe() {
  // Built on first use, so a probe can be set even during static initialisation.
  static NfcHelper::Probe installed;
  return installed;
}

}  // namespace

bool NfcHelper::isNfcAvailable() {
  const bool available = probe() ? probe()() : false;
  logError(std::string("Checking if NFC is available --> ") + (available ? "true" : "false"),
           "nfc_helper");
  return available;
}

void NfcHelper::setAvailabilityProbe(Probe newProbe) { probe() = std::move(newProbe); }

}  // namespace ixa
