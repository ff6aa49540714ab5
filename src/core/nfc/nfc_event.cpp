/*
 * Gives each event its name for the log, without its fields.
 */
#include "nfc/nfc_event.h"

#include <array>
#include <string_view>

namespace ixa {
namespace {

// Looked up by variant index, so the order must match the list in NfcEvent's base class. A
// forgotten last entry still compiles and yields an empty name.
constexpr std::array<std::string_view, std::variant_size_v<NfcEvent::Value>> kNames = {
    "NfcEvent_StartSession",     "NfcEvent_StartReadSession",   "NfcEvent_StartWriteSession",
    "NfcEvent_ReadDirect",       "NfcEvent_WriteDirect",        "NfcEvent_ReadForPsw",
    "NfcEvent_SetUserPsw",       "NfcEvent_WriteHeldBack",      "NfcEvent_GoToWaitWrAck",
    "NfcEvent_GoToIdle",         "NfcEvent_OpCanceledByUser",   "NfcEvent_ReadThroughZEPD",
    "NfcEvent_WriteThroughZEPD", "NfcEvent_StartSearchSession", "NfcEvent_StartTestSession",
    "NfcEvent_WaitReadValue",    "NfcEvent_ReadValue",          "NfcSessionStep",
};

}  // namespace

std::string NfcEvent::toString() const { return std::string(kNames.at(value().index())); }

}  // namespace ixa
