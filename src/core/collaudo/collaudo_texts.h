#pragma once
// The factory screens' fixed texts. They are the factory's own Italian and English texts,
// not translations; the wait dialogs' title comes from the translation table
// ("stayclosetodevice").
#include <string_view>

namespace ixa::collaudo_texts {

// Production bench
inline constexpr std::string_view kOperator = "COLLAUDATORE: ";
inline constexpr std::string_view kBench = "BANCO: ";
inline constexpr std::string_view kBrand = "CLIENTE: ";
inline constexpr std::string_view kProduct = "PRODOTTO: ";
inline constexpr std::string_view kHw = "HW: ";
inline constexpr std::string_view kFw = "FW: ";
inline constexpr std::string_view kSerial = "SERIALE :";
inline constexpr std::string_view kBarcode = "BARCODE:";
inline constexpr std::string_view kSendSerialAndBarcode = "INVIA SERIE&BC";
inline constexpr std::string_view kGoCollaudo = "GO COLLAUDO";
inline constexpr std::string_view kApproach = "AVVICINATI";
// Shown in the bench's password text before the first send.
inline constexpr std::string_view kGlobalPswPlaceholder = "---";

// Extra-values screen
inline constexpr std::string_view kNoNfc = "No NFC reader on this computer";
inline constexpr std::string_view kWaitingData = "Waiting data from device";
inline constexpr std::string_view kWritingSetting = "Writing setting";
inline constexpr std::string_view kNewValue = "New value: ";
inline constexpr std::string_view kSendToDevice = "Send to device";
inline constexpr std::string_view kGetFromDevice = "Get From device";
inline constexpr std::string_view kNotModifiable = "NON MODIFICABILE DA QUI!";
inline constexpr std::string_view kReadTemperature = "LEGGI TEMPERATURA";

}  // namespace ixa::collaudo_texts
