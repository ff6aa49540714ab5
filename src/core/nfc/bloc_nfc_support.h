#pragma once
// What the units of NfcBloc share: byte helpers, the log texts of frames and the context of a
// direct operation. Not for use outside NfcBloc.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nfc/bloc_nfc.h"
#include "utils/crc16.h"
#include "utils/debug_console.h"

namespace ixa {
namespace bloc_nfc_detail {

inline constexpr std::string_view kTag = "bloc_nfc";
inline constexpr const char* kOk = "OK";
inline constexpr std::uint8_t kAccepted = NfcGeneralHeader::kDirectionAccepted;
inline constexpr std::uint8_t kNotForMe = NfcGeneralHeader::kDirectionNotForMe;
inline constexpr std::uint8_t kRequest = NfcGeneralHeader::kDirectionRequest;
// Device ids from 200 up do not name one model: the found device is shown as a typical model of
// its family, chosen by the device that was asked for.
inline constexpr std::int64_t kFamilyIdStart = 200;
inline constexpr std::int64_t kFamilyOf101 = 101;
inline constexpr const char* kFamilyLabelOf101 = "KMX 4";
inline constexpr const char* kFamilyLabel = "DSP 44 V2";

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17, the fuzz build's).
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

inline std::uint8_t byteAt(std::span<const std::uint8_t> frame, std::size_t offset) {
  return offset < frame.size() ? frame[offset] : 0;
}

inline std::string hexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
    text += text.empty() ? "" : " ";
    text += hex;
  }
  return text;
}

inline std::string hex16(std::uint16_t value) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(value));
  return hex;
}

// One character per byte (byte value = code point), as UTF-8.
inline std::string textOfBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    if (b < 0x80) {
      text += static_cast<char>(b);
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

// The header CRC stored in an answer next to the one computed (logged, never enforced).
inline void logAnswerCrc(std::span<const std::uint8_t> answer) {
  if (answer.size() < NfcGeneralHeader::kSize) return;
  const std::uint16_t stored = static_cast<std::uint16_t>(answer[14] | (answer[15] << 8));
  const std::uint16_t computed = Crc16Helper::compute(answer.first(14));
  logInfo("NfcBloc-> ACK header CRC stored=0x" + hex16(stored) + " computed=0x" + hex16(computed),
          kTag);
}

inline std::vector<std::uint8_t> imageOf(std::span<const std::uint8_t> configFrame) {
  if (configFrame.size() < NfcGeneralHeader::kSize + 2) return {};
  return {configFrame.begin() + NfcGeneralHeader::kSize, configFrame.end() - 2};
}

}  // namespace bloc_nfc_detail

struct NfcBloc::DirectOp {
  DirectKind kind = DirectKind::Read;
  std::int64_t deviceId = 0;
  bool jumpNfcAck = false;
  bool newLibSupport = false;
  std::int64_t fwMin = 0;
  // Held-back write: the frame whose password the screen accepted, and the frame to write.
  std::vector<std::uint8_t> acceptedFrame;
  std::vector<std::uint8_t> writeFrame;

  bool writes() const { return kind == DirectKind::Write || kind == DirectKind::HeldBack; }
};

}  // namespace ixa
