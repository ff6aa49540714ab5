/*
 * Turns a state into text for display or logs. The name comes from a table indexed by the
 * variant's active alternative, and the fields from the fieldsOf overload that std::visit selects
 * for the held type. toString joins both, with braces only when there is field text.
 */
#include "nfc/nfc_state.h"

#include <array>
#include <string_view>

namespace ixa {
namespace {

// The order must match the alternatives listed in NfcState's OneOf base, because name() looks up
// by index. The size follows the variant, but a swapped or forgotten name still compiles.
constexpr std::array<std::string_view, std::variant_size_v<NfcState::Value>> kNames = {
    "NfcState_Idle",
    "NfcState_NotAvailable",
    "NfcState_OpInProgress",
    "NfcState_ReadedContent",
    "NfcState_ReadForPsw",
    "NfcState_ReadForPsw_iOS",
    "NfcState_WrittenContent",
    "NfcState_OpDone",
    "NfcState_WrongDevice",
    "NfcState_UnKwnownError",
    "NfcState_PreviousOpError",
    "NfcState_CRCerror",
    "NfcState_CommKO",
    "NfcState_TestNfc",
    "NfcState_SearchNfc",
    "NfcState_TestNfcOK",
    "NfcState_ChangeAlert",
    "NfcState_DeviceFound",
    "NfcState_DeviceUnknown",
    "NfcState_Timeout",
    "NfcState_WrittenContentMaybe",
    "NfcState_WrongDeviceToZEPD",
    "NfcState_WaitReadedValue",
    "NfcState_ReadedTemp",
};

std::string lengthOf(const std::vector<std::uint8_t>& bytes) {
  return std::to_string(bytes.size()) + " bytes";
}

// Fallback for states without an overload below. A new state that carries fields prints only its
// name until it gets its own overload.
template <typename S>
std::string fieldsOf(const S&) {
  return {};
}
std::string fieldsOf(const NfcState_OpInProgress& s) { return s.message; }
std::string fieldsOf(const NfcState_CommKO& s) { return s.message; }
std::string fieldsOf(const NfcState_ReadedContent& s) { return lengthOf(s.bytes); }
std::string fieldsOf(const NfcState_ReadForPsw& s) { return lengthOf(s.bytes); }
std::string fieldsOf(const NfcState_ReadForPsw_iOS& s) {
  return lengthOf(s.readFrame) + " read, " + lengthOf(s.writeFrame) + " to write";
}
std::string fieldsOf(const NfcState_WrittenContent& s) { return lengthOf(s.bytes); }
std::string fieldsOf(const NfcState_ReadedTemp& s) { return lengthOf(s.bytes); }
std::string fieldsOf(const NfcState_WrongDevice& s) {
  return s.requiredName + " / " + s.foundName + " (" + std::to_string(s.foundId) + ")";
}
std::string fieldsOf(const NfcState_WrongDeviceToZEPD& s) {
  return s.requiredName + " / " + s.foundName + " (" + std::to_string(s.foundId) + ")";
}
std::string fieldsOf(const NfcState_DeviceFound& s) {
  return s.name + " (" + std::to_string(s.deviceId) + ")";
}
std::string fieldsOf(const NfcState_TestNfcOK& s) { return s.text; }

}  // namespace

std::string NfcState::name() const { return std::string(kNames.at(value().index())); }

std::string NfcState::toString() const {
  // An empty message leaves the bare name, whereas an empty frame still shows as "{ 0 bytes }"
  // because lengthOf never returns empty text.
  const std::string fields = std::visit([](const auto& s) { return fieldsOf(s); }, value());
  return fields.empty() ? name() : name() + " { " + fields + " }";
}

}  // namespace ixa
