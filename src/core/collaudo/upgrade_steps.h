#pragma once
// The UPGRADE card's test transfer: two steps, each a frame of 240 counting bytes for the
// next 240 bytes of device memory from 0x38000, sent in its own NFC session with a pause
// between the steps.
#include <chrono>
#include <cstdint>

#include "collaudo/special_frame.h"

namespace ixa {

class NfcGeneralHeader;

struct UpgradeSteps {
  static constexpr int kCount = 2;
  static constexpr std::uint32_t kBaseAddress = 0x38000;
  static constexpr std::chrono::seconds kPause{5};
  // The data (address 4, count 4, flag 1, 240 bytes) is 249 bytes: SetCFGsize(249) makes
  // the header say 252.
  static constexpr std::int64_t kCfgSize = 249;

  static std::uint32_t address(int step) noexcept;
  // Step 0 or 1 (std::out_of_range otherwise): the header's device id set to 252 and its
  // size to kCfgSize, then header + data + CRC. Logs "STEP n with 240 bytes from address
  // 0x…: " and the frame, at error level so it stands out in the factory's console.
  static SpecialFrame frame(int step, NfcGeneralHeader& enableUPGRADEHeader);
  // Logs "STEP n done" once the step's frame was handed to the tag.
  static void logDone(int step);
};

}  // namespace ixa
