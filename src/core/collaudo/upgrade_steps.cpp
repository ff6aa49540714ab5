/*
 * Builds and logs the frames of the two-step test transfer; the caller sends them and then reports
 * each with logDone.
 */
#include "collaudo/upgrade_steps.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "nfc_management/nfc_general_header.h"
#include "nfc_management/nfc_special_command_data.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

constexpr const char* kTag = "GeneralValueWidget";

}  // namespace

std::uint32_t UpgradeSteps::address(int step) noexcept {
  // Step 0 gives 0x38000 and step 1 gives 0x380F0, 240 bytes further.
  return kBaseAddress + static_cast<std::uint32_t>(step) * NfcSpecialCommandData::kUpgradeChunk;
}

SpecialFrame UpgradeSteps::frame(int step, NfcGeneralHeader& header) {
  // Checked before address(), whose cast to unsigned would wrap a negative step.
  if (step < 0 || step >= kCount) {
    throw std::out_of_range("UpgradeSteps: step " + std::to_string(step) + " (0 or 1)");
  }
  // Both header fields are set before build copies the header into the frame.
  header.setDeviceID(252);
  header.SetCFGsize(kCfgSize);
  const SpecialFrame frame =
      SpecialFrame::build(header, NfcSpecialCommandData::enableUPGRADE(address(step)));
  char where[16];
  std::snprintf(where, sizeof where, "%X", static_cast<unsigned>(address(step)));
  logError("STEP " + std::to_string(step) + " with " +
               std::to_string(NfcSpecialCommandData::kUpgradeChunk) + " bytes from address 0x" +
               where + ": " + frame.toHex(),
           kTag);
  return frame;
}

void UpgradeSteps::logDone(int step) { logError("STEP " + std::to_string(step) + " done", kTag); }

}  // namespace ixa
